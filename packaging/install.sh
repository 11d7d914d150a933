#!/bin/sh
# Installs Scorchwire from this folder for the user who runs it, without root: the plug-in into
# ~/.vst3 (its factory presets inside, where its preset menu finds them) and ~/.lv2,
# scorchwire-render into ~/.local/bin and its manual page into ~/.local/share/man/man1.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
case "${HOME:-}" in
  /*) ;;
  *) echo "install.sh: HOME must name your home folder" >&2; exit 1 ;;
esac

mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$HOME/.local/bin" "$HOME/.local/share/man/man1"
# Removed before copying: a host that has the old module loaded keeps its copy.
rm -rf "$HOME/.vst3/Scorchwire.vst3"
cp -R "$here/Scorchwire.vst3" "$HOME/.vst3/"
rm -rf "$HOME/.lv2/Scorchwire.lv2"
cp -R "$here/Scorchwire.lv2" "$HOME/.lv2/"
rm -f "$HOME/.local/bin/scorchwire-render"
cp "$here/scorchwire-render" "$HOME/.local/bin/"
cp "$here/scorchwire-render.1" "$HOME/.local/share/man/man1/"

echo "Installed $HOME/.vst3/Scorchwire.vst3, $HOME/.lv2/Scorchwire.lv2 and $HOME/.local/bin/scorchwire-render"
echo "Rescan plug-ins in your host to find Scorchwire."
