#!/usr/bin/env bash
# Runs one fuzz target for a while: the CTest test fuzz_NAME (scripts/fuzz
# runs them all, or those it is given).
#
#   run-target.sh PROGRAM NAME SECONDS BUILD SOURCE
#
# PROGRAM (build-fuzz/fuzz/fuzz_NAME) runs for SECONDS from the corpus that
# earlier runs grew in BUILD/corpus/NAME/, where it goes on growing, and
# from its seeds: those fuzz_seeds wrote to BUILD/seeds/NAME/ (the test
# fuzz_seeds, run first) and those kept in SOURCE/fuzz/seeds/NAME/ (the
# inputs of earlier findings). The whole of libFuzzer's output goes to
# BUILD/logs/NAME.log; the test prints its "Done N runs" line.
#
# An input that crashes, takes over 10 seconds (a hang), leaks, trips a
# sanitizer or takes over 512 MB (inputs go up to 1 MiB) fails the test and
# is kept in BUILD/findings/NAME/; `PROGRAM FILE` runs it again.
#
#   run-target.sh --seeds SEEDS_PROGRAM FOLDER
#
# writes the seeds afresh into FOLDER (the test fuzz_seeds).
set -euo pipefail

if [ "${1:-}" = "--seeds" ] && [ $# -eq 3 ]; then
  # Seeds that an earlier version of the program wrote go first.
  rm -rf "$3"
  exec "$2" "$3"
fi
if [ $# -ne 5 ]; then
  echo "usage: run-target.sh PROGRAM NAME SECONDS BUILD SOURCE" >&2
  echo "       run-target.sh --seeds SEEDS_PROGRAM FOLDER" >&2
  exit 2
fi
program=$1 name=$2 seconds=$3 build=$4 source=$5

# AddressSanitizer's own memory, held within what an input may take:
# - it keeps freed memory unused for a while, to catch its use after the
#   free: 256 MB by default, most of the 512 MB; 64 MB still keeps the last
#   few inputs' memory;
# - it keeps the stack of every allocation once for each different stack,
#   and Qt, built without frame pointers, makes the stacks of allocations
#   made inside it different every time (garbage frames past Qt's own):
#   millions of them, hundreds of MB in minutes. One frame each keeps them
#   few. To see a finding's allocation and free in full, run its input
#   again with ASAN_OPTIONS=fast_unwind_on_malloc=0.
export ASAN_OPTIONS="quarantine_size_mb=64:malloc_context_size=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# Leaks that libraries keep on purpose until the process ends, as in the
# sanitizer build of the tests; the program's own code is never listed.
export LSAN_OPTIONS="suppressions=$source/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

corpus="$build/corpus/$name"
findings="$build/findings/$name"
log="$build/logs/$name.log"
mkdir -p "$corpus" "$findings" "$build/logs"
# A log left by an earlier run never stands for this one.
rm -f "$log"
seeds=()
for folder in "$build/seeds/$name" "$source/fuzz/seeds/$name"; do
  if [ -d "$folder" ]; then
    seeds+=("$folder")
  fi
done

status=0
"$program" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -rss_limit_mb=512 \
  -max_len=1048576 -timeout=10 -artifact_prefix="$findings/" >"$log" 2>&1 || status=$?
done_line=$(grep -E '^Done [0-9]+ runs' "$log" | tail -n 1 || true)
if [ "$status" -eq 0 ] && [ -n "$done_line" ]; then
  echo "$name: $done_line"
  exit 0
fi
echo "$name: FAILED (exit status $status); the end of $log:"
tail -n 40 "$log"
found=$(grep -oE 'Test unit written to [^ ]+' "$log" | awk '{print $NF}' | tail -n 1 || true)
if [ -n "$found" ]; then
  echo "$name: the input is kept in $found; run it again with: $program $found"
fi
exit 1
