#!/bin/bash
# One Tumo per settings folder, with the real tumo on an X desktop with a tray: a second start in
# the folder of a running Tumo brings its hidden main window back and exits with 0, leaving one
# Tumo; a start in another folder runs beside it; of two starts at the same moment in a new
# folder one runs; after the first is killed (SIGKILL, so it ends without cleaning up), the next
# start in its folder runs.
# Usage: onefolder.sh TUMO
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: onefolder.sh TUMO}
MAIN="Tumo (Version 1.0)"

start_x
start_wm
start_tray

# start_in DIR LOG: starts tumo in DIR, its output into LOG.log; its pid in STARTED.
start_in() {
    (cd "$1" && exec "$TUMO") >"$DESK_TMP/$2.log" 2>&1 &
    STARTED=$!
    DESK_PIDS+=("$STARTED")
}
running() { kill -0 "$1" 2>/dev/null; }
ended() { ! running "$1"; }
main_windows() { find_window "$MAIN" | wc -l; }
main_count_is() { [ "$(main_windows)" -eq "$1" ]; }

a="$DESK_TMP/a"
b="$DESK_TMP/b"
c="$DESK_TMP/c"
mkdir "$a" "$b" "$c"

start_in "$a" first
first=$STARTED
wait_window 20 "$MAIN" main
send_key "$main" Return  # Hide
wait_window_gone 10 "$MAIN"
note "the first tumo runs in a, its main window hidden"

# The same folder, named another way: a link to it.
ln -s "$a" "$DESK_TMP/a-link"
for where in "$a" "$DESK_TMP/a-link"; do
    start_in "$where" second
    second=$STARTED
    wait_until 20 "the second start in $where to exit" ended "$second"
    wait "$second"
    rc=$?
    [ "$rc" -eq 0 ] || fail "the second start in $where exited with $rc, expected 0"
    running "$first" || fail "the first tumo ended"
    wait_until 10 "the first tumo's main window to come back" window_shown "$MAIN"
    main_count_is 1 || fail "$(main_windows) main windows after a second start in $where, expected 1"
    note "a second start in $where exited with 0 and brought the first one's window back"
    send_key "$(find_window "$MAIN")" Return
    wait_window_gone 10 "$MAIN"
done

start_in "$b" other
other=$STARTED
wait_until 20 "tumo in b to show its main window" main_count_is 1
sleep 1
running "$other" || fail "tumo in another folder did not keep running"
running "$first" || fail "the first tumo ended when one started in another folder"
note "tumo in another folder runs beside the first"

start_in "$c" race1
race1=$STARTED
start_in "$c" race2
race2=$STARTED
one_ended() { ended "$race1" || ended "$race2"; }
wait_until 20 "one of two starts at once in c to exit" one_ended
if ended "$race1"; then loser=$race1 winner=$race2; else loser=$race2 winner=$race1; fi
wait "$loser"
rc=$?
[ "$rc" -eq 0 ] || fail "the second of two starts at once exited with $rc, expected 0"
wait_until 20 "the first of two starts at once to show its window" main_count_is 2
running "$winner" || fail "neither of two starts at once kept running"
note "of two starts at once in c, one runs and the other exited with 0"

kill -9 "$first"
wait_until 10 "the first tumo to die" ended "$first"
wait "$first" 2>/dev/null
start_in "$a" after
after=$STARTED
wait_until 20 "a tumo started after the kill to show its window" main_count_is 3
sleep 1
running "$after" || fail "the start after the kill did not keep running"
note "after a SIGKILL the next start in the folder runs"

for pid in "$after" "$other" "$winner"; do
    kill -TERM "$pid"
    wait_until 10 "tumo $pid to end on SIGTERM" ended "$pid"
    wait "$pid"
    rc=$?
    [ "$rc" -eq 0 ] || fail "tumo $pid exited with $rc on SIGTERM"
done
note "each ended with 0"

# Without a runtime folder of the user's own (XDG_RUNTIME_DIR unset, and the fallback Qt would
# use made by another user), the settings folder itself is locked: a second start there ends
# with 0 at once, saying why, and leaves the first running. Making a folder another user's
# needs root.
if [ "$(id -u)" -eq 0 ]; then
    d="$DESK_TMP/d"
    foreign="$DESK_TMP/foreign-tmp"
    mkdir "$d" "$foreign"
    mkdir -m 700 "$foreign/runtime-$(id -un)"
    chown nobody "$foreign/runtime-$(id -un)"
    start_without_runtime() {
        (cd "$d" && exec env -u XDG_RUNTIME_DIR TMPDIR="$foreign" "$TUMO") >"$DESK_TMP/$1.log" 2>&1 &
        STARTED=$!
        DESK_PIDS+=("$STARTED")
    }
    start_without_runtime lone
    lone=$STARTED
    wait_until 20 "tumo without a runtime folder to show its main window" main_count_is 1
    start_without_runtime lone2
    lone2=$STARTED
    wait_until 20 "the second start without a runtime folder to exit" ended "$lone2"
    wait "$lone2"
    rc=$?
    [ "$rc" -eq 0 ] || fail "the second start without a runtime folder exited with $rc, expected 0"
    grep -q "Tumo already runs in this folder" "$DESK_TMP/lone2.log" ||
        fail "the second start did not say why it ended: $(cat "$DESK_TMP/lone2.log")"
    running "$lone" || fail "the first tumo without a runtime folder ended"
    # One with a runtime folder is kept out as well.
    start_in "$d" withruntime
    withruntime=$STARTED
    wait_until 20 "a start with a runtime folder to exit" ended "$withruntime"
    wait "$withruntime"
    main_count_is 1 || fail "$(main_windows) main windows in d, expected 1"
    kill -TERM "$lone"
    wait_until 10 "tumo without a runtime folder to end" ended "$lone"
    note "without a runtime folder the folder's own lock keeps a second Tumo out"
fi
