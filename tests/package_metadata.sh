#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo as desktops and software
# centres read them: any remark of desktop-file-validate, and any issue
# appstreamcli finds above its pedantic hints, fails.
#
#   package_metadata.sh DESKTOP_FILE METAINFO_FILE
set -euo pipefail

remarks=$(desktop-file-validate "$1" 2>&1) || true
if [ -n "$remarks" ]; then
  echo "$remarks"
  exit 1
fi
echo "desktop-file-validate: $(basename "$1") passes"
appstreamcli validate --no-net --strict --pedantic "$2"
