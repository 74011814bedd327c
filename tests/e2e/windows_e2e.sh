#!/usr/bin/env bash
# Starts the Windows program from its zip under Wine, as a player would, on
# the current desktop (DISPLAY, with a window manager; scripts/win64/desktop).
# A test of the Windows build (ctest -R e2e_windows):
#
#   windows_e2e.sh ZIP SCREENSHOTS MAINLAYOUT JETINFO MAPORDER ONTOPMENU RUNNER...
#
# The zip is unpacked into a folder whose path has Chinese characters and
# blanks, and the program is started from another working folder, with no
# search path to the build's DLLs. It checks that the main window shows and
# config.mvd is written at once, with the main window's place (field 10)
# that the close writes again (but for the window manager's own nudge);
# that the map list is in the system's order (as MAPORDER gives it under
# the same Wine) and choosing a map shows it and reads its scale from
# info.mvd; that the exam
# window opens; that with another Wine program (notepad) holding the focus
# the chat window's key (Ctrl+Shift+F7) brings the chat window forward with
# the focus in its combo box (initials typed, Down and Enter put an action's
# code on the clipboard, read with xclip) and the key again gives the focus
# back; that the system-menu item 总在最前 of the main window, chosen
# through WM_SYSCOMMAND, makes it topmost (WS_EX_TOPMOST; its check mark too
# where the system hands out another program's menu, which Wine 8.0 does
# not) and is written to marshveil.ini; and that closing the main window
# ends the program and rewrites config.mvd (one line, CR LF) with the scale
# of the map chosen last. Then the same program folder, with a Jet 4.0
# info.mvd as players have it in place of the SQLCipher store, under another
# Chinese path: the main window starts topmost, its menu item checked, as
# marshveil.ini says; choosing a map (with the arrow key in the open
# drop-down this time) takes its scale from the Jet file. Screenshots of the
# desktop go to SCREENSHOTS.
#
# MAINLAYOUT, JETINFO, MAPORDER and ONTOPMENU are the build's helpers
# (tests/e2e, tests/maporder.cpp), run through RUNNER (the build's Wine
# runner): where the main window's controls stand, a Jet info.mvd writer,
# the map list a map folder gives in the system's order, and the system
# menu's item read and chosen (openbox draws the title bar of Wine's
# windows, so the menu cannot be opened by hand).
#
# The clicks go where the window's own figures put its controls. Windows
# programs find controls through UI Automation instead, but under Wine 8.0
# that reaches no further than the top-level window: Qt answers for it
# (its name reads back), but asking for its first child element never
# returns.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$repo/scripts/win64/common.sh"
(($# >= 7)) || { echo "usage: windows_e2e.sh ZIP SCREENSHOTS MAINLAYOUT JETINFO MAPORDER ONTOPMENU RUNNER..." >&2; exit 2; }
zip=$(realpath "$1")
shots=$2
mainlayout=$3
jetinfo=$4
maporder=$5
ontopmenu=$6
shift 6
runner=("$@")
mkdir -p "$shots"

fail() {
  echo "e2e: $*" >&2
  [ -f "${log:-}" ] && { echo "--- program output:" >&2; tail -n 40 "$log" >&2; }
  exit 1
}

# Waits until COMMAND succeeds, for at most SECONDS.
wait_for() {
  local what=$1 seconds=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || fail "no $what after $seconds s"
    sleep 0.2
  done
}

visible_window() {
  xdotool search --onlyvisible --name "$1" | head -n 1 | grep .
}

shot() {
  import -window root "$shots/$1.png"
  echo "screenshot: $shots/$1.png"
}

[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run it on a desktop of its own (scripts/win64/desktop)"

work=$(mktemp -d)
program_pid=""
other_pid=""
cleanup() {
  for pid in "$program_pid" "$other_pid"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

top="$work/马什维尔 试用 (Windows)"
mkdir -p "$top"
unzip -q "$zip" -d "$top"
folder=$(find "$top" -mindepth 1 -maxdepth 1 -type d | head -n 1)
config="$folder/config.mvd"
log="$work/program.log"

# The map list in the order this Windows gives it (its own sorting, under
# the Chinese locale the program is started in below): its first and last
# map, and the scale of the last (a row of data/mapemendation.csv, or 25
# for a map without one; not the 12.4 of a first start).
win64_wine_prefix
map_files=()
for file in "$folder"/map/*; do
  map_files+=("$(basename "$file")")
done
mapfile -t map_order < <(MARSHVEIL_WINE_LOCALE=zh_CN.UTF-8 "${runner[@]}" "$maporder" "${map_files[@]}" |
  tr -d '\r')
((${#map_order[@]} >= 2)) || fail "maporder gave no list of maps: ${map_order[*]}"
echo "map list: ${map_order[*]}"
first_map=${map_order[0]}
last_map=${map_order[-1]}
scale_of() {
  local scale
  scale=$(sed -n "s/^$1,//p" "$repo/data/mapemendation.csv" | tr -d '\r')
  echo "${scale:-25}"
}
last_scale=$(scale_of "$last_map")
# A GIF picture's width and height in pixels, from its header.
picture_size() {
  od -An -tu2 -j6 -N4 "$folder/map/$1.gif" | awk '{ print $1 "x" $2 }'
}

# Where the main window's controls stand, in pixels of its client area
# (the Wine desktop is at 96 dpi): "NAME X Y" a line.
layout=$("${runner[@]}" "$mainlayout" | tr -d '\r')
echo "main window layout:" $layout
click() {
  local x y
  read -r x y < <(awk -v name="$1" '$1 == name { print $2, $3 }' <<<"$layout")
  [ -n "$x" ] || fail "no $1 in the main window's layout"
  xdotool windowactivate --sync "$main"
  xdotool mousemove --window "$main" "$x" "$y" click 1
}

# Starts the program in FOLDER as a player would, from another working
# folder, with no search path to the build's DLLs; waits for the main
# window and the map viewer of a first start.
start_program() {
  local folder=$1
  log="$work/program-$((++started)).log"
  (
    cd /
    unset WINEPATH
    export LC_ALL=zh_CN.UTF-8 WINEQT_FORCE_STDERR_LOGGING=1
    exec wine "$folder/marshveil.exe"
  ) >"$log" 2>&1 &
  program_pid=$!
  wait_for "main window" 120 visible_window '^Marshveil  Ver'
  main=$(visible_window '^Marshveil  Ver')
  wait_for "config.mvd at first start" 30 test -s "$folder/config.mvd"
  wait_for "map viewer" 30 visible_window '^地图查看器$'
  viewer=$(visible_window '^地图查看器$')
  first_line=$(tr -d '\r\n' <"$folder/config.mvd")
  echo "main window $(xdotool getwindowname "$main"); first start wrote: $first_line"
  # Where the program put the main window's inside (Wine hands it to the
  # window manager as the program's location) and where it stands. Wine's
  # windows know nothing of the border openbox draws around them, and
  # openbox keeps a window that places itself on the screen with that
  # border: flush with the right edge, it stands a border's width further
  # left than put.
  asked_x=$(xprop -id "$main" WM_NORMAL_HINTS |
    sed -n 's/.*program specified location: \(-\?[0-9]*\), .*/\1/p')
  stood_x=$(main_x)
  [ -n "$asked_x" ] && [ -n "$stood_x" ] ||
    fail "no place of the main window: asked '$asked_x', stands at '$stood_x'"
  echo "main window put at x $asked_x, stands at x $stood_x"
}
main_x() { xwininfo -id "$main" | sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p'; }
started=0

# The map list takes the first map with the arrow key (nothing is chosen
# before): with "closed", once its drop-down is closed again; with "open",
# in the open drop-down, which Enter then closes. The viewer takes the
# map's size at the key.
choose_first_map() {
  local before
  before=$(xdotool getwindowgeometry "$viewer" | sed -n 's/.*Geometry: //p')
  click CmoMapList
  resized() { [ "$(xdotool getwindowgeometry "$viewer" | sed -n 's/.*Geometry: //p')" != "$before" ]; }
  if [ "$1" = open ]; then
    xdotool key --delay 200 Down
    wait_for "map shown in the viewer while the map list is open" 30 resized
    xdotool key Return
  else
    xdotool key --delay 200 Escape Down
    wait_for "map shown in the viewer" 30 resized
  fi
  sleep 0.5 # let the picture paint before the screenshot
}

# Closing the main window ends the program and rewrites config.mvd, which
# is then one line ending in CR LF, of 15 fields: they are left in `fields`.
close_program() {
  local config=$1
  [ "$(main_x)" = "$stood_x" ] || fail "the main window moved from x $stood_x to $(main_x)"
  wmctrl -i -c "$(printf '0x%08x' "$main")"
  local deadline=$((SECONDS + 60))
  while kill -0 "$program_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the program did not end within 60 s of closing its main window"
    sleep 0.2
  done
  wait "$program_pid" || true
  program_pid=""
  [ "$(tail -c 2 "$config" | od -An -c | tr -d ' ')" = '\r\n' ] ||
    fail "config.mvd does not end with CR LF: $(od -c "$config" | tail -n 3)"
  [ "$(wc -l <"$config")" -eq 1 ] || fail "config.mvd is not one line: $(cat -A "$config")"
  IFS=, read -r -a fields <<<"$(tr -d '\r\n' <"$config")"
  [ "${#fields[@]}" -eq 15 ] || fail "config.mvd has ${#fields[@]} fields: ${fields[*]}"
  echo "at close: $(tr -d '\r\n' <"$config")"
  # Each run starts as a first run and never moves the main window: the
  # first start already wrote its place flush with the right edge by its
  # outer width, frame and all, as the close does, but for what the window
  # manager moved it by (15 twips a pixel on this 96-dpi desktop).
  local first_left nudged
  first_left=$(cut -d, -f10 <<<"$first_line")
  nudged=$((first_left - (asked_x - stood_x) * 15))
  [ "${fields[9]}" = "$nudged" ] ||
    fail "the first start wrote the main window's Left as $first_left, the close as ${fields[9]}" \
      "(the window manager moved the window by $((asked_x - stood_x)) pixels)"
}

start_program "$folder"
shot main-window
choose_first_map closed
shot viewer-with-first-map
# Docked at the bottom right (a first start's corner) by the size Windows
# gave it (at most about the screen's): it reaches the screen's right edge.
screen_width=$(xdotool getdisplaygeometry | cut -d' ' -f1)
read -r vx vw < <(xdotool getwindowgeometry "$viewer" |
  sed -n 's/.*Position: \(-\?[0-9]*\),.*/\1/p; s/.*Geometry: \([0-9]*\)x.*/\1/p' | paste -sd' ')
right=$((vx + vw))
((right > screen_width - 16 && right <= screen_width + 16)) ||
  fail "the viewer with $first_map ends at x $right, not at the screen's right edge ($screen_width)"
echo "viewer with $first_map ($(picture_size "$first_map")): ${vw} px wide, from x $vx to $right"
# Down the list to its last map, one key a map; the scale in config.mvd at
# the close tells that it was chosen. The sample maps differ in size: when
# the last is narrower than the screen, the viewer changes size for it (a
# wider one may leave it at the screen's size, as the first may have).
first_geometry=$(xdotool getwindowgeometry "$viewer" | sed -n 's/.*Geometry: //p')
downs=()
for ((i = 1; i < ${#map_order[@]}; i++)); do
  downs+=(Down)
done
xdotool key --delay 300 "${downs[@]}"
resized_again() {
  [ "$(xdotool getwindowgeometry "$viewer" | sed -n 's/.*Geometry: //p')" != "$first_geometry" ]
}
last_width=$(picture_size "$last_map" | cut -dx -f1)
if ((last_width < screen_width)); then
  wait_for "$last_map shown in the viewer" 30 resized_again
fi
sleep 0.5
shot viewer-with-map

# The exam button 科考.
click 'CmdSubProgram(2)'
wait_for "exam window" 30 visible_window '^科举考试答题器$'
sleep 0.5
shot exam-window

# The chat window's key, pressed while another Wine program of the same
# prefix holds the focus (Wine sees a key of the whole desktop only then):
# the chat window comes forward, loaded, with the focus in its combo box, so
# that initials typed, Down and Enter put an action's code on the
# clipboard; the key again gives the focus back (under Wine the chat window
# makes way, minimized), and once more brings the open window forward.
(
  cd /
  unset WINEPATH
  exec wine notepad
) >"$work/notepad.log" 2>&1 &
other_pid=$!
wait_for "another Wine program's window" 60 xdotool search --onlyvisible --class notepad
other=$(xdotool search --onlyvisible --class notepad | head -n 1)
active_is() { [ "$(xdotool getactivewindow)" = "$1" ]; }
xdotool windowactivate --sync "$other"
wait_for "notepad active" 10 active_is "$other"
xclip -selection clipboard -i /dev/null
xdotool key ctrl+shift+F7
wait_for "chat window by its key" 30 visible_window '^聊天窗口常用动作$'
chat=$(visible_window '^聊天窗口常用动作$')
wait_for "chat window active after its key" 10 active_is "$chat"
xdotool type --delay 100 hs
xdotool key --delay 200 Down Return
clipboard_code() { xclip -o -selection clipboard 2>/dev/null | grep -q .; }
wait_for "a code on the clipboard" 10 clipboard_code
code=$(xclip -o -selection clipboard)
cut -d, -f2 "$repo/data/chat.csv" | grep -qxF -- "$code" ||
  fail "the clipboard holds '$code', no action's code"
echo "chat window by its key: $code on the clipboard"
shot chat-by-key
xdotool key ctrl+shift+F7
wait_for "the focus back to notepad" 10 active_is "$other"
xdotool key ctrl+shift+F7
wait_for "the open chat window active after its key" 10 active_is "$chat"
xdotool key ctrl+shift+F7
wait_for "the focus back to notepad once more" 10 active_is "$other"
xdotool key ctrl+shift+F7
wait_for "the chat window active after its key once more" 10 active_is "$chat"
echo "chat window's key: forward, back, forward, back, forward"
# The exam window, open on the screen behind notepad: its key brings it
# forward and gives the focus back.
exam=$(visible_window '^科举考试答题器$')
xdotool windowactivate --sync "$other"
wait_for "notepad active again" 10 active_is "$other"
xdotool key ctrl+shift+F8
wait_for "the open exam window active after its key" 10 active_is "$exam"
shot exam-by-key
xdotool key ctrl+shift+F8
wait_for "the focus back to notepad from the exam window" 10 active_is "$other"
echo "exam window's key: forward, back"
kill "$other_pid" 2>/dev/null || true
wait "$other_pid" 2>/dev/null || true
other_pid=""

# The chat button 聊天: the open window comes forward.
click 'CmdSubProgram(1)'
wait_for "chat window" 30 visible_window '^聊天窗口常用动作$'
sleep 0.5
shot chat-window

# The main window's system-menu item 总在最前: chosen, the window is topmost
# and marshveil.ini says so at once; the next start finds it so (below).
# Wine 8.0 hands no program another program's system menu: there the
# item's check mark is read by tst_desktop_windows, from within.
main_title='Marshveil  Ver：1.2.2'
menu_state() { "${runner[@]}" "$ontopmenu" state "$main_title" | tr -d '\r'; }
expect_menu() {
  local item=$1 place=$2 when=$3 seen
  seen=$(menu_state)
  [ "${seen#* }" = "$place" ] || fail "the main window $when: $seen, not $place"
  case ${seen%% *} in
    "$item" | menu-unreadable) ;;
    *) fail "the menu item $when: $seen, not $item" ;;
  esac
  echo "the main window $when: $seen"
}
expect_menu item-unchecked not-topmost "at first"
"${runner[@]}" "$ontopmenu" choose "$main_title"
expect_menu item-checked topmost "once the item is chosen"
tr -d '\r' <"$folder/marshveil.ini" | grep -qx 'FrmMain=true' ||
  fail "marshveil.ini after the menu item: $(cat "$folder/marshveil.ini")"
echo "main window topmost by its menu item; marshveil.ini: $(tr -d '\r' <"$folder/marshveil.ini" | tr '\n' ' ')"

close_program "$config"
[ "${fields[8]}" = "\"$last_scale\"" ] ||
  fail "scale in config.mvd is ${fields[8]}, not \"$last_scale\" of $last_map (last in the list)"
echo "last map chosen: $last_map, scale $last_scale"
[ "${fields[1]}" = 1 ] || fail "the exam window is not marked open in config.mvd: ${fields[*]}"

# The same program with a player's Jet 4.0 info.mvd, under another Chinese
# path: the first map's scale in it differs from the store's, and choosing
# the map takes the Jet file's.
first_scale=$(scale_of "$first_map")
jet_scale=45.5
[ "$jet_scale" != "$first_scale" ] || fail "the Jet file's scale of $first_map is the store's"
jet_folder="$work/玩家的资料 (Jet 4.0)/马什维尔"
mkdir -p "$(dirname "$jet_folder")"
cp -r "$folder" "$jet_folder"
rm -f "$jet_folder/config.mvd"
"${runner[@]}" "$jetinfo" "$work/jet-info.mvd" "$first_map=$jet_scale" "$last_map=$last_scale" ||
  fail "jetinfo could not write the Jet info.mvd"
[ "$(head -c 19 "$work/jet-info.mvd" | tail -c 15)" = "Standard Jet DB" ] ||
  fail "jetinfo wrote no Jet 4.0 file"
cp "$work/jet-info.mvd" "$jet_folder/info.mvd"
start_program "$jet_folder"
expect_menu item-checked topmost "after a restart"
choose_first_map open
shot jet-viewer-with-map
close_program "$jet_folder/config.mvd"
[ "${fields[8]}" = "\"$jet_scale\"" ] ||
  fail "scale in config.mvd with the Jet info.mvd is ${fields[8]}, not \"$jet_scale\" of $first_map in it"
echo "e2e: passed"
