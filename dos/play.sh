#!/usr/bin/env bash
# Plays the DOS build in a DOSBox window: the data files are drive C: and
# the current directory, as the game expects; TORMA.COM runs from E:.
#   play.sh [TORMA.COM [DATA_DIR]]
# The defaults are the build's: build/dos/TORMA.COM and build/data. After
# the game a key closes DOSBox, so its closing words can be read.
set -u
here=$(cd "$(dirname "$0")" && pwd)
com=${1:-$here/../build/dos/TORMA.COM}
data=${2:-$here/../build/data}

if [ ! -f "$com" ]; then
  echo "play.sh: no $com; build it first (cmake --build build --target torma_dos)" >&2
  exit 2
fi
# The data files' names: the first word of each line of the list.
while read -r file _; do
  case $file in '' | '#'*) continue ;; esac
  if [ ! -f "$data/$file" ]; then
    echo "play.sh: no data file $data/$file; build them first (cmake --build build --target torma_data)" >&2
    exit 2
  fi
done <"$here/../assets/data_files.txt"

"$here/dosbox-run.sh" --window --timeout 0 --cp866 --pause \
  --mount E "$(dirname "$com")" "$data" "E:\\$(basename "$com")"
status=$?
case $status in
  0) ;;
  1) echo "play.sh: TORMA.COM could not open a data file" >&2 ;;
  *) echo "play.sh: the run ended with status $status" >&2 ;;
esac
exit $status
