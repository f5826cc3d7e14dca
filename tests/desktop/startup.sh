#!/bin/bash
# Start-up and Quit of the real tumo on an X desktop: a first run in an empty folder leaves no
# settings file; a remembered verse file that is missing gives its message once, and Quit
# writes the remembered name and a negative counter back as they were.
# Usage: startup.sh TUMO
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: startup.sh TUMO}
MAIN="Tumo (Version 1.0)"

start_x
start_wm

# First run: no tumo.ini before, none after.
dir="$DESK_TMP/empty"
mkdir "$dir"
start_tumo "$TUMO" "$dir"
wait_window 20 "$MAIN" main
note "main window $main shown"
send_key "$main" Escape
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "Esc: tumo exited with $TUMO_RC, expected 0"
[ ! -e "$dir/tumo.ini" ] || fail "Esc in an empty folder created tumo.ini"
[ -z "$(ls -A "$dir")" ] || fail "the empty folder is no longer empty: $(ls -A "$dir")"
note "first run: Esc ended tumo with 0 and no tumo.ini"

# A remembered file that does not exist, and a negative counter.
dir="$DESK_TMP/remembered"
mkdir "$dir"
missing="$dir/gone away.tum"
printf '[Other]\r\nKeep=this line\r\n[Tumo]\r\nFileName=%s\r\nLastVerse=-3\r\n' "$missing" >"$dir/tumo.ini"
start_tumo "$TUMO" "$dir"
wait_window 20 "tumo" box
note "message box $box shown for the missing file"
send_key "$box" Return
wait_window_gone 10 "tumo"
wait_window 20 "$MAIN" main
window_shown "tumo" && fail "the message box came back"
send_key "$main" Escape
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "Quit: tumo exited with $TUMO_RC, expected 0"
[ "$(ini_value "$dir/tumo.ini" FileName)" = "$missing" ] ||
    fail "FileName after Quit is '$(ini_value "$dir/tumo.ini" FileName)', expected '$missing'"
[ "$(ini_value "$dir/tumo.ini" LastVerse)" = "-3" ] ||
    fail "LastVerse after Quit is '$(ini_value "$dir/tumo.ini" LastVerse)', expected -3"
[ "$(ini_value "$dir/tumo.ini" Keep)" = "this line" ] || fail "Quit lost the other section's line"
note "remembered missing file: message dismissed, Quit kept FileName and LastVerse=-3"
