#!/bin/bash
# The real tumo on Wayland (weston's headless backend, Qt's wayland platform), worked through
# its accessibility tree: it starts and shows its main window, pops up the verse of its
# remembered file of a 1-minute interval after that minute, and Quit answered Yes ends it with
# exit code 0 and its settings written; started again, SIGTERM ends it the same way.
# Usage: wayland.sh TUMO
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: wayland.sh TUMO}
MAIN="Tumo (Version 1.0)"
POPUP="Tumo"

start_weston
start_session_bus
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

dir=$(work_dir)
make_verse_file "$dir/verses.tum" 1
printf '[Tumo]\r\nFileName=%s\r\nLastVerse=0\r\n' "$dir/verses.tum" >"$dir/tumo.ini"
start_tumo "$TUMO" "$dir"
wait_until 20 "the main window \"$MAIN\" on the compositor" wl_shown "$MAIN"
started=$SECONDS
note "main window shown"
wait_until 10 "tumo on the accessibility bus" a11y_connect
tumo_in_tree() { a11y_find filler "$MAIN" >/dev/null; }
wait_until 20 "tumo's main window in the accessibility tree" tumo_in_tree

# The display started with the remembered file; its verse comes after a minute.
wait_until 90 "the pop-up \"$POPUP\" on the compositor" wl_shown "$POPUP"
waited=$((SECONDS - started))
[ "$waited" -ge 50 ] || fail "the pop-up came after ${waited}s, expected about a minute"
note "pop-up shown after about ${waited}s"
popup_has_verse() { a11y_window_texts "$POPUP" | grep -qxF "Ecclesiastes 3:1"; }
wait_until 10 "the pop-up to show \"Ecclesiastes 3:1\"" popup_has_verse
a11y_press Close
wait_until 10 "the pop-up to close" wl_gone "$POPUP"

a11y_press Quit
wait_until 10 "the question \"Question\"" wl_shown "Question"
a11y_press Yes
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "Quit answered Yes: tumo exited with $TUMO_RC, expected 0"
expect_saved "$dir" 1 "after one verse shown and Quit"
note "Quit answered Yes: exit 0, FileName kept, LastVerse=1"

# Started again, it runs at once; what SIGTERM writes is seen in a file that lost the counter.
start_tumo "$TUMO" "$dir"
wait_until 20 "the main window \"$MAIN\" on the compositor again" wl_shown "$MAIN"
printf '[Tumo]\r\nFileName=%s\r\n' "$dir/verses.tum" >"$dir/tumo.ini"
kill -TERM "$TUMO_PID"
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "SIGTERM: tumo exited with $TUMO_RC, expected 0"
expect_saved "$dir" 1 "after SIGTERM"
note "SIGTERM: exit 0, LastVerse=1 written"
