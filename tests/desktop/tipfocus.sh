#!/bin/bash
# The real tumo's tray tip changing under xfwm4 with XFCE's panel as the status-notifier host:
# while the main window is open and another program's window fills the screen, the verse that
# falls due waits (the tip says so) and the keyboard stays with that program all the while: a
# change of the tip, which has the item's menu filled again, brings no Tumo window forward.
# Usage: tipfocus.sh TUMO
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: tipfocus.sh TUMO}
MAIN="Tumo (Version 1.0)"

start_x
start_session_bus
# xfconfd, which the bus starts, keeps its settings in the check's own home.
busctl --user call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus UpdateActivationEnvironment \
    'a{ss}' 3 HOME "$HOME" XDG_CONFIG_HOME "$XDG_CONFIG_HOME" DISPLAY "$DISPLAY" ||
    fail "the bus took no activation environment"
xfwm4 --replace >"$DESK_TMP/xfwm4.log" 2>&1 &
DESK_PIDS+=($!)
wait_until 30 "xfwm4 to manage the screen" wm_running

# One panel with nothing but the tray, whose status notifier host is the watcher.
conf=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml
mkdir -p "$conf"
cat >"$conf/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=8;x=512;y=752"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
xfce4-panel >"$DESK_TMP/xfce4-panel.log" 2>&1 &
DESK_PIDS+=($!)
wait_until 30 "xfce4-panel's watcher on the session bus" watcher_up

dir=$(work_dir)
make_verse_file "$dir/verses.tum" 1
printf '[Tumo]\r\nFileName=%s\r\nLastVerse=0\r\n' "$dir/verses.tum" >"$dir/tumo.ini"
start_tumo "$TUMO" "$dir"
wait_window 20 "$MAIN" main
wait_until 20 "tumo's item in the watcher's RegisteredStatusNotifierItems" sni_registered
note "main window $main shown, item registered: $(sni_items)"

# Another program's window over the whole screen, with the keyboard.
start_other
wmctrl -i -r "$other" -b add,fullscreen || fail "wmctrl could not make the window full screen"
xdotool windowactivate --sync "$other" >/dev/null 2>&1 || fail "the other program's window could not be activated"
active_is_other() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$other" ]; }
wait_until 10 "the other program to be active" active_is_other

# Through the tick a minute after the start and the tip's change to the wait, and a few seconds
# more, the other program stays active.
tip_waits() { sni_property ToolTip | grep -q 'Waiting: full screen'; }
deadline=$((SECONDS + 80))
waited=""
while [ "$SECONDS" -lt "$deadline" ]; do
    active=$(xdotool getactivewindow 2>/dev/null)
    [ "$active" = "$other" ] ||
        fail "the keyboard went to $active ($(xdotool getwindowname "$active" 2>/dev/null)); tip: $(sni_property ToolTip)"
    if [ -z "$waited" ] && tip_waits; then
        waited=$SECONDS
        deadline=$((SECONDS + 5))
        note "the tip says the verse waits: $(sni_property ToolTip)"
    fi
    sleep 0.2
done
[ -n "$waited" ] || fail "the tip never said the verse waits for the full-screen window: $(sni_property ToolTip)"
window_shown "Tumo" && fail "a pop-up came over the full-screen window"
note "the other program kept the keyboard through the tick and the tip's change"
