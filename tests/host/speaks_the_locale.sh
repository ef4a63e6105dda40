#!/usr/bin/env bash
# torma and torma-art in the reader's language: in a Russian locale their
# help and one message of each kind of failure are Russian, in C and in a
# locale without a translation English, and the game's own text stays as
# it is in every one.
#   speaks_the_locale.sh TORMA TORMA_ART
set -uo pipefail
torma="$(realpath "$1")"
torma_art="$(realpath "$2")"
assets="$(cd "$(dirname "$0")/../../assets" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '0 space down\n1 esc down\n' >keys.txt
printf '0 space down\n1 jump down\n' >bad-keys.txt
: >empty.txt
mkdir empty

# ru_RU.UTF-8 as a system may have it; made here with localedef when the
# system has the definition but not the compiled locale.
ru_locale=()
if locale -a 2>/dev/null | grep -qix 'ru_RU.utf-\?8'; then
  ru_locale=(LANG=ru_RU.UTF-8)
elif mkdir -p "$work/locales" &&
     localedef -i ru_RU -f UTF-8 "$work/locales/ru_RU.UTF-8" >/dev/null 2>&1; then
  ru_locale=(LOCPATH="$work/locales" LANG=ru_RU.UTF-8)
else
  echo "note: no ru_RU locale can be made here; LANGUAGE=ru in C.UTF-8 stands for it"
fi

# The environments, by name: nothing of the caller's locale reaches them.
declare -A environments=(
  [ru]="LANGUAGE=ru LC_ALL=C.UTF-8"
  [c]="LANG=C LANGUAGE=ru"
  [unknown]="LANG=xx_YY.UTF-8"
)
russian=(ru)
english=(c unknown)
if [ "${#ru_locale[@]}" -gt 0 ]; then
  environments[ru_RU]="${ru_locale[*]}"
  environments[lc_messages]="${ru_locale[*]/LANG=ru_RU.UTF-8/LANG=C.UTF-8} LC_MESSAGES=ru_RU.UTF-8"
  environments[lc_all_c]="${ru_locale[*]} LC_ALL=C"
  russian+=(ru_RU lc_messages)
  english+=(lc_all_c)
fi
run() {  # run ENVIRONMENT PROGRAM ARGUMENT...
  local name="$1"
  shift
  # shellcheck disable=SC2086
  env -i PATH="$PATH" HOME="$work/home" XDG_DATA_HOME="$work/empty" XDG_DATA_DIRS="$work/empty" \
    ${environments[$name]} "$@" 2>&1
}

failures=0
expect() {  # expect ENVIRONMENT PATTERN PROGRAM ARGUMENT...
  local name="$1" pattern="$2"
  shift 2
  local said
  said="$(run "$name" "$@")"
  if ! grep -qE -- "$pattern" <<<"$said"; then
    echo "FAIL ($name) $*: expected /$pattern/ in:"
    sed 's/^/    /' <<<"$said"
    failures=$((failures + 1))
  fi
}

# What each says in Russian, and in English, for one case of each kind.
#   Russian pattern | English pattern | program and arguments
cases=(
  "^Использование: .*torma \[ПАРАМЕТРЫ\]|^Usage: .*torma \[OPTIONS\]|$torma --help"
  "^  --headless,--no-headless +Запустить без окна|^  --headless,--no-headless +Run without a window|$torma --help"
  "^Файлы данных: --data КАТАЛОГ|^Data files: --data DIR|$torma --help"
  "^Коды завершения: 0 после отчёта|^Exit status: 0 after the report|$torma --help"
  "^Использование: .*torma-art|^Usage: .*torma-art|$torma_art --help"
  "^torma: --speed: ожидалась скорость|^torma: --speed: expected a speed|$torma --headless --speed 0"
  "^torma: не удалось найти файлы данных игры|^torma: cannot find the game's data files|$work/moved/bin/torma --headless --script keys.txt"
  "^torma: .*bad-keys.txt.*клавиша|^torma: .*bad-keys.txt.*unknown key|$torma --headless --data $work/data --script bad-keys.txt"
  "^torma: не удаётся записать трассу|^torma: cannot write trace|$torma --headless --data $work/data --script keys.txt --trace $work/no/such/folder/trace.jsonl"
  "^torma: для --capture нужен --capture-dir|^torma: --capture needs --capture-dir|$torma --headless --data $work/data --script keys.txt --capture 1"
  "^torma: нет дисплея|^torma: no display available|$torma --data $work/data --script keys.txt"
  "^torma: сценарий кончился, пока игра ждёт клавишу|^torma: the script ran out while the game waits|$torma --headless --data $work/data --script empty.txt"
  "^torma-art: нужен параметр --out|^torma-art: --out is required|$torma_art build --assets $work/empty"
  "^torma-art: .*palette.txt\": не удаётся открыть|^torma-art: .*palette.txt\": cannot open|$torma_art build --assets $work/empty --out $work/out"
)
# torma finds the data files of the build it comes from; a copy elsewhere
# finds none, and its translations beside it, as a moved install does.
mkdir -p data moved/bin moved/share
cp "$torma" moved/bin/torma
ln -s "$(dirname "$torma")/locale" moved/share/locale
"$torma_art" build --assets "$assets" --out data >/dev/null 2>&1 ||
  { echo "cannot build the data files"; exit 1; }

for row in "${cases[@]}"; do
  IFS='|' read -r in_russian in_english command <<<"$row"
  # shellcheck disable=SC2086
  for name in "${russian[@]}"; do expect "$name" "$in_russian" $command; done
  # shellcheck disable=SC2086
  for name in "${english[@]}"; do expect "$name" "$in_english" $command; done
done

# A signal's note: the game has begun once its start-up lines are out, on a
# machine so fast that its 180 seconds would take hours.
printf '0 wait 80000\n' >endless.txt
stopped() {  # stopped ENVIRONMENT PATTERN
  rm -f shown.txt said.txt
  # shellcheck disable=SC2086
  env -i PATH="$PATH" HOME="$work/home" ${environments[$1]} "$torma" --headless --data data \
    --script endless.txt --speed 1000 >shown.txt 2>said.txt &
  local game=$!
  for _ in $(seq 300); do grep -q Xmode shown.txt && break; sleep 0.1; done
  kill -TERM "$game"
  wait "$game"
  if ! grep -qE -- "$2" said.txt; then
    echo "FAIL ($1) SIGTERM: expected /$2/ in:"
    sed 's/^/    /' said.txt
    failures=$((failures + 1))
  fi
}
for name in "${russian[@]}"; do stopped "$name" "^torma: завершено; игра остановлена$"; done
for name in "${english[@]}"; do stopped "$name" "^torma: terminated; the game stopped$"; done

# The game's own words are the game's in every language: the report of a
# short game is the same bytes.
english_report="$(run c "$torma" --headless --data data --script keys.txt)"
russian_report="$(run ru "$torma" --headless --data data --script keys.txt)"
if [ "$english_report" != "$russian_report" ] || ! grep -q 'мотыл' <<<"$russian_report"; then
  echo "FAIL the game's text differs by language:"
  diff <(echo "$english_report") <(echo "$russian_report")
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "torma speaks Russian in a Russian locale and English in C"
