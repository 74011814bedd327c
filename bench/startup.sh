#!/usr/bin/env bash
# Times start-up to the main window shown, against a bare Qt Widgets window
# started the same way, alternating the two; prints the medians.
# Usage: bench/startup.sh <build dir> [runs]   (needs a display, or xvfb-run)
set -euo pipefail
build=${1:-build}
runs=${2:-30}
exe="$build/bench/bench_startup"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -r "$build/stage/info.mvd" "$build/stage/map" "$folder/"

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
time_once() {
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

"$exe" marshveil "$folder" > /dev/null 2>&1 # first run writes config.mvd; both warm the caches
"$exe" bare > /dev/null 2>&1
app=(); bare=()
for ((i = 0; i < runs; i++)); do
  app+=("$(time_once "$exe" marshveil "$folder")")
  bare+=("$(time_once "$exe" bare)")
done
a=$(printf '%s\n' "${app[@]}" | median)
b=$(printf '%s\n' "${bare[@]}" | median)
echo "marshveil start-up: ${a} us (median of $runs)"
echo "bare Qt window:     ${b} us (median of $runs)"
awk -v a="$a" -v b="$b" 'BEGIN { printf "ratio: %.2f\n", a / b }'
