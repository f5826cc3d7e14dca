#!/bin/bash
# A due verse waits while the user is busy or away, on a real X server with openbox:
# - another program's window made full screen through the window manager holds the verse that
#   falls due, and the pop-up comes within 5 seconds of the window leaving full screen;
# - with AwayMinutes=1, a minute without keyboard or mouse input holds the next verse (the X
#   server's own idle time), and a key brings it within 5 seconds.
# Usage: hold.sh TUMO OUTDIR
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: hold.sh TUMO OUTDIR}
MAIN="Tumo (Version 1.0)"
POPUP="Tumo"

start_x
start_wm

dir=$(work_dir)
make_verse_file "$dir/verses.tum" 1
printf '[Tumo]\nFileName=%s\nLastVerse=0\n[Settings]\nAwayMinutes=1\n' "$dir/verses.tum" >"$dir/tumo.ini"
start_tumo "$TUMO" "$dir"
wait_window 20 "$MAIN"
started=$SECONDS

start_other
xdotool windowactivate --sync "$other"
full_screen() { xprop -id "$other" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
wmctrl -i -r "$other" -b add,fullscreen
wait_until 10 "the window manager to make the other program full screen" full_screen
[ "$(xdotool getactivewindow)" = "$other" ] || fail "the full-screen window is not the active one"
note "another program is full screen and active"

# ---- full screen holds the verse; its end brings it ----
# The pointer moves now and then, so that the user is not away meanwhile.
while [ $((SECONDS - started)) -lt 70 ]; do
    window_shown "$POPUP" && fail "the verse came over a full-screen window after $((SECONDS - started))s"
    xdotool mousemove $((100 + SECONDS % 50)) 100
    sleep 2
done
[ "$(ini_value "$dir/tumo.ini" LastVerse)" = "0" ] || fail "the held verse moved the position"
note "no verse over the full-screen window in $((SECONDS - started))s"
wmctrl -i -r "$other" -b remove,fullscreen
left=$SECONDS
wait_window 5 "$POPUP" popup
note "the verse came $((SECONDS - left))s after the window left full screen"
[ "$(ini_value "$dir/tumo.ini" LastVerse)" = "1" ] || fail "the verse shown moved the position by other than one"
send_key "$popup" Escape
wait_window_gone 10 "$POPUP"
closed=$SECONDS

# ---- a minute without input holds the next; a key brings it ----
# No input from here: the next verse falls due a minute after the close. The other window goes
# full screen once more, so that the verse is held whatever the exact idle time at that moment,
# and leaves it 10 seconds later, when the user has been away for more than a minute.
xdotool windowactivate --sync "$other"
wmctrl -i -r "$other" -b add,fullscreen
wait_until 10 "the other program to be full screen again" full_screen
while [ $((SECONDS - closed)) -lt 70 ]; do
    window_shown "$POPUP" && fail "the next verse came over the full-screen window"
    sleep 1
done
wmctrl -i -r "$other" -b remove,fullscreen
not_full_screen() { ! full_screen; }
wait_until 10 "the other program to leave full screen" not_full_screen
for _ in $(seq 10); do
    window_shown "$POPUP" && fail "the verse came while nobody had touched keyboard or mouse for a minute"
    sleep 1
done
note "no verse while the user was away for $((SECONDS - closed))s"
xdotool key shift
back=$SECONDS
wait_window 5 "$POPUP" popup
note "the verse came $((SECONDS - back))s after a key"
[ "$(ini_value "$dir/tumo.ini" LastVerse)" = "2" ] || fail "LastVerse is $(ini_value "$dir/tumo.ini" LastVerse), expected 2"
send_key "$popup" Escape
wait_window_gone 10 "$POPUP"
