#!/usr/bin/env bash
# What scripts/play builds, built afresh in a folder of its own as a first
# run of it does, speaks Russian in a Russian locale: its translations are
# part of that build, not left to a later full one.
#   fresh_play_build.sh SOURCE
set -uo pipefail
source="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The target and first-build settings scripts/play uses (without the link-time
# optimisation and the DOS programs, which change nothing a player reads and
# would only make the build longer).
play="$source/scripts/play"
grep -q -- '--target torma_play$' "$play" || { echo "FAIL: scripts/play builds no torma_play"; exit 1; }
grep -q -- '-DTORMA_BUILD_TESTS=OFF -DTORMA_BUILD_BENCHMARKS=OFF' "$play" ||
  { echo "FAIL: scripts/play's first-build settings are not the ones this test uses"; exit 1; }
cmake -S "$source" -B "$work/build" -DTORMA_BUILD_TESTS=OFF -DTORMA_BUILD_BENCHMARKS=OFF \
  -DTORMA_BUILD_DOS=OFF -DTORMA_LTO=OFF >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" -j 4 --target torma_play >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log"; exit 1; }

# ru_RU.UTF-8 as a system may have it, else made here with localedef.
ru_locale=(LANG=ru_RU.UTF-8)
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf-\?8'; then
  mkdir -p "$work/locales"
  localedef -i ru_RU -f UTF-8 "$work/locales/ru_RU.UTF-8" >/dev/null 2>&1 ||
    { echo "FAIL: no ru_RU.UTF-8 locale here and none can be made"; exit 1; }
  ru_locale=(LOCPATH="$work/locales" LANG=ru_RU.UTF-8)
fi
said="$(env -i PATH="$PATH" HOME="$work" "${ru_locale[@]}" "$work/build/torma" --help 2>&1)"
if ! grep -q '^Использование: .*torma \[ПАРАМЕТРЫ\]' <<<"$said"; then
  echo "FAIL: a fresh build's torma --help under ${ru_locale[*]} is not Russian:"
  sed 's/^/    /' <<<"$said" | head -n 5
  exit 1
fi
echo "a fresh build of what scripts/play builds speaks Russian under ${ru_locale[*]}"
