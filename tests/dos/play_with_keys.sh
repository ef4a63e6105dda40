#!/usr/bin/env bash
# Plays TORMA.COM in a DOSBox window on a display of its own (Xvfb) as a
# person would: Space at the title, then Esc held until the game ends.
#   play_with_keys.sh DOSBOX_RUN FOLDER
# FOLDER holds TORMA.COM and the data files; the game's standard output
# goes to FOLDER/OUT.TXT. Exit status: the game's ERRORLEVEL (124: timeout).
set -u
runner=$1
folder=$2

scratch=$(mktemp -d "${TMPDIR:-/tmp}/torma-xvfb.XXXXXX") || exit 125
xvfb_pid=
run_pid=
cleanup() {
  [ -n "$run_pid" ] && kill "$run_pid" 2> /dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display and tells its number on descriptor 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -nolisten unix 3> "$scratch/display" 2> /dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
[ -s "$scratch/display" ] || { echo "play_with_keys.sh: Xvfb did not start" >&2; exit 125; }
export DISPLAY=":$(tr -dc '0-9' < "$scratch/display")"
export SDL_AUDIODRIVER=dummy HOME="$scratch"

"$runner" --window --timeout 120 --stdout OUT.TXT "$folder" TORMA.COM &
run_pid=$!

window=$(timeout 30 xdotool search --sync --name DOSBox 2> /dev/null | head -n 1)
if [ -z "$window" ]; then
  echo "play_with_keys.sh: no DOSBox window appeared" >&2
  exit 125
fi
# With no window manager the keyboard follows the pointer.
xdotool mousemove --window "$window" 100 100 2> /dev/null
sleep 0.5
# A key at the title; it waits in the BIOS buffer until the title looks.
xdotool key space 2> /dev/null
# Esc held long enough for a pass to read it from the keyboard port.
while kill -0 "$run_pid" 2> /dev/null; do
  sleep 0.5
  xdotool keydown Escape 2> /dev/null
  sleep 0.5
  xdotool keyup Escape 2> /dev/null
done
wait "$run_pid"
status=$?
run_pid=
exit $status
