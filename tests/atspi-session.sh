#!/usr/bin/env bash
# Runs a command where assistive technology can see the program: a session
# bus of its own with the accessibility bus (AT-SPI) switched on, and an X
# screen with the openbox window manager (openbox-session.sh). Qt programs
# started by the command run on that screen and join the accessibility bus.
# Reports the test as skipped (exit code 77) when a tool it needs is not
# installed; scripts/setup installs them all.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
for tool in dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: '$tool' is not installed; nothing was checked through the accessibility bus" \
         "(scripts/setup installs dbus, dbus-x11 and at-spi2-core)"
    exit 77
  fi
done

if [ -z "${MARSHVEIL_IN_ATSPI_SESSION:-}" ]; then
  export MARSHVEIL_IN_ATSPI_SESSION=1
  # A runtime folder of its own: the accessibility bus puts its socket
  # there, which would otherwise be shared with any other such session.
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  status=0
  XDG_RUNTIME_DIR="$runtime" dbus-run-session -- "$0" "$@" || status=$?
  rm -rf "$runtime"
  exit "$status"
fi

# Switch the accessibility bus on, as a screen reader's start does: Qt then
# makes its programs accessible from their start.
for _ in $(seq 50); do
  if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
       org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
       variant:boolean:true >/dev/null 2>&1; then
    break
  fi
  sleep 0.1
done
export QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
exec "$here/openbox-session.sh" "$@"
