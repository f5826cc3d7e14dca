#!/bin/bash
# The verse window of the real tumo as the window manager (openbox, trayer's tray) shows it:
# - brought back from the tray while a pop-up or a message box is up, a minimised main window is
#   restored;
# - the pop-up cannot be maximised, comes straight back when minimised (openbox offers that
#   whatever the window asks), and its frame is centred on the screen;
# - a timed pop-up that comes while another program's window is active shows above it without
#   taking the keyboard (the letters typed next reach the other program) and without raising
#   the main window over it;
#   so does a tick's message box;
# - Quit Tumo answered Yes ends tumo while a tick's message box is up.
# Usage: windows.sh TUMO
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: windows.sh TUMO}
MAIN="Tumo (Version 1.0)"
POPUP="Tumo"

start_x
start_wm
start_tray

dir=$(work_dir)
# On top, as tumo-verses makes files by default.
make_verse_file "$dir/verses.tum" 1 on-top
printf '[Tumo]\nFileName=%s\nLastVerse=0\n' "$dir/verses.tum" >"$dir/tumo.ini"
start_tumo "$TUMO" "$dir"
wait_window 20 "$MAIN" main
started=$SECONDS

wait_tray_icon

# ---- a minimised main window comes back while a pop-up is up ----
xdotool windowminimize "$main"
wait_until 10 "the main window to be minimised" window_iconic "$main"
tray_choose 3 "Show a Verse Now"
wait_window 10 "$POPUP" popup
tray_choose 1 "Show Tumo"
wait_until 10 "Show Tumo to restore the minimised main window" window_normal "$main"
note "Show Tumo restored the minimised main window while a pop-up was up"

# ---- no minimise or maximise on the pop-up; its frame is centred ----
actions=$(xprop -id "$popup" _NET_WM_ALLOWED_ACTIONS)
note "pop-up actions: ${actions#*= }"
echo "$actions" | grep -q '_NET_WM_ACTION_MAXIMIZE' && fail "the pop-up can be maximised"
# Openbox offers minimise whatever the window asks; minimised, the pop-up comes straight back.
xdotool windowminimize "$popup"
sleep 0.5
wait_until 5 "the minimised pop-up to come back" window_normal "$popup"
window_shown "$POPUP" || fail "the pop-up did not come back after being minimised"
note "a minimised pop-up comes straight back"
read -r left right top bottom < <(xprop -id "$popup" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
read -r x y w h < <(xwininfo -id "$popup" | awk -F: '/Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2}
    /Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}')
read -r sw sh < <(xdotool getdisplaygeometry)
dx=$(((x - left) + (w + left + right) / 2 - sw / 2))
dy=$(((y - top) + (h + top + bottom) / 2 - sh / 2))
note "pop-up frame ${left},${right},${top},${bottom} around ${x},${y} ${w}x${h}: its middle off the screen's by ${dx},${dy}"
[ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "the pop-up's frame is not centred on the screen"
send_key "$popup" Escape
wait_window_gone 10 "$POPUP"
window_normal "$main" || fail "the main window did not stay restored after the pop-up closed"

# ... and while a message box is up (the verse file gone for a moment).
xdotool windowminimize "$main"
wait_until 10 "the main window to be minimised again" window_iconic "$main"
mv "$dir/verses.tum" "$dir/verses.away"
tray_choose 3 "Show a Verse Now"
wait_until 10 "the message box \"Couldn't open\"" box_shown
tray_choose 1 "Show Tumo"
wait_until 10 "Show Tumo to restore the minimised main window under a message box" window_normal "$main"
send_key "$(message_box | head -n 1)" Return
wait_until 10 "the message box to close" box_gone
mv "$dir/verses.away" "$dir/verses.tum"
note "Show Tumo restored the minimised main window while a message box was up"

# ---- a timed pop-up leaves the keyboard with the program the user types in ----
start_other "$DESK_TMP/xev.out"
xdotool windowactivate --sync "$other"
wait_until 10 "the other program to be active" test "$(xdotool getactivewindow)" = "$other"
note "another program's window is active; waiting for the timed pop-up"
wait_window 75 "$POPUP" popup
sleep 1
[ "$(xdotool getactivewindow)" = "$other" ] ||
    fail "the timed pop-up took the keyboard: the active window is $(xdotool getactivewindow), not $other"
: >"$DESK_TMP/xev.out"
xdotool type --delay 50 'qz'
wait_until 5 "the letters to reach the other program" grep -q 'keysym 0x7a, z' "$DESK_TMP/xev.out"
grep -q 'keysym 0x71, q' "$DESK_TMP/xev.out" || fail "the other program lost a letter typed after the pop-up came"
window_shown "$POPUP" || fail "typing in the other program closed the pop-up"
# Stacking, bottom to top: the main window stays below the other program, the pop-up above it.
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
position() { local i=0 id; for id in $stacking; do [ "$((id))" = "$1" ] && echo $i; i=$((i + 1)); done; }
[ "$(position "$popup")" -gt "$(position "$other")" ] || fail "the pop-up is not above the other program: $stacking"
[ "$(position "$main")" -lt "$(position "$other")" ] || fail "the pop-up raised the main window over the other program"
note "the timed pop-up showed above the other program, which kept the keyboard and its letters"

# ---- so does a tick's message box ----
# The user clicks into the pop-up and closes it; the next tick finds the file gone.
xdotool mousemove --window "$popup" 20 20 click 1
send_key "$popup" Escape
wait_window_gone 10 "$POPUP"
mv "$dir/verses.tum" "$dir/verses.away"
xdotool windowactivate --sync "$other"
wait_until 10 "the other program to be active again" test "$(xdotool getactivewindow)" = "$other"
wait_until 75 "the tick's message box" box_shown
sleep 1
[ "$(xdotool getactivewindow)" = "$other" ] ||
    fail "the tick's message box took the keyboard: the active window is $(xdotool getactivewindow), not $other"
note "the tick's message box left the keyboard with the other program"

# ---- Quit Tumo answered Yes ends tumo while the box is up ----
tray_choose -1 "Quit Tumo"
wait_window 10 "Question" question
send_key "$question" Return
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "Quit Tumo with a message box up: tumo exited with $TUMO_RC, expected 0"
note "Quit Tumo answered Yes with a message box up: exit 0"
