#!/bin/bash
# `tumo --tray` on a desktop without a tray (openbox alone): the main window begins minimised,
# as Hide leaves it there, and stays so until the user brings it back; the display runs.
# Usage: traystart.sh TUMO
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: traystart.sh TUMO}
MAIN="Tumo (Version 1.0)"

start_x
start_wm

dir=$(work_dir)
make_verse_file "$dir/verses.tum" 60
printf '[Tumo]\r\nFileName=%s\r\nLastVerse=0\r\n' "$dir/verses.tum" >"$dir/tumo.ini"
start_tumo "$TUMO" "$dir" --tray

# The main window, mapped or not, once the window manager has taken it in.
managed_main() {
    local w
    for w in $(xdotool search --class '^tumo$' 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$MAIN" ] && xprop -id "$w" WM_STATE 2>/dev/null |
            grep -q 'window state' && echo "$w"
    done
}
main_managed() { [ -n "$(managed_main)" ]; }
wait_until 20 "the main window to be managed" main_managed
main=$(managed_main | head -n 1)
# Long enough for anything the start still does (the tray's search, a late show) to happen.
sleep 5
window_iconic "$main" || fail "the main window is not minimised: $(xprop -id "$main" WM_STATE | tr '\n' ' ')"
window_shown "$MAIN" && fail "the main window is shown"
note "main window $main minimised"

# The taskbar's way back: the window manager maps it again, and it is a normal window.
xdotool windowactivate "$main" >/dev/null 2>&1 || wmctrl -i -a "$main"
wait_until 10 "the main window to come back" window_normal "$main"
note "main window shown again"
send_key "$main" Escape
wait_window 10 "Question" box
send_key "$box" Return
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "tumo exited with $TUMO_RC, expected 0"
