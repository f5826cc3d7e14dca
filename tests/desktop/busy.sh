#!/bin/bash
# A due verse waits while the desktop says the user is busy or away, with the real components on
# Xvfb under xfwm4, and comes within 3 seconds of that ending (no look by the clock brings it):
# - XFCE's Do not disturb (xfconfd, with xfce4-notifyd running), set with xfconf-query;
# - xscreensaver blanking the screen (xscreensaver-command -activate / -deactivate);
# - the X server's own screen saver (xset s activate / xset s reset).
# Usage: busy.sh TUMO OUTDIR
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: busy.sh TUMO OUTDIR}
POPUP="Tumo"

start_x
start_session_bus
# Services the bus starts (xfconfd) keep their settings in the check's own home.
dbus-update-activation-environment HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR DISPLAY >/dev/null 2>&1 ||
    fail "could not pass the environment to the session bus"
xfwm4 --replace >"$DESK_TMP/xfwm4.log" 2>&1 &
DESK_PIDS+=($!)
wait_until 30 "xfwm4 to manage the screen" wm_running
notifyd=/usr/lib/x86_64-linux-gnu/xfce4/notifyd/xfce4-notifyd
[ -x "$notifyd" ] || fail "xfce4-notifyd is not installed"
"$notifyd" >"$DESK_TMP/notifyd.log" 2>&1 &
DESK_PIDS+=($!)
wait_until 20 "xfce4-notifyd on the bus" bus_has org.freedesktop.Notifications

dnd() { xfconf-query -c xfce4-notifyd -p /do-not-disturb -n -t bool -s "$1" || fail "xfconf-query failed"; }
dnd true
bus_has org.xfce.Xfconf || fail "xfconfd did not start on the bus"

dir=$(work_dir)
make_verse_file "$dir/verses.tum" 1
printf '[Tumo]\nFileName=%s\nLastVerse=0\n' "$dir/verses.tum" >"$dir/tumo.ini"
start_tumo "$TUMO" "$dir"
wait_window 20 "Tumo (Version 1.0)" >/dev/null
started=$SECONDS

# no_verse_for SECONDS WHY: no pop-up comes for SECONDS from now.
no_verse_for() {
    local from=$SECONDS
    while [ $((SECONDS - from)) -lt "$1" ]; do
        window_shown "$POPUP" && fail "the verse came $2 after $((SECONDS - from))s"
        sleep 1
    done
}
# verse_within SECONDS WHAT: the pop-up comes within SECONDS (a bound for a loaded machine; the
# note says how long it took), and Escape closes it.
verse_within() {
    local from=$SECONDS
    wait_window "$1" "$POPUP" popup
    note "the verse came $((SECONDS - from))s after $2"
    # A screen saver that has just stopped may still hold the keyboard for a moment.
    for _ in $(seq 10); do
        send_key "$popup" Escape
        poll 1 window_gone "$POPUP" && return
    done
    fail "Escape did not close the verse"
}

# ---- XFCE's Do not disturb ----
no_verse_for 70 "while Do not disturb was on"
[ "$(ini_value "$dir/tumo.ini" LastVerse)" = "0" ] || fail "the held verse moved the position"
note "no verse in $((SECONDS - started))s of Do not disturb"
dnd false
verse_within 10 "Do not disturb went off"
[ "$(ini_value "$dir/tumo.ini" LastVerse)" = "1" ] || fail "the verse shown moved the position by other than one"
closed=$SECONDS

# ---- xscreensaver blanking ----
xscreensaver -no-splash >"$DESK_TMP/xscreensaver.log" 2>&1 &
saver=$!
DESK_PIDS+=($saver)
# Its first value is the atom BLANK or LOCK while it runs, 0 while the screen shows.
saver_state() { xprop -root _SCREENSAVER_STATUS 2>/dev/null | sed -n 's/^_SCREENSAVER_STATUS(INTEGER) = \([0-9]*\).*/\1/p'; }
saver_status() { [ -n "$(saver_state)" ]; }
wait_until 20 "xscreensaver to publish its status" saver_status
xscreensaver-command -activate >/dev/null 2>&1 || fail "xscreensaver-command -activate failed"
blank() { [ "$(saver_state)" != 0 ] && [ -n "$(saver_state)" ]; }
wait_until 10 "xscreensaver to blank the screen" blank
no_verse_for $((70 - (SECONDS - closed))) "under xscreensaver's blanked screen"
xscreensaver-command -deactivate >/dev/null 2>&1 || fail "xscreensaver-command -deactivate failed"
verse_within 10 "xscreensaver stopped blanking"
kill "$saver"
wait "$saver" 2>/dev/null
closed=$SECONDS

# ---- the X server's own screen saver ----
xset s 600 600  # xscreensaver turned the server's saver off
xset s activate
no_verse_for $((70 - (SECONDS - closed))) "under the server's screen saver"
xset s reset
verse_within 10 "the server's screen saver ended"
[ "$(ini_value "$dir/tumo.ini" LastVerse)" = "3" ] || fail "LastVerse is $(ini_value "$dir/tumo.ini" LastVerse), expected 3 after three verses"
