#!/usr/bin/env bash
# Peak resident memory of the program with a Jet 4.0 info.mvd of 100,000 chat
# and 100,000 exam rows open (main, chat and exam windows shown), against the
# program's own (the same windows with no info.mvd), and the file's size.
# Run from the build folder: ../bench/jet_memory.sh [rows]
set -euo pipefail
rows=${1:-100000}
bench=bench/bench_jet
# The benchmark writes the file on its first run.
"$bench" --benchmark_filter="ChatFirstListing/$rows/" >/dev/null 2>&1
folder="${TMPDIR:-/tmp}/marshveil-bench-$rows-jet"
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT
with=$("$bench" --memory "$folder" 2>/dev/null)
without=$("$bench" --memory "$empty" 2>/dev/null)
size=$(( $(stat -c %s "$folder/info.mvd") / 1024 ))
echo "file: $size KiB"
echo "peak with the file: $with KiB; without: $without KiB; difference: $((with - without)) KiB"
echo "goal: difference <= file + 65536 KiB = $((size + 65536)) KiB"
