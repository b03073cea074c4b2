#!/usr/bin/env bash
# Runs `./dev bench`'s runner over this build with each benchmark only listing its cases and the
# whole-process comparison cut to two runs: every benchmark program runs exactly once, nothing else
# from the build folder is taken for a program, and the summary names each with its result.
# Usage: bench_runner_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="${1:?source folder}"
build="${2:?build folder}"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every benchmark source is either a program of the list or named as not buildable here.
sources="$(cd "$src/bench" && ls bench_*.cpp | sed 's/\.cpp$//' | sort)"
expected="$(xargs -n1 basename < "$build/bench/programs.txt" | sort)"
skipped="$(grep -v '^$' "$build/bench/skipped.txt" || true)"
[ "$(printf '%s\n' $expected $skipped | sort)" = "$sources" ] \
  || fail "bench/programs.txt '$expected' and skipped.txt '$skipped' do not name the sources '$sources'"
while IFS= read -r program; do
  [ -f "$program" ] && [ -x "$program" ] || fail "$program is not an executable file"
done < "$build/bench/programs.txt"

status=0
out="$(RUNS=2 WARMUP=0 "$src/dev" bench-run "$build" --benchmark_list_tests=true 2>&1)" || status=$?
printf '%s\n' "$out"
[ "$status" -eq 0 ] || fail "the runner exited $status"
summary="$(printf '%s\n' "$out" | sed -n '/^== summary$/,$p')"
[ -n "$summary" ] || fail "no summary"
for name in $expected capture_tools.sh; do
  [ "$(printf '%s\n' "$out" | grep -c "^== $name")" -eq 1 ] || fail "$name did not run exactly once"
  grep -Eq "^$name +ok " <<<"$summary" || fail "$name is not ok in the summary"
done
for name in $skipped; do
  grep -Eq "^$name +not built here" <<<"$summary" || fail "$name is not named as not built in the summary"
done
[ "$(printf '%s\n' "$summary" | grep -c 'pixora/scrot')" -eq 4 ] || fail "the summary lacks the four capture ratios"
echo "bench runner test passed"
