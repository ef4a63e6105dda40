#!/usr/bin/env bash
# A man page and its translation say the same things: the same sections in
# the same order, the same exit statuses, the same options and the same
# environment variables.
#   man_pages_agree.sh ENGLISH_PAGE TRANSLATED_PAGE
set -euo pipefail
english="$1"
translated="$2"

# The sections' names in the translation.
declare -A russian=(
  [NAME]="ИМЯ" [SYNOPSIS]="СИНТАКСИС" [DESCRIPTION]="ОПИСАНИЕ" [COMMANDS]="КОМАНДЫ"
  [OPTIONS]="ПАРАМЕТРЫ" [KEYS]="КЛАВИШИ" [SCRIPTS]="СЦЕНАРИИ" [RECORDINGS]="ЗАПИСИ"
  ["KEPT RUNS"]="СОХРАНЁННЫЕ ИГРЫ" [FILES]="ФАЙЛЫ"
  [ENVIRONMENT]="ОКРУЖЕНИЕ" ["EXIT STATUS"]="КОД ЗАВЕРШЕНИЯ" [EXAMPLES]="ПРИМЕРЫ"
  ["SEE ALSO"]="СМОТРИТЕ ТАКЖЕ"
)

sections() {  # sections PAGE: the .SH names, one a line, without quotes
  sed -n 's/^\.SH //p' "$1" | tr -d '"'
}
# section PAGE NAME: the lines of one section
section() {
  awk -v name="$2" '/^\.SH / {line = substr($0, 5); gsub(/"/, "", line); on = (line == name); next}
                    on' "$1"
}
# The words of the lines that follow .TP: the statuses, variables and options
# that the section lists.
tags() {
  awk 'after_tp {print; after_tp = 0} /^\.TP/ {after_tp = 1}' | grep -oE '[A-Z_]{2,}|[0-9]+' | sort -u
}
options() {
  grep -oE -- '\\-\\-[a-z][a-z0-9\\-]*' "$1" | sort -u
}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

mapfile -t english_sections < <(sections "$english")
mapfile -t translated_sections < <(sections "$translated")
expected=()
for name in "${english_sections[@]}"; do
  [ -n "${russian[$name]:-}" ] || { fail "$english: no translation known for section $name"; continue; }
  expected+=("${russian[$name]}")
done
if [ "${expected[*]}" != "${translated_sections[*]}" ]; then
  fail "the sections differ: $english has ${english_sections[*]} (in Russian ${expected[*]}), $translated has ${translated_sections[*]}"
fi

for name in "EXIT STATUS" ENVIRONMENT; do
  grep -qx "\.SH \"\?$name\"\?" "$english" || continue
  ours="$(section "$english" "$name" | tags)"
  theirs="$(section "$translated" "${russian[$name]}" | tags)"
  [ "$ours" = "$theirs" ] ||
    fail "$name differs:"$'\n'"$(diff <(echo "$ours") <(echo "$theirs") | grep '^[<>]')"
done

if [ "$(options "$english")" != "$(options "$translated")" ]; then
  fail "the options named differ:"$'\n'"$(diff <(options "$english") <(options "$translated") | grep '^[<>]')"
fi

[ "$failures" -eq 0 ] || exit 1
echo "$translated says what $english says: ${#english_sections[@]} sections, the same exit statuses, environment and options"
