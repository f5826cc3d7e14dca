#!/bin/bash
# A settings file that is a FIFO, with the real tumo on an X desktop: tumo does not wait on it
# but says it cannot read its settings and runs on its defaults; a second start in the folder
# brings the first forward and exits with 0; at the end the FIFO is still a FIFO.
# Usage: fifo.sh TUMO
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: fifo.sh TUMO}
MAIN="Tumo (Version 1.0)"

start_x
start_wm

dir="$DESK_TMP/fifo"
mkdir "$dir"
mkfifo "$dir/tumo.ini"
start_tumo "$TUMO" "$dir"
wait_window 20 "tumo" box
note "message box $box shown for the FIFO"
send_key "$box" Return
wait_window_gone 10 "tumo"
wait_window 20 "$MAIN" main
note "main window $main shown on the defaults"

# The claim is held by a Tumo that answers: a second start comes and goes.
(cd "$dir" && exec "$TUMO") >"$DESK_TMP/second.log" 2>&1 &
second=$!
DESK_PIDS+=("$second")
second_ended() { ! kill -0 "$second" 2>/dev/null; }
wait_until 20 "the second start to exit" second_ended
wait "$second"
rc=$?
[ "$rc" -eq 0 ] || fail "the second start exited with $rc, expected 0"
note "a second start exited with 0"

send_key "$(find_window "$MAIN")" Escape
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "Quit: tumo exited with $TUMO_RC, expected 0"
[ -p "$dir/tumo.ini" ] || fail "tumo.ini is no longer the FIFO it was"
note "Quit ended tumo with 0 and left the FIFO as it was"
