#!/usr/bin/env bash
# Runs one DOS command in DOSBox, with a host folder as drive C: and the
# current directory, and exits with the command's ERRORLEVEL.
#
# usage: dosbox-run.sh [options] FOLDER COMMAND [ARGUMENTS...]
#   --window          show DOSBox's window on $DISPLAY, with sound (default:
#                     no window and no sound, for scripts and tests)
#   --timeout S       give up after S seconds, exit status 124 (default 120;
#                     0: no limit)
#   --stdout FILE     send the command's standard output to FOLDER/FILE
#   --mount L DIR     also mount DIR as drive L:
#   --cp866           load code page 866 first, so Cyrillic text shows
#   --pause           wait for a key after the command
#
# Exit status: the ERRORLEVEL (0-255), 124 on timeout, 125 if DOSBox could
# not be run. DOSBox's own exit status says nothing, so a batch file writes
# the ERRORLEVEL to a file on a scratch drive.
set -u

usage() {
  sed -n '2,/^$/s/^# \{0,1\}//p' "$0" >&2
  exit "${1:-125}"
}

window=0
timeout_seconds=120
stdout_file=
mounts=()
cp866=0
pause=0
while [ $# -gt 0 ]; do
  case "$1" in
    --window) window=1 ;;
    --timeout) [ $# -ge 2 ] || usage; timeout_seconds=$2; shift ;;
    --stdout) [ $# -ge 2 ] || usage; stdout_file=$2; shift ;;
    --mount) [ $# -ge 3 ] || usage; mounts+=(-c "mount $2 \"$(cd "$3" && pwd)\""); shift 2 ;;
    --cp866) cp866=1 ;;
    --pause) pause=1 ;;
    --help|-h) usage 0 ;;
    --*) echo "dosbox-run.sh: unknown option $1" >&2; usage ;;
    *) break ;;
  esac
  shift
done
[ $# -ge 2 ] || usage
folder=$(cd "$1" 2> /dev/null && pwd) || { echo "dosbox-run.sh: no folder $1" >&2; exit 125; }
shift
command_line=$*

dosbox=${DOSBOX:-dosbox}
if ! command -v "$dosbox" > /dev/null 2>&1; then
  echo "dosbox-run.sh: $dosbox is not installed (Debian: apt-get install dosbox)" >&2
  exit 125
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/torma-dosbox.XXXXXX") || exit 125
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/d" "$scratch/home"

if [ $window = 1 ]; then nosound=false; else nosound=true; fi
cat > "$scratch/dosbox.conf" <<EOF
[sdl]
fullscreen=false
output=surface
autolock=false
[dosbox]
machine=svga_s3
memsize=16
captures=$scratch/capture
[render]
frameskip=0
aspect=true
[cpu]
core=dynamic
cputype=auto
cycles=max
[mixer]
nosound=$nosound
[speaker]
pcspeaker=true
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
[dos]
keyboardlayout=auto
EOF

# The batch file: the command, then its ERRORLEVEL into D:\RC.TXT.
{
  printf '@echo off\r\n'
  [ $cp866 = 1 ] && printf 'keyb ru 866 > nul\r\n'
  if [ -n "$stdout_file" ]; then
    printf '%s > %s\r\n' "$command_line" "$stdout_file"
  else
    printf '%s\r\n' "$command_line"
  fi
  n=255
  while [ $n -ge 1 ]; do
    printf 'if errorlevel %d goto e%d\r\n' $n $n
    n=$((n - 1))
  done
  printf 'echo 0 > d:\\RC.TXT\r\ngoto end\r\n'
  n=255
  while [ $n -ge 1 ]; do
    printf ':e%d\r\necho %d > d:\\RC.TXT\r\ngoto end\r\n' $n $n
    n=$((n - 1))
  done
  printf ':end\r\n'
  [ $pause = 1 ] && printf 'pause\r\n'
} > "$scratch/d/RUN.BAT"

if [ $window = 1 ]; then
  unset SDL_VIDEODRIVER
else
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  export HOME="$scratch/home"
fi

# A batch file started by -c without CALL never returns to the next -c.
run=()
if [ "$timeout_seconds" != 0 ]; then
  run=(timeout -k 5 "$timeout_seconds")
fi
"${run[@]}" "$dosbox" -conf "$scratch/dosbox.conf" \
  -c "mount c \"$folder\"" -c "mount d \"$scratch/d\"" "${mounts[@]}" \
  -c "c:" -c "call d:\\RUN.BAT" -c "exit" > "$scratch/dosbox.log" 2>&1
status=$?
if [ $status = 124 ] || [ $status = 137 ]; then
  echo "dosbox-run.sh: DOSBox did not finish within $timeout_seconds s" >&2
  exit 124
fi
if [ ! -f "$scratch/d/RC.TXT" ]; then
  echo "dosbox-run.sh: DOSBox ended (status $status) before the command did" >&2
  tail -n 5 "$scratch/dosbox.log" >&2
  exit 125
fi
rc=$(tr -dc '0-9' < "$scratch/d/RC.TXT")
exit "${rc:-125}"
