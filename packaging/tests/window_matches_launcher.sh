#!/usr/bin/env bash
# Opens torma's window on a virtual display and checks what a desktop needs
# to match it to its launcher: the window class is the desktop file's
# StartupWMClass, and the window carries the icon.
#   window_matches_launcher.sh TORMA DESKTOP_FILE
set -euo pipefail
torma="$1"
desktop_file="$2"
for tool in Xvfb xprop xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: needs $tool"; exit 77; }
done
work="$(mktemp -d)"
xvfb=""
game=""
cleanup() {
  [ -z "$game" ] || kill "$game" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# No configuration file of the person who runs the tests.
export XDG_CONFIG_HOME="$work/config"

# Only the abstract socket: a display closing under the same number removes
# its socket file, which may by then be this one's. No reset when the last
# client leaves: torma connecting as an xdotool search ends would be turned
# away. What must come is waited for up to a minute (600 tenths).
exec {display_fd}>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 800x600x24 -nolisten tcp -nolisten unix -noreset \
  >"$work/xvfb.txt" 2>&1 &
xvfb=$!
exec {display_fd}>&-
for _ in $(seq 600); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
export DISPLAY=":$(head -n 1 "$work/display")"
[ "$DISPLAY" != ":" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.txt"; exit 1; }

# The title waits long enough to look; Ctrl+C (below) ends the run.
printf '0 wait 600\n0 space down\n1 esc down\n' >"$work/keys.txt"
SDL_AUDIODRIVER=dummy "$torma" --script "$work/keys.txt" >"$work/out.txt" 2>&1 &
game=$!
class="$(sed -n 's/^StartupWMClass=//p' "$desktop_file")"
# The window gets its class when it is made and its icon just after: look
# until both are there.
window=""
icon=""
for _ in $(seq 600); do
  window="$(xdotool search --classname "^$class\$" 2>/dev/null | head -n 1)" || true
  if [ -n "$window" ] && xprop -id "$window" _NET_WM_ICON | grep -q "Icon (64 x 64)"; then
    icon=yes
    break
  fi
  sleep 0.1
done
[ -n "$window" ] || { echo "no window of class $class:"; cat "$work/out.txt"; exit 1; }
[ -n "$icon" ] || { echo "the window has no 64x64 icon"; exit 1; }
xprop -id "$window" WM_CLASS | grep -qF "\"$class\", \"$class\"" ||
  { xprop -id "$window" WM_CLASS; exit 1; }
kill -INT "$game"
wait "$game" || true
game=""
echo "the window is of class $class and has its icon"
