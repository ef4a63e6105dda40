#!/usr/bin/env bash
# Makes the Debian package of the build, checks it with lintian (no errors),
# unpacks it into a temporary root and plays the unpacked torma with no
# --data: its trace must equal the build's.
#   debian_package.sh BUILD_DIR
set -euo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || { echo "skipped: needs $tool"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset TORMA_DATA
export XDG_DATA_HOME="$work/no-data-home" XDG_DATA_DIRS="$work/no-data-dirs" HOME="$work/home"

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" ||
  { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/package/torma_*.deb)"
dpkg-deb --field "$deb" Depends | grep -q libsdl2 ||
  { echo "no computed dependency on SDL2:"; dpkg-deb --field "$deb" Depends; exit 1; }

allow_root=()
[ "$(id -u)" -eq 0 ] && allow_root=(--allow-root)
lintian "${allow_root[@]}" --fail-on error "$deb" | tee "$work/lintian.txt"
if grep -q '^E:' "$work/lintian.txt"; then exit 1; fi

dpkg-deb -x "$deb" "$work/root"
mkdir "$work/elsewhere"
cd "$work/elsewhere"
"$build/torma" --headless --script "$here/keys.txt" --trace build.jsonl >build.out
"$work/root/usr/games/torma" --headless --script "$here/keys.txt" --trace unpacked.jsonl \
  >unpacked.out
cmp build.jsonl unpacked.jsonl
cmp build.out unpacked.out
echo "the unpacked package plays with its own data"
