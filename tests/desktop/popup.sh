#!/bin/bash
# The timed pop-up of the real tumo: with a remembered verse file whose interval is 1 minute,
# the pop-up "Tumo" comes within the minute, centred on the screen, and the next one comes a
# full minute after the first is closed. A pop-up over the main window in use takes the keyboard,
# so that Esc pressed where the user is closes it; one that comes while another program has the
# keyboard leaves it there. The counter is written as each verse shows. Quit while
# running asks first; the counter saved is the number of verses shown. A screenshot of the first pop-up is left in OUTDIR.
# Usage: popup.sh TUMO OUTDIR
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: popup.sh TUMO OUTDIR}
OUTDIR=${2:?usage: popup.sh TUMO OUTDIR}
MAIN="Tumo (Version 1.0)"
POPUP="Tumo"

start_x
start_wm

dir=$(work_dir)
make_verse_file "$dir/verses.tum" 1
printf '[Tumo]\r\nFileName=%s\r\nLastVerse=0\r\n' "$dir/verses.tum" >"$dir/tumo.ini"
start_tumo "$TUMO" "$dir"
wait_window 20 "$MAIN" main
started=$SECONDS
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || fail "the main window could not be activated"
note "main window shown and active; waiting for the first pop-up"

# centred WINDOW: the window's middle lies within a few pixels of the screen's (the frame's
# title bar moves the client area down by its height).
centred() {
    local x y w h sw sh
    read -r x y w h < <(xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2}
        /Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}')
    read -r sw sh < <(xdotool getdisplaygeometry)
    local dx=$((x + w / 2 - sw / 2)) dy=$((y + h / 2 - sh / 2))
    note "pop-up at ${x},${y} size ${w}x${h} on ${sw}x${sh}: middle off the screen's by ${dx},${dy}"
    [ "${dx#-}" -le 8 ] && [ "${dy#-}" -le 25 ]
}

wait_window 75 "$POPUP" popup
note "first pop-up after $((SECONDS - started))s"
if command -v import >/dev/null; then
    sleep 0.5  # let it paint
    import -window root "$OUTDIR/popup.png" && note "screenshot: $OUTDIR/popup.png"
else
    note "import (ImageMagick) not installed: no screenshot"
fi

centred "$popup" || fail "the pop-up is not centred on the screen"
[ "$(ini_value "$dir/tumo.ini" LastVerse)" = "1" ] ||
    fail "LastVerse while the first pop-up is up is '$(ini_value "$dir/tumo.ini" LastVerse)', expected 1"
active=$(xdotool getactivewindow 2>/dev/null)
[ "$active" = "$popup" ] || fail "over the main window the pop-up did not take the keyboard: $active is active"
# Esc as the user presses it: to whatever has the keyboard.
xdotool key --clearmodifiers Escape
wait_window_gone 10 "$POPUP"
closed=$SECONDS
note "the pop-up over the main window had the keyboard, and Esc closed it"
start_other
xdotool windowactivate --sync "$other" >/dev/null 2>&1 || fail "the other program's window could not be activated"
kill -0 "$TUMO_PID" 2>/dev/null || fail "tumo ended when the pop-up closed"

wait_window 75 "$POPUP" popup
gap=$((SECONDS - closed))
note "second pop-up ${gap}s after the first was closed"
[ "$gap" -ge 55 ] || fail "the second pop-up came ${gap}s after the first closed, expected about 60"
sleep 0.5
active=$(xdotool getactivewindow 2>/dev/null)
[ "$active" = "$other" ] || fail "the pop-up took the keyboard from the other program: $active is active, not $other"
send_key "$popup" Return
wait_window_gone 10 "$POPUP"

# Quit while running asks; Yes ends tumo and saves the counter: two verses shown from 0.
send_key "$main" Escape
wait_window 10 "Question" question
send_key "$question" Return
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "Quit answered Yes: tumo exited with $TUMO_RC, expected 0"
[ "$(ini_value "$dir/tumo.ini" LastVerse)" = "2" ] ||
    fail "LastVerse after two pop-ups is '$(ini_value "$dir/tumo.ini" LastVerse)', expected 2"
note "Quit answered Yes: exit 0, LastVerse=2"
