#!/usr/bin/env bash
# Checks a man page, in English or translated: groff finds nothing to warn
# about, and every option and subcommand the program's --help shows is
# documented in it.
#   man_page.sh PAGE PROGRAM
set -euo pipefail
page="$1"
program="$2"
command -v groff >/dev/null || { echo "skipped: needs groff"; exit 77; }
# A page in another language is UTF-8, which groff reads through preconv
# and sets for a terminal.
if LC_ALL=C grep -q '[^ -~]' "$page"; then
  warnings="$(groff -k -Tutf8 -ww -man -z "$page" 2>&1)"
else
  warnings="$(groff -ww -man -z "$page" 2>&1)"
fi
[ -z "$warnings" ] || { echo "$warnings"; exit 1; }

help="$("$program" --help)"
# Subcommands, as CLI11 lists them under "Subcommands:".
subcommands="$(awk '/^Subcommands:/ {on = 1; next} on && NF {print $1}' <<<"$help")"
for subcommand in $subcommands; do
  help+=$'\n'"$("$program" "$subcommand" --help)"
  grep -qF -- ".B ${subcommand//-/\\-}" "$page" || { echo "$page: no subcommand $subcommand"; exit 1; }
done
missing=0
for option in $(grep -oE -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u); do
  # groff spells a hyphen in an option \-.
  grep -qF -- "${option//-/\\-}" "$page" || { echo "$page: no $option"; missing=1; }
done
exit "$missing"
