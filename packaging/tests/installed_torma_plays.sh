#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix, and plays
# from another folder with nothing of the build within reach: the installed
# torma must find its own data and give the build's trace.
#   installed_torma_plays.sh BUILD_DIR [GAME_DIR]
# GAME_DIR is where the install puts torma under the prefix (bin by default,
# games in the Debian package's build).
set -euo pipefail
build="$1"
game_dir="${2:-bin}"
case "$game_dir" in
  /*) echo "skipped: torma is installed outside the prefix, in $game_dir"; exit 77 ;;
esac
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset TORMA_DATA
export XDG_DATA_HOME="$work/no-data-home" XDG_DATA_DIRS="$work/no-data-dirs" HOME="$work/home"
# No configuration file of the person who runs the tests.
export XDG_CONFIG_HOME="$work/no-config"

cmake --install "$build" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/moved"
prefix="$work/moved"
for file in "$game_dir/torma" bin/torma-art share/torma/palette share/torma/korg.pic \
    share/man/man6/torma.6.gz share/man/man1/torma-art.1.gz \
    share/man/ru/man6/torma.6.gz share/man/ru/man1/torma-art.1.gz \
    share/locale/ru/LC_MESSAGES/torma.mo \
    share/applications/torma.desktop share/icons/hicolor/16x16/apps/torma.png \
    share/icons/hicolor/256x256/apps/torma.png share/metainfo/org.torma.torma.metainfo.xml \
    share/doc/torma/copyright; do
  [ -f "$prefix/$file" ] || { echo "the install has no $file"; exit 1; }
done

mkdir "$work/elsewhere"
cd "$work/elsewhere"
"$build/torma" --headless --script "$here/keys.txt" --trace build.jsonl >build.out
"$prefix/$game_dir/torma" --headless --script "$here/keys.txt" --trace installed.jsonl >installed.out
cmp build.jsonl installed.jsonl
cmp build.out installed.out
"$prefix/bin/torma-art" icon --assets "$here/../../assets" --size 16 -o icon.png >/dev/null
# The moved install speaks Russian from its own translations. (The help is
# read whole first: grep -q stops at the first match, and under pipefail the
# program's write to the closed pipe would fail the check.)
help="$(LANGUAGE=ru LC_ALL=C.UTF-8 "$prefix/$game_dir/torma" --help)"
grep -q '^Использование: ' <<<"$help" ||
  { echo "the moved install's help is not in Russian"; exit 1; }
help="$(LANGUAGE=ru LC_ALL=C.UTF-8 "$prefix/bin/torma-art" --help)"
grep -q '^Использование: ' <<<"$help" ||
  { echo "the moved install's torma-art help is not in Russian"; exit 1; }

# Without its data the installed torma says where it looked, on one line.
rm -r "$prefix/share/torma"
status=0
"$prefix/$game_dir/torma" --headless --script "$here/keys.txt" >/dev/null 2>error.txt || status=$?
[ "$status" -eq 1 ] || { echo "status $status without data, not 1"; exit 1; }
[ "$(wc -l <error.txt)" -eq 1 ] || { echo "not one line:"; cat error.txt; exit 1; }
for place in "$prefix/share/torma" "$XDG_DATA_HOME/torma" "$XDG_DATA_DIRS/torma"; do
  grep -qF "$place" error.txt || { echo "does not name $place:"; cat error.txt; exit 1; }
done
echo "the moved install plays with its own data"
