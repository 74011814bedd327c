#!/usr/bin/env bash
# Runs a test program that puts texts on the clipboard, and reads the X
# clipboard for it while it is still running (under Wine a Windows program
# is the clipboard's owner: its data is there for X programs while it
# lives):
#
#   x-clipboard-reader.sh COMMAND [ARGUMENTS...]
#
# The program runs in a folder of its own, with MARSHVEIL_X_CLIPBOARD_READER
# set. Each time it writes a file "copied" there, holding the text it has
# put on the clipboard, this script reads the X clipboard with xclip until
# it holds that text (for at most 20 seconds) and writes what it read last
# to "x-clipboard"; the program compares. The program's exit status is
# passed on.
set -euo pipefail

command -v xclip >/dev/null || { echo "x-clipboard-reader: xclip is not installed" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "x-clipboard-reader: no X display" >&2; exit 1; }

work=$(mktemp -d)
program=""
finish() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

cd "$work"
export MARSHVEIL_X_CLIPBOARD_READER=1
"$@" &
program=$!

while kill -0 "$program" 2>/dev/null; do
  if [ -f copied ]; then
    expected=$(cat copied)
    rm -f copied
    text="" deadline=$((SECONDS + 20))
    while :; do
      text=$(xclip -o -selection clipboard 2>/dev/null) || text=""
      [ "$text" = "$expected" ] || ((SECONDS >= deadline)) || { sleep 0.2; continue; }
      break
    done
    echo "x-clipboard-reader: the X clipboard holds '$text'"
    printf '%s' "$text" >x-clipboard.new
    mv x-clipboard.new x-clipboard
  fi
  sleep 0.1
done
status=0
wait "$program" || status=$?
program=""
exit "$status"
