#!/bin/bash
# The real tumo in an XEmbed tray (trayer) under openbox: its icon docks in the tray; a left
# click brings the hidden main window back; the right-click menu, worked with the keyboard,
# stops and starts the display, shows a verse now (an entry of the running display's menu
# only), opens while a message box is up, and quits after the question, saving the file and
# the counter.
# Usage: tray.sh TUMO
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: tray.sh TUMO}
MAIN="Tumo (Version 1.0)"
POPUP="Tumo"

start_x
start_wm
start_tray

dir=$(work_dir)
# A long interval: only the menu shows verses here.
make_verse_file "$dir/verses.tum" 60
printf '[Tumo]\r\nFileName=%s\r\nLastVerse=0\r\n' "$dir/verses.tum" >"$dir/tumo.ini"
start_tumo "$TUMO" "$dir"
wait_window 20 "$MAIN" main

wait_tray_icon

# Hide, then a left click on the icon restores the main window.
send_key "$main" Return
wait_window_gone 10 "$MAIN"
xdotool mousemove --window "$icon" 8 8 click 1
wait_window 10 "$MAIN"
note "left click on the icon restored the hidden main window"

# Running (the remembered file started itself): Stop Tumo and Quit Tumo are the last two.
tray_choose -2 "Stop Tumo"
tray_choose -2 "Start Tumo"
tray_choose 3 "Show a Verse Now"
wait_window 10 "$POPUP" popup
note "pop-up shown"
send_key "$popup" Escape
wait_window_gone 10 "$POPUP"

# A message box is modal to its window only: the tray icon still answers while it is up.
mv "$dir/verses.tum" "$dir/verses.away"
tray_choose 3 "Show a Verse Now"
wait_until 10 "the message box \"Couldn't open\"" box_shown
box=$(message_box | head -n 1)
sleep 0.6
xdotool mousemove --window "$icon" 8 8 click 3
wait_until 10 "the tray menu to open while a message box is up" menu_open
xdotool mousemove 0 0
xdotool key Escape
wait_until 10 "the tray menu to close" menu_closed
send_key "$box" Return
wait_until 10 "the message box to close" box_gone
mv "$dir/verses.away" "$dir/verses.tum"
note "the tray menu opened while a message box was up"

tray_choose -1 "Quit Tumo"
wait_window 10 "Question" question
send_key "$question" Return
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "Quit Tumo answered Yes: tumo exited with $TUMO_RC, expected 0"
[ "$(ini_value "$dir/tumo.ini" FileName)" = "$dir/verses.tum" ] ||
    fail "FileName after Quit is '$(ini_value "$dir/tumo.ini" FileName)', expected '$dir/verses.tum'"
[ "$(ini_value "$dir/tumo.ini" LastVerse)" = "1" ] ||
    fail "LastVerse after one verse shown is '$(ini_value "$dir/tumo.ini" LastVerse)', expected 1"
note "Quit Tumo answered Yes: exit 0, FileName kept, LastVerse=1"
