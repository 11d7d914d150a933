#!/usr/bin/env bash
# The plug-in in Ardour's own window, as a user meets it, on a private X server (Xvfb) with a small
# window manager (openbox): Ardour opens a session that its headless tool made (a stereo track
# with Scorchwire on it) without any dialog, the mixer strip's "Scorchwire" opens the editor, a
# drag on DRIVE reaches Ardour, and the session saved from the window holds the change.
# Screenshots are kept in build/ardour-gui/. scripts/test.sh runs it after the test suite; it is
# not a ctest test because it runs a full Ardour for about half a minute, and it clicks where
# Debian's Ardour 7.3 puts the mixer strip.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${SCORCHWIRE_BUILD_DIR:-build}"
scripts/install-packages.sh ardour xvfb openbox xdotool x11-utils imagemagick
[ -d "$build_dir" ] || scripts/setup.sh
cmake --build "$build_dir" -j2 --target Scorchwire

lua_scripts=$PWD/tests/hosts/ardour
shots=$PWD/$build_dir/ardour-gui
mkdir -p "$shots"
rm -f "$shots"/*.png
work=$(mktemp -d /tmp/scorchwire-ardour-gui-XXXXXX)
session=$work/scorchwire-session
name=scorchwire-session
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  import -window root "$shots/failure.png" 2>/dev/null && echo "Screen at the failure: $shots/failure.png" >&2
  exit 1
}
shot() {
  import -window root "$shots/$1.png"
  echo "Screenshot: $shots/$1.png"
}
# Prints the first visible window whose title matches $1 once there is one, polling for at most $2
# seconds. xdotool's own --sync gives up when a window goes away while it looks (Ardour's splash).
wait_for_window() {
  for _ in $(seq $(($2 * 10))); do
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 | grep . && return 0
    sleep 0.1
  done
  return 1
}

# A private Ardour user, as the session tests have: nothing of the real user's set-up is read.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME/.vst3" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
cp -r "$lua_scripts/config" "$XDG_CONFIG_HOME"
cp -r "$build_dir/Scorchwire.vst3" "$HOME/.vst3/"
# Ardour takes a scanner cache entry only when the module is older by a whole second.
find "$HOME/.vst3" -exec touch -d '-1 hour' {} +
scan=$(LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f "$HOME/.vst3/Scorchwire.vst3" 2>&1)
if grep -q '\[ERROR\]' <<<"$scan" || ! grep -q 'Found Plugin: Scorchwire' <<<"$scan"; then
  fail "Ardour's scanner: $scan"
fi

# Runs a session script on the session folder; an abort of the headless tool itself (a signal,
# about one run in ten) is tried again on the folder as it was.
headless() {
  rm -rf "$work/before"
  [ -d "$session" ] && cp -a "$session" "$work/before"
  for try in $(seq 10); do
    rm -rf "$session"
    [ -d "$work/before" ] && cp -a "$work/before" "$session"
    local status=0
    ardour7-lua "$lua_scripts/$1" "${@:2}" >"$work/headless.log" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then return 0; fi
    if [ "$status" -le 128 ]; then cat "$work/headless.log" >&2; fail "$1"; fi
    echo "ardour7-lua aborted (status $status) on try $try; trying again"
  done
  cat "$work/headless.log" >&2
  fail "$1: every try aborted"
}
headless new_session.lua "$session" "$name"
headless use_plugin.lua "$session" "$name" ""

# The display and the window manager.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done

# Ardour on the session: it must come up with its main window and nothing else.
ardour "$session" >"$work/ardour.log" 2>&1 &
ardour_pid=$!
pids+=("$ardour_pid")
main=$(wait_for_window "^$name - Ardour\$" 120) || fail "Ardour's main window did not appear"
sleep 3
others=$(for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do xdotool getwindowname "$w" 2>/dev/null; done |
  grep -v -x -e "$name - Ardour" -e Openbox || true)
[ -z "$others" ] || fail "Ardour showed more than its main window: $others"
shot ardour-editor-window

# The mixer (Window > Mixer > Show, Alt+M), then a double-click on the plug-in in the track's
# strip, which opens its editor. The strip's place follows from the main window's fixed size.
xdotool windowactivate --sync "$main" key --clearmodifiers alt+m
sleep 2
shot ardour-mixer-window
read -r main_x main_y < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {print x, $NF}')
xdotool mousemove $((main_x + 344)) $((main_y + 214)) click --repeat 2 --delay 80 1
plugin_window=$(wait_for_window '^Guitar: Scorchwire' 20) || fail "the plug-in's window did not open from the mixer strip"
sleep 2
# The editor's own X window inside Ardour's: its size and place on the screen.
read -r width height editor_x editor_y < <(xwininfo -tree -id "$plugin_window" | grep -m1 ' 800x494+' |
  sed -E 's/.* ([0-9]+)x([0-9]+)[+-][0-9]+[+-][0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+).*/\1 \2 \3 \4/')
[ "${width:-}" = 800 ] && [ "${height:-}" = 494 ] || fail "no 800 x 494 editor in the plug-in's window"
shot ardour-mixer-and-editor

# A drag upwards on DRIVE (the large knob, centred at 400, 256 in the editor).
knob_x=$((editor_x + 400))
knob_y=$((editor_y + 256))
xdotool mousemove "$knob_x" "$knob_y" sleep 0.2 mousedown 1 sleep 0.1
for step in $(seq 1 20); do xdotool mousemove "$knob_x" $((knob_y - 5 * step)) sleep 0.02; done
xdotool mouseup 1
sleep 1
shot ardour-after-drive-drag

# Session > Save (Ctrl+S): the session file must hold the new drive.
xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+s
sleep 2
drive=$(grep -o '<Controllable name="Disto Param1" [^>]*' "$session/$name.ardour" | grep -o 'value="[^"]*"' | cut -d'"' -f2)
echo "Saved \"Disto Param1\": $drive"
awk -v v="$drive" 'BEGIN { exit !(v > 0.5) }' || fail "the saved session holds \"Disto Param1\" = $drive after the drag"

# Session > Quit (Ctrl+Q): a saved session quits without a question.
xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+q
for _ in $(seq 150); do kill -0 "$ardour_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$ardour_pid" 2>/dev/null && fail "Ardour did not quit"
echo "Ardour's window check passed"
