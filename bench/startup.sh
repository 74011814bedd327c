#!/usr/bin/env bash
# Start-up of the program to its main window on the screen, against a
# reference: a bare Qt window showing one line of Chinese text in the same
# typeface, started the same way. The two alternate; prints the medians of
# the CPU time used (user and system) and of the resident memory once
# shown, side by side, with their ratios; and, when valgrind is installed,
# the instructions each runs until its window is shown (one run each under
# callgrind: they do not vary from run to run as times do on a busy machine).
# Usage: bench/startup.sh <build dir> [runs]   (needs a display, or xvfb-run)
set -euo pipefail
build=${1:-build}
runs=${2:-30}
exe="$build/bench/bench_startup"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -r "$build/stage/info.mvd" "$build/stage/map" "$folder/"

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

# Instructions until the report of the window on the screen (the profile
# dumped right after it), or 0 without valgrind.
instructions() {
  command -v valgrind > /dev/null || { echo 0; return; }
  local out="$folder/callgrind.out"
  valgrind --tool=callgrind --dump-after='*report*' --callgrind-out-file="$out" \
    "$exe" "$@" > /dev/null 2>&1
  awk '/^summary:/ {print $2; exit}' "$out.1"
  rm -f "$out" "$out".*
}

"$exe" marshveil "$folder" > /dev/null 2>&1 # first run writes config.mvd; both warm the caches
"$exe" reference > /dev/null 2>&1
app_cpu=(); app_rss=(); ref_cpu=(); ref_rss=()
for ((i = 0; i < runs; i++)); do
  read -r cpu rss < <("$exe" marshveil "$folder" 2>/dev/null)
  app_cpu+=("$cpu"); app_rss+=("$rss")
  read -r cpu rss < <("$exe" reference 2>/dev/null)
  ref_cpu+=("$cpu"); ref_rss+=("$rss")
done
ac=$(printf '%s\n' "${app_cpu[@]}" | median)
ar=$(printf '%s\n' "${app_rss[@]}" | median)
rc=$(printf '%s\n' "${ref_cpu[@]}" | median)
rr=$(printf '%s\n' "${ref_rss[@]}" | median)
ai=$(instructions marshveil "$folder")
ri=$(instructions reference)
echo "medians of $runs runs        CPU time     resident memory    instructions"
printf 'marshveil              %8.0f us   %8.0f kB     %8.1f M\n' "$ac" "$ar" "$(awk -v i="$ai" 'BEGIN{print i/1e6}')"
printf 'reference (one line)   %8.0f us   %8.0f kB     %8.1f M\n' "$rc" "$rr" "$(awk -v i="$ri" 'BEGIN{print i/1e6}')"
awk -v ac="$ac" -v rc="$rc" -v ar="$ar" -v rr="$rr" -v ai="$ai" -v ri="$ri" \
  'BEGIN { printf "ratio                  %8.2fx     %8.2fx       %8s\n", ac / rc, ar / rr,
           (ri > 0 ? sprintf("%.3fx", ai / ri) : "n/a") }'
