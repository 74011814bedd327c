#!/usr/bin/env bash
# Runs a test program on an X screen of its own (Xvfb, 1024 x 768) where it
# can start the openbox window manager. Reports the test as skipped (exit
# code 77) when a tool that it needs is not installed; scripts/setup
# installs them all.
#
# The display is one of 200 upwards, away from the numbers that desktops,
# xvfb-run and other tests take first; Xvfb itself takes the first free one
# of them atomically (a number in use makes it stop at once) and names it once
# it is ready (-displayfd). It does not reset when its last client leaves,
# so a program that only looks in cannot pull the screen away from openbox.
set -euo pipefail

for tool in Xvfb openbox xprop xwininfo wmctrl xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: '$tool' is not installed; window frames under a window manager were not checked" \
         "(scripts/setup installs Xvfb, openbox, x11-utils, wmctrl and xdotool)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb=
finish() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

mkfifo "$work/display"
display=
first=$((200 + $$ % 100))
for number in $(seq "$first" $((first + 99))); do
  Xvfb ":$number" -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  read -r -t 60 display <"$work/display" || true
  [ -z "$display" ] || break
  wait "$xvfb" 2>/dev/null || true
  xvfb=
done
if [ -z "$display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

DISPLAY=":$display" "$@"
