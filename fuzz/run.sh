#!/usr/bin/env bash
# Builds the libFuzzer programs of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs each for the given number
# of seconds (default 60), starting from its committed corpus. New inputs go
# to build/fuzz/corpus/<target>/, crashes to build/fuzz/crashes/<target>/.
# Prints the executions of each target; fails when any target found a crash.
#
#   fuzz/run.sh [seconds] [target...]
set -uo pipefail

SECONDS_EACH="${1:-60}"
shift || true
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(dirname "$HERE")"
BUILD="$ROOT/build/fuzz"
JOBS="${JOBS:-$(nproc)}"

# clang is needed only here: the normal build and the tests use gcc.
if ! command -v clang++ >/dev/null || ! command -v clang >/dev/null; then
  echo "fuzz: installing clang"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >/dev/null && $SUDO apt-get install -y -qq --no-install-recommends clang >/dev/null \
    || { echo "fuzz: clang could not be installed" >&2; exit 1; }
fi

"$ROOT/scripts/install-deps" || exit 1
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHM_FUZZ=ON -DHM_BUILD_TESTS=OFF -DHM_BUILD_BENCH=OFF >/dev/null || exit 1
cmake --build "$BUILD" --target fuzz_all -j "$JOBS" || exit 1

if [ $# -gt 0 ]; then TARGETS=("$@"); else mapfile -t TARGETS < "$BUILD/fuzz-targets.txt"; fi

# The targets write each input to a scratch file: in memory it costs little.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

failed=0
printf '%-18s %12s %8s %s\n' target executions exec/s result
for t in "${TARGETS[@]}"; do
  corpus="$BUILD/corpus/$t"
  crashes="$BUILD/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  log="$BUILD/fuzz-$t.log"
  # -rss_limit_mb: any input that needs more than this is a finding too.
  # -timeout is a hang guard on the clock: the slowest seed (a 64 MiB
  # comment) takes 1.4 s alone but up to 14 s on a machine loaded forty
  # times over, so the bound lies well above that.
  QT_QPA_PLATFORM=offscreen \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$BUILD/bin/fuzz_$t" -max_total_time="$SECONDS_EACH" -rss_limit_mb=1024 -timeout=60 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$crashes/" \
      "$corpus" "$HERE/corpus/$t" >"$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  if [ $rc -eq 0 ]; then result=clean; else result="FAILED (see $log)"; failed=1; fi
  printf '%-18s %12s %8s %s\n' "$t" "${runs:-?}" "${speed:-?}" "$result"
done
exit $failed
