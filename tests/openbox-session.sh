#!/usr/bin/env bash
# Runs a test program on a screen of its own (Xvfb, 1024 x 768) where it can
# start the openbox window manager. Reports the test as skipped (exit code
# 77) when a tool that it needs is not installed; scripts/setup installs
# them all.
set -euo pipefail

for tool in xvfb-run Xvfb openbox xprop xwininfo wmctrl xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: '$tool' is not installed; window frames under a window manager were not checked" \
         "(scripts/setup installs Xvfb, openbox, x11-utils, wmctrl and xdotool)"
    exit 77
  fi
done

exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
