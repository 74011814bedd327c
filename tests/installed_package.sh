#!/usr/bin/env bash
# The packages as a player gets them. cpack makes both from this build; the
# archive must hold the portable folder alone. The Debian package is
# unpacked into a scratch root (dpkg -x), and the program is started
# there through its /usr/bin link under Xvfb with openbox. The test chooses
# the first map with the keyboard and closes the main window; config.mvd,
# written beside the linked-to program, then holds that map's scale from
# info.mvd. So the program found its folder through the link, read its
# database and map folder, and showed its main window.
#
#   installed_package.sh BUILD_DIR MAP_EMENDATION_CSV
#
# Every wait is bounded; nothing sleeps.
set -euo pipefail
self=$(readlink -f "$0")

if [ "${1:-}" = "--session" ]; then
  # Runs inside Xvfb, started by openbox once it manages the screen.
  shift
  work=$1
  root=$work/root
  fail() { echo "$*" >"$work/result"; openbox --exit; exit 1; }
  "$root/usr/bin/marshveil" >"$work/program.log" 2>&1 &
  program=$!
  main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Marshveil  Ver') ||
    fail "the main window did not appear"
  main=${main%%$'\n'*}
  # The desktop entry names the windows' class (WM_CLASS = "instance", "class").
  class=$(xprop -id "$main" WM_CLASS)
  grep -qx "StartupWMClass=$(sed -n 's/.*, "\([^"]*\)"$/\1/p' <<<"$class")" \
    "$root"/usr/share/applications/*.desktop || fail "WM_CLASS $class is not the desktop entry's"
  timeout 30 xdotool windowactivate --sync "$main" || fail "the main window was not activated"
  # Focus starts in the first coordinate box; two tabs reach the map list,
  # whose first map the down arrow chooses. Then close the main window.
  xdotool key --clearmodifiers Tab Tab Down alt+F4
  timeout 30 tail --pid="$program" -f /dev/null -s 0.1 || fail "the program did not end"
  echo ok >"$work/result"
  openbox --exit
  exit 0
fi

build=$(cd "$1" && pwd)
emendations=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G "TGZ;DEB" -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }

# The archive holds the portable folder and nothing else.
archives=("$work"/out/*.tar.gz)
top=$(basename "${archives[0]}" .tar.gz)
unexpected=$(tar tzf "${archives[0]}" |
  grep -vxE "$top/(marshveil|info\.mvd|map/|map/[^/]+\.gif)" || true)
[ -z "$unexpected" ] || { echo "unexpected in the archive: $unexpected"; exit 1; }
[ "$(tar tzf "${archives[0]}" | grep -cxE "$top/(marshveil|info\.mvd)")" = 2 ] ||
  { echo "the archive lacks the program or info.mvd"; exit 1; }

debs=("$work"/out/*.deb)
dpkg -x "${debs[0]}" "$work/root"

# SQLCipher is linked in: the package needs no SQLCipher of the system's.
depends=$(dpkg-deb -f "${debs[0]}" Depends)
if grep -qi sqlcipher <<<"$depends"; then
  echo "the package depends on a system SQLCipher: $depends"
  exit 1
fi

# The installed layout: the program folder and its link.
folder=$work/root/usr/lib/marshveil
[ "$(readlink -f "$work/root/usr/bin/marshveil")" = "$folder/marshveil" ] ||
  { echo "usr/bin/marshveil does not lead to the program folder"; exit 1; }
[ -f "$folder/info.mvd" ] && compgen -G "$folder/map/*.gif" >/dev/null ||
  { echo "info.mvd or the maps are missing"; exit 1; }
[ ! -e "$folder/config.mvd" ] || { echo "config.mvd is packaged"; exit 1; }

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
unset XDG_DATA_DIRS
# Displays from 150 up, clear of the other X tests that ctest runs beside it.
timeout 120 xvfb-run -a -n 150 -s "-screen 0 1024x768x24" \
  openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml \
  --startup "bash $self --session $work" >"$work/session.log" 2>&1 || true
result=$(cat "$work/result" 2>/dev/null || echo "the session did not run")
if [ "$result" != ok ]; then
  echo "$result"
  cat "$work/session.log" "$work/program.log" 2>/dev/null
  exit 1
fi

# The chosen map's scale, read from info.mvd: a value of the data (not the
# first-run 12.4, not the 25 of a map without a row).
[ -f "$folder/config.mvd" ] || { echo "no config.mvd beside the program"; exit 1; }
scale=$(cut -d, -f9 "$folder/config.mvd" | tr -d '"')
expected=$(tail -n +2 "$emendations" | cut -d, -f2 | tr -d '\r' | grep -vx '12.4' || true)
if ! grep -qx -- "$scale" <<<"$expected"; then
  echo "config.mvd holds the scale '$scale', not one of the database's"
  cat "$folder/config.mvd"
  exit 1
fi
[ ! -e "$XDG_CONFIG_HOME/Marshveil" ] || { echo "settings went to the per-user folder"; exit 1; }
echo "started from the package, chose a map of scale $scale, closed"
