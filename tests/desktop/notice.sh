#!/bin/bash
# Verses as notifications (ShowAs=notification), on a real X server with openbox and a session
# bus that starts nothing by itself (no service folders):
# - with no notification server the due verse comes as the pop-up window;
# - with dunst running, the next one, an interval after that window closed, is a notification
#   with the reference as its summary and the text as its body; its ">" and "<" (chosen through
#   dunst's context menu) replace it with the next and the previous verse;
# - closed with dunstctl, the next verse comes an interval later, not before; its default action
#   (dunstctl action) brings that verse in the pop-up window.
# Usage: notice.sh TUMO OUTDIR
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: notice.sh TUMO OUTDIR}
MAIN="Tumo (Version 1.0)"
POPUP="Tumo"

start_x
start_wm

cat >"$DESK_TMP/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$XDG_RUNTIME_DIR/bus</listen>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
CONF
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
dbus-daemon --config-file="$DESK_TMP/bus.conf" --nofork --nopidfile >"$DESK_TMP/dbus.log" 2>&1 &
DESK_PIDS+=($!)
wait_until 10 "the session bus" bus_answers

dir=$(work_dir)
make_verse_file "$dir/verses.tum" 1
printf '[Tumo]\nFileName=%s\nLastVerse=0\n[Settings]\nShowAs=notification\nHoldWhileAway=0\n' "$dir/verses.tum" >"$dir/tumo.ini"
start_tumo "$TUMO" "$dir"
wait_window 20 "$MAIN"

# ---- no server: the window ----
wait_window 75 "$POPUP" popup
note "no notification server: the verse came as the window"
bus_has org.freedesktop.Notifications && fail "something started a notification server"
send_key "$popup" Escape
wait_window_gone 10 "$POPUP"

# ---- dunst: what it shows is logged by its script; the context menu's choice by its dmenu ----
shown="$DESK_TMP/shown.txt"
: >"$shown"
cat >"$DESK_TMP/shown.sh" <<SCRIPT
#!/bin/sh
printf '%s|%s\n' "\$2" "\$(printf '%s' "\$3" | tr '\n' '~')" >>"$shown"
SCRIPT
cat >"$DESK_TMP/pick.sh" <<SCRIPT
#!/bin/sh
grep -m1 -F "#\$(cat "$DESK_TMP/want") ("
SCRIPT
chmod +x "$DESK_TMP/shown.sh" "$DESK_TMP/pick.sh"
printf '[global]\ndmenu = %s\n[tumo]\nappname = Tumo\nscript = %s\n' "$DESK_TMP/pick.sh" "$DESK_TMP/shown.sh" >"$DESK_TMP/dunstrc"
dunst -config "$DESK_TMP/dunstrc" >"$DESK_TMP/dunst.log" 2>&1 &
DESK_PIDS+=($!)
wait_until 10 "dunst on the bus" bus_has org.freedesktop.Notifications

shown_count() { wc -l <"$shown"; }
last_shown() { tail -n 1 "$shown"; }
shown_at_least() { [ "$(shown_count)" -ge "$1" ]; }
displayed() { [ "$(dunstctl count displayed 2>/dev/null)" = "$1" ]; }

wait_until 75 "the next verse as a notification" shown_at_least 1
[ "$(last_shown)" = "Psalm 46:10|Be still, and know that I am God." ] || fail "notification shows '$(last_shown)'"
window_shown "$POPUP" && fail "a window came with the notification"
[ "$(ini_value "$dir/tumo.ini" LastVerse)" = "2" ] || fail "LastVerse is $(ini_value "$dir/tumo.ini" LastVerse), expected 2"
note "the verse came as a notification: $(last_shown)"

# ---- its steps ----
step() {
    local before
    before=$(shown_count)
    echo "$1" >"$DESK_TMP/want"
    dunstctl context
    wait_until 10 "the notification to show $2" shown_at_least $((before + 1))
    [ "$(last_shown | cut -d'|' -f1)" = "$2" ] || fail "after '$1' the notification shows '$(last_shown)', expected $2"
    displayed 1 || fail "after '$1' dunst shows $(dunstctl count displayed) notifications, expected 1"
    note "'$1': $2"
}
step '>' "Proverbs 15:1"
step '>' "Ecclesiastes 3:1"
step '<' "Proverbs 15:1"
window_shown "$POPUP" && fail "a step opened a window"
[ "$(ini_value "$dir/tumo.ini" LastVerse)" = "2" ] || fail "a step moved LastVerse"

# ---- closed: the next one an interval later ----
dunstctl close
closed=$SECONDS
wait_until 5 "dunst to close the notification" displayed 0
before=$(shown_count)
while [ $((SECONDS - closed)) -lt 50 ]; do
    [ "$(shown_count)" -gt "$before" ] && fail "the next verse came $((SECONDS - closed))s after the close"
    sleep 1
done
wait_until 30 "the verse an interval after the close" shown_at_least $((before + 1))
note "the next verse came $((SECONDS - closed))s after the close: $(last_shown)"
[ "$(last_shown | cut -d'|' -f1)" = "Proverbs 15:1" ] || fail "the next verse is '$(last_shown)'"

# ---- its default action: the pop-up window with that verse ----
dunstctl action 0
wait_window 10 "$POPUP" popup
wait_until 5 "dunst to take the notification away" displayed 0
note "the default action opened the pop-up"
send_key "$popup" Escape
wait_window_gone 10 "$POPUP"
note "notifications: all seen"
