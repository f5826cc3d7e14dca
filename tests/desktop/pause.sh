#!/bin/bash
# The pause and Start at Login through the real tray menu (trayer, Qt's own menu):
# - Pause for 1 Hour writes PausedUntil an hour ahead, and Start Tumo takes it away again;
# - Start at Login writes the autostart entry that runs the launcher with --tray, and taking it
#   again removes the entry;
# - a pause kept in tumo.ini outlives a restart: tumo started with --tray stays in the tray,
#   shows no verse until the pause has ended, and the first one an interval after that.
# Usage: pause.sh TUMO OUTDIR
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: pause.sh TUMO OUTDIR}
MAIN="Tumo (Version 1.0)"
POPUP="Tumo"

start_x
start_wm
start_tray

dir=$(work_dir)
make_verse_file "$dir/verses.tum" 1
printf '[Tumo]\nFileName=%s\nLastVerse=0\n' "$dir/verses.tum" >"$dir/tumo.ini"
start_tumo "$TUMO" "$dir"
wait_window 20 "$MAIN"
wait_tray_icon

# ---- Pause for 1 Hour, and Start Tumo ----
# Running: Show Tumo, Verse Setup, -, Show a Verse Now, Pause for 1 Hour, ...
before=$(date +%s)
tray_choose 4 "Pause for 1 Hour"
paused_until() { ini_value "$dir/tumo.ini" PausedUntil; }
wait_until 5 "PausedUntil in tumo.ini" test -n "$(paused_until)"
until=$(date -d "$(paused_until)" +%s) || fail "PausedUntil is not a date and time: '$(paused_until)'"
[ $((until - before)) -ge 3600 ] && [ $((until - before)) -le 3605 ] ||
    fail "PausedUntil '$(paused_until)' is not an hour ahead of $(date -d "@$before" '+%F %T')"
note "paused until $(paused_until)"
tray_choose -2 "Start Tumo"
wait_until 5 "Start Tumo to end the pause" test -z "$(paused_until)"
note "Start Tumo ended the pause"

# ---- Start at Login, on and off ----
entry="$XDG_CONFIG_HOME/autostart/org.tumo.Tumo.desktop"
tray_choose -3 "Start at Login"
wait_until 5 "the autostart entry" test -f "$entry"
grep -qx 'Exec=.*/tumo-desktop --tray' "$entry" || fail "the autostart entry runs something else: $(grep Exec "$entry")"
grep -qx 'X-GNOME-Autostart-enabled=true' "$entry" || fail "the autostart entry is not enabled for GNOME"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "the autostart entry is not a valid desktop entry"
fi
tray_choose -3 "Start at Login"
wait_until 5 "the autostart entry to go" test ! -e "$entry"
note "Start at Login wrote the autostart entry and took it away"

tray_choose -1 "Quit Tumo"
wait_window 10 "Question" question
send_key "$question" Return
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "Quit answered Yes: tumo exited with $TUMO_RC, expected 0"

# ---- a pause over a restart, started in the tray ----
printf '[Tumo]\nFileName=%s\nLastVerse=0\n[Settings]\nPausedUntil=%s\n' "$dir/verses.tum" \
    "$(date -d '+20 seconds' '+%F %T')" >"$dir/tumo.ini"
start_tumo "$TUMO" "$dir" --tray
started=$SECONDS
wait_tray_icon
sleep 1
window_shown "$MAIN" && fail "tumo --tray showed its main window"
note "tumo --tray started in the tray"
while [ $((SECONDS - started)) -lt 72 ]; do
    window_shown "$POPUP" && fail "a verse came $((SECONDS - started))s after the start, while paused or within an interval of its end"
    sleep 1
done
wait_window 20 "$POPUP" popup
note "the first verse came $((SECONDS - started))s after the start, a pause of 20s and an interval after it"
[ -z "$(paused_until)" ] || fail "the pause's end left PausedUntil in tumo.ini"
send_key "$popup" Escape
wait_window_gone 10 "$POPUP"
tray_choose 1 "Show Tumo"
wait_window 10 "$MAIN"
note "Show Tumo brought the main window"
