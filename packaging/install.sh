#!/bin/sh
# Installs Scorchwire from this folder for the user who runs it, without root: the plug-in into
# ~/.vst3 and ~/.lv2, scorchwire-render into ~/.local/bin, its manual page into ~/.local/share/man/man1 and
# the factory presets into the plug-in's preset folder.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
case "${HOME:-}" in
  /*) ;;
  *) echo "install.sh: HOME must name your home folder" >&2; exit 1 ;;
esac
# The preset folder the plug-in scans: $XDG_DATA_HOME when it is an absolute path.
case "${XDG_DATA_HOME:-}" in
  /*) data=$XDG_DATA_HOME ;;
  *) data=$HOME/.local/share ;;
esac
presets=$data/Hexafonics/Scorchwire/Presets

mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$HOME/.local/bin" "$HOME/.local/share/man/man1" "$presets"
# Removed before copying: a host that has the old module loaded keeps its copy.
rm -rf "$HOME/.vst3/Scorchwire.vst3"
cp -R "$here/Scorchwire.vst3" "$HOME/.vst3/"
rm -rf "$HOME/.lv2/Scorchwire.lv2"
cp -R "$here/Scorchwire.lv2" "$HOME/.lv2/"
rm -f "$HOME/.local/bin/scorchwire-render"
cp "$here/scorchwire-render" "$HOME/.local/bin/"
cp "$here/scorchwire-render.1" "$HOME/.local/share/man/man1/"
cp -R "$here/Scorchwire.vst3/Contents/Resources/Presets/." "$presets/"

echo "Installed $HOME/.vst3/Scorchwire.vst3, $HOME/.lv2/Scorchwire.lv2 and $HOME/.local/bin/scorchwire-render"
echo "Factory presets copied into $presets"
echo "Rescan plug-ins in your host to find Scorchwire."
