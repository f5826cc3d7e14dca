#!/bin/bash
# Verses as GNOME notifications, on a real GNOME Shell 43 run headless under Wayland (a private
# system bus, no X) with Tumo on Wayland. The shell's notifications are read, stepped, clicked
# and closed through the shell itself: a small extension of the check's own turns on the shell's
# unsafe mode, so that org.gnome.Shell.Eval answers; what it reads is the shell's message tray.
# - the due verse is a notification with the reference as its title, the text as its body, and
#   "<" and ">", which replace it with the previous and the next verse;
# - dismissed, the next verse comes an interval later, not before;
# - clicked, it goes and the same verse comes in the pop-up window.
# Usage: notice-gnome.sh TUMO OUTDIR
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: notice-gnome.sh TUMO OUTDIR}
command -v gnome-shell >/dev/null && command -v gjs >/dev/null || { echo "SKIP: gnome-shell or gjs is not installed"; exit 77; }

own_session_dirs
unset DISPLAY
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland GSETTINGS_BACKEND=keyfile
ext="$HOME/.local/share/gnome-shell/extensions/tumo-check@tumo.org"
mkdir -p "$ext"
echo '{"uuid": "tumo-check@tumo.org", "name": "Tumo check", "description": "Opens the shell to the check", "shell-version": ["43"]}' >"$ext/metadata.json"
printf 'function init() {}\nfunction enable() { global.context.unsafe_mode = true; }\nfunction disable() {}\n' >"$ext/extension.js"

export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$DESK_TMP/sysbus"
dbus-daemon --session --address="$DBUS_SYSTEM_BUS_ADDRESS" --nofork --nopidfile >"$DESK_TMP/sysbus.log" 2>&1 &
DESK_PIDS+=($!)
start_session_bus
gsettings set org.gnome.shell enabled-extensions "['tumo-check@tumo.org']"

export WAYLAND_DISPLAY="tumo-notice-gnome-$$"
gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x1024 --wayland-display "$WAYLAND_DISPLAY" \
    >"$DESK_TMP/shell.log" 2>&1 &
DESK_PIDS+=($!)
wait_until 60 "GNOME Shell on the bus" bus_has org.gnome.Mutter.IdleMonitor
dbus-update-activation-environment WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_RUNTIME_DIR HOME XDG_CONFIG_HOME \
    DBUS_SYSTEM_BUS_ADDRESS XDG_SESSION_TYPE GSETTINGS_BACKEND

# shell JS: what the shell's Eval returns (its JSON text), or fails.
shell() {
    local out
    out=$(gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell -m org.gnome.Shell.Eval "$1" 2>/dev/null) || return 1
    case $out in "(true, "*) ;; *) return 1 ;; esac
    # The answer is a GVariant string holding the JSON of the value.
    python3 -c 'import ast, json, sys
v = json.loads(ast.literal_eval(sys.argv[1][len("(true, "):-1]) or "null")
print(v if isinstance(v, str) else json.dumps(v))' "$out"
}
unsafe() { [ "$(shell 'global.context.unsafe_mode')" = true ]; }
wait_until 30 "the shell's unsafe mode (the check's extension)" unsafe

# The shell's notification service, as a GNOME session starts it.
busctl --user call org.gnome.Shell.Notifications /org/gnome/Shell/Notifications org.freedesktop.DBus.Peer Ping \
    >/dev/null 2>&1
wait_until 20 "GNOME's notification server" bus_has org.freedesktop.Notifications

tray='imports.ui.main.messageTray.getSources().filter(s => s.title.toLowerCase() == "tumo").flatMap(s => s.notifications)'
# Tumo's notifications: "title|body|action,action" a line each, the body's line breaks as "~".
# (No backslash goes to the shell: gdbus would take it for an escape.)
notes() {
    shell "JSON.stringify($tray.map(n => [n.title, n.bannerBodyText, n.actions.map(a => a.label).join(',')]))" |
        python3 -c 'import json, sys
for t, b, a in json.loads(sys.stdin.read()):
    print("|".join([t, b.replace(chr(10), "~"), a]))'
}
count() { [ "$(shell "$tray.length")" = "$1" ]; }
title_is() { [ "$(notes | cut -d'|' -f1)" = "$1" ]; }
act() { shell "$tray[0].actions.find(a => a.label == '$1').callback(); 'ok'" >/dev/null || fail "no action '$1'"; }
window_titled() { shell 'global.get_window_actors().map(a => a.meta_window.get_title()).join("|")' | tr '|' '\n' | grep -qxF "$1"; }

dir=$(work_dir)
make_verse_file "$dir/verses.tum" 1
printf '[Tumo]\nFileName=%s\nLastVerse=0\n[Settings]\nShowAs=notification\nHoldWhileAway=0\n' "$dir/verses.tum" >"$dir/tumo.ini"
QT_QPA_PLATFORM=wayland start_tumo "$TUMO" "$dir"
wait_until 20 "Tumo's main window" window_titled "Tumo (Version 1.0)"

wait_until 75 "the verse as a GNOME notification" count 1
[ "$(notes)" = "Ecclesiastes 3:1|To every thing there is a season,~and a time to every purpose~under the heaven.|<,>" ] ||
    fail "the notification is '$(notes)'"
note "the verse came as a GNOME notification: $(notes)"
window_titled Tumo && fail "a pop-up came with the notification"

act '>'
wait_until 10 "'>' to show the next verse" title_is "Psalm 46:10"
count 1 || fail "'>' made a second notification"
act '<'
wait_until 10 "'<' to show the verse before" title_is "Ecclesiastes 3:1"
count 1 || fail "'<' made a second notification"
note "'>' and '<' stepped the notification in place"

shell "$tray[0].destroy(imports.ui.messageTray.NotificationDestroyedReason.DISMISSED); 'ok'" >/dev/null
closed=$SECONDS
wait_until 5 "the notification to go" count 0
while [ $((SECONDS - closed)) -lt 50 ]; do
    count 0 || fail "the next verse came $((SECONDS - closed))s after the notification was dismissed"
    sleep 1
done
wait_until 30 "the next verse an interval after the dismissal" count 1
title_is "Psalm 46:10" || fail "the next verse is '$(notes)'"
note "the next verse came $((SECONDS - closed))s after the dismissal"

shell "$tray[0].activate(); 'ok'" >/dev/null
wait_until 10 "the pop-up after the click" window_titled Tumo
wait_until 5 "the clicked notification to go" count 0
note "clicking it brought the pop-up"
