#!/bin/bash
# The Options window of the real tumo on an X server with two monitors (xrandr's LEFT and
# RIGHT), worked from the keyboard alone:
# - opened from the tray menu, it lists the monitors, and the one chosen with a letter is saved
#   as Screen=RIGHT;
# - a "From" time of "25:00" is refused with a message naming the day, the window staying open;
# - OK then saves the corrected time.
# Usage: options.sh TUMO
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: options.sh TUMO}
MAIN="Tumo (Version 1.0)"
OPTIONS="Tumo Options"

export DESK_SCREEN=2560x800x24
start_x
xrandr --setmonitor LEFT 1280/340x800/210+0+0 none >/dev/null
xrandr --setmonitor RIGHT 1280/340x800/210+1280+0 none >/dev/null
start_wm
start_tray

dir=$(work_dir)
make_verse_file "$dir/verses.tum" 60
printf '[Tumo]\nFileName=%s\nLastVerse=0\n' "$dir/verses.tum" >"$dir/tumo.ini"
start_tumo "$TUMO" "$dir"
wait_window 20 "$MAIN" main
wait_tray_icon

# Running: Show Tumo, Verse Setup, -, Show a Verse Now, Pause for 1 Hour, Pause Until Tomorrow, -, Options...
tray_choose 6 "Options..."
wait_window 10 "$OPTIONS" options

# The keyboard starts on Monday's check box; past the seven rows (check box, From, To) is the
# screen's list, where a letter chooses the entry it starts: "RIGHT (1280x800)".
keys "$options" $(printf 'Tab %.0s' $(seq 21)) R
# Back to Monday's From (Shift+Tab 20 times), a time that is not one, and Enter for OK.
keys "$options" $(printf 'shift+Tab %.0s' $(seq 20)) ctrl+a
typed "$options" "25:00"
keys "$options" Return
box() { find_window "$OPTIONS" | grep -vx "$options" | head -n 1; }
wait_until 10 "a message for the From time 25:00" test -n "$(box)"
note "25:00 refused with a message"
send_key "$(box)" Return
wait_until 5 "the message to close" test -z "$(box)"
window_shown "$OPTIONS" || fail "the Options window closed after a refused entry"
[ -z "$(ini_value "$dir/tumo.ini" Screen)" ] || fail "a refused entry saved Screen"

# The keyboard is back in Monday's From: the right time, and OK.
keys "$options" ctrl+a
typed "$options" "08:00"
keys "$options" Return
wait_window_gone 10 "$OPTIONS"
screen=$(ini_value "$dir/tumo.ini" Screen)
[ "$screen" = RIGHT ] || fail "Screen=$screen in tumo.ini, expected RIGHT"
monday=$(ini_value "$dir/tumo.ini" Monday)
[ "$monday" = 08:00-24:00 ] || fail "Monday=$monday in tumo.ini, expected 08:00-24:00"
note "saved: Screen=$screen, Monday=$monday"

tray_choose -1 "Quit Tumo"
wait_window 10 "Question" question
send_key "$question" Return
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "tumo exited with $TUMO_RC"
