#!/usr/bin/env bash
# Runs a test program on an X screen of its own (Xvfb, 1024 x 768) where it
# can start the openbox window manager. Reports the test as skipped (exit
# code 77) when a tool that it needs is not installed; scripts/setup
# installs them all.
#
# Xvfb picks a free display itself and names it once it is ready
# (-displayfd), so that tests started at the same time never share a screen.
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
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
display=
read -r -t 60 display <"$work/display" || true
if [ -z "$display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

DISPLAY=":$display" "$@"
