#!/bin/bash
# The end of the session for the real tumo: SIGTERM, SIGINT and SIGHUP end it as Quit answered
# Yes does, without a question, even while a question or a message box is up: exit code 0, no
# window left, the settings written (the check overwrites tumo.ini while tumo runs, so that only
# tumo's own write at the end puts the values back).
# Usage: ending.sh TUMO
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: ending.sh TUMO}
MAIN="Tumo (Version 1.0)"

start_x
start_wm

# end_with SIGNAL WHAT FILE: FILE is the verse file remembered; WHAT is what is up when the signal
# comes: "question" (Quit's question while running) or "box" (the message box of a missing file).
end_with() {
    local signal=$1 what=$2 file=$3 dir
    dir="$DESK_TMP/$signal"
    mkdir -p "$dir"
    printf '[Tumo]\nFileName=%s\nLastVerse=5\n' "$file" >"$dir/tumo.ini"
    start_tumo "$TUMO" "$dir"
    if [ "$what" = box ]; then
        wait_window 20 "tumo"
    else
        wait_window 20 "$MAIN" main
        send_key "$main" Escape
        wait_window 10 "Question"
    fi
    printf '[Tumo]\nFileName=overwritten\n' >"$dir/tumo.ini"
    kill -s "$signal" "$TUMO_PID"
    wait_tumo_exit 10
    [ "$TUMO_RC" -eq 0 ] || fail "SIG$signal with the $what up: tumo exited with $TUMO_RC, expected 0"
    [ -z "$(tumo_windows)" ] || fail "SIG$signal: tumo's windows are still shown"
    [ "$(ini_value "$dir/tumo.ini" FileName)" = "$file" ] ||
        fail "SIG$signal: FileName is '$(ini_value "$dir/tumo.ini" FileName)', expected '$file'"
    [ "$(ini_value "$dir/tumo.ini" LastVerse)" = "5" ] ||
        fail "SIG$signal: LastVerse is '$(ini_value "$dir/tumo.ini" LastVerse)', expected 5"
    note "SIG$signal with the $what up: exit 0, settings written"
}

verses="$DESK_TMP/verses.tum"
make_verse_file "$verses" 60
end_with TERM question "$verses"
end_with INT question "$verses"
end_with HUP box "$DESK_TMP/missing.tum"
