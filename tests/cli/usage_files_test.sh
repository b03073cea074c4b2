#!/usr/bin/env bash
# The manual pages and completions made from the option table: they render without warnings in both
# languages, they name exactly the options `pixora --help` names, and bash completes options, modes,
# picture files and folders.
# Usage: usage_files_test.sh BUILD_DIR
set -euo pipefail
export LC_ALL=C.UTF-8
build="${1:?build folder}"
out="$build/tools/usage_files/out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
options_in() { grep -o -- '--[a-z][a-z-]*' | sort -u; }

help_options="$("$build/src/app/pixora" --help | options_in)"
[ "$(printf '%s\n' "$help_options" | wc -l)" -ge 9 ] || fail "--help names too few options: $help_options"

for page in pixora.1 pixora.ko.1; do
  # As lintian reads manual pages: any warning of groff or man is a fault.
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$out/$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "$page: $warnings"
  text="$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$out/$page" 2>/dev/null | col -b)"
  [ "$(printf '%s\n' "$text" | options_in)" = "$help_options" ] || fail "$page names other options than --help"
  # The gzip copies that are installed hold the same page.
  cmp -s <(gzip -dc "$out/$page.gz") "$out/$page" || fail "$page.gz is stale"
done
english="$(MANWIDTH=80 man -E UTF-8 -l "$out/pixora.1" 2>/dev/null | col -b)"
for heading in NAME SYNOPSIS OPTIONS "EXIT STATUS" FILES EXAMPLES; do
  grep -qx "$heading" <<<"$english" || fail "pixora.1 lacks $heading"
done
korean="$(MANWIDTH=80 man -E UTF-8 -l "$out/pixora.ko.1" 2>/dev/null | col -b)"
for heading in 이름 사용법 옵션 "끝낼 때의 상태" 파일 보기; do
  grep -qx "$heading" <<<"$korean" || fail "pixora.ko.1 lacks $heading"
done

zsh -n "$out/_pixora" || fail "_pixora is not valid zsh"
[ "$(grep -o "^  '--[a-z-]*" "$out/_pixora" | tr -d " '" | sort -u)" = "$help_options" ] \
  || fail "_pixora completes other options than --help names"

# Completion in bash: the words typed so far (the last one is being completed), the answers sorted.
complete_words() {
  (cd "$work" && bash --norc --noprofile -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    _pixora
    [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}"' _ "$out/pixora.bash" "$@") | sort | tr '\n' ' '
}
mkdir "$work/sub"
touch "$work/a.png" "$work/B.JPG" "$work/c.txt" "$work/d.bmp"
check() {
  local expected="$1"; shift
  local got
  got="$(complete_words "$@")"
  [ "$got" = "$expected" ] || fail "completing '$*': got '$got', expected '$expected'"
}
check "--capture " pixora --cap
check "--clipboard " pixora --cl
check "area pick screen scroll window " pixora --capture ""
check "window " pixora --capture w
check "pick " pixora --capture = p
check "pick " pixora --capture=p
check "- B.JPG a.png d.bmp sub " pixora --capture screen --output ""
check "a.png " pixora --output a
check "sub " pixora --app-dir ""
check "" pixora --delay ""
[ "$(complete_words pixora "")" = "$(printf '%s\n' "$help_options" | tr '\n' ' ')" ] \
  || fail "bash offers other options than --help names: $(complete_words pixora "")"
echo "usage files test passed"
