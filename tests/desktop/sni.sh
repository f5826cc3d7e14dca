#!/bin/bash
# The real tumo with a StatusNotifierItem host (lxqt-panel's status notifier) under openbox:
# the item registers with the panel's watcher and shows its icon in the panel; a left click
# brings the hidden main window back; the right-click menu, drawn by the panel from the menu the
# item exports, has the entries of each state, stops and starts the display (the tip's second
# line telling when the next verse comes), unchecks Hold While Busy, shows a verse now and quits
# after the question, saving the file and the counter.
# Usage: sni.sh TUMO
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: sni.sh TUMO}
MAIN="Tumo (Version 1.0)"
POPUP="Tumo"
RUNNING="Show Tumo|Verse Setup|-|Show a Verse Now|Pause for 1 Hour|Pause Until Tomorrow|-|Options...|Hold While Busy [x]|Hold While Away [x]|Start at Login [ ]|-|Stop Tumo|Quit Tumo"
STOPPED="Show Tumo|Verse Setup|-|Options...|Hold While Busy [x]|Hold While Away [x]|Start at Login [ ]|-|Start Tumo|Quit Tumo"

start_x
start_wm
start_session_bus
start_sni_panel

panel=$(panel_window)
settled_shot "$panel" "$DESK_TMP/panel-empty.png"

dir=$(work_dir)
# A long interval: only the menu shows verses here.
make_verse_file "$dir/verses.tum" 60
printf '[Tumo]\r\nFileName=%s\r\nLastVerse=0\r\n' "$dir/verses.tum" >"$dir/tumo.ini"
start_tumo "$TUMO" "$dir"
wait_window 20 "$MAIN" main
wait_until 20 "tumo's item in the watcher's RegisteredStatusNotifierItems" sni_registered
note "item registered: $(sni_items)"

# The icon: what changed in the panel once the item came.
icon_box=""
icon_painted() {
    settled_shot "$panel" "$DESK_TMP/panel-icon.png"
    icon_box=$(changed_box "$DESK_TMP/panel-empty.png" "$DESK_TMP/panel-icon.png")
    [ -n "$icon_box" ]
}
wait_until 10 "the icon to show in the panel" icon_painted
read -r bx by bw bh <<<"$icon_box"
eval "$(xdotool getwindowgeometry --shell "$panel")"
icon_x=$((X + bx + bw / 2))
icon_y=$((Y + by + bh / 2))
note "icon at $icon_x,$icon_y (${bw}x${bh} in the panel)"

# menu_is STATE ENTRIES: the exported menu has ENTRIES.
menu_is() {
    local got
    got=$(sni_menu)
    [ "$got" = "$2" ] || fail "menu while $1: '$got', expected '$2'"
}

# choose STEPS WHAT STATE ENTRIES: opens the menu, checks its entries and takes the item STEPS
# down, or -STEPS up from the bottom (see menu_keys).
choose() {
    # lxqt-panel now and then lets a right-click go by, or closes the menu it has just opened,
    # while it takes in a menu that has just changed; a user clicks again, and so does the
    # check, three times at most. A menu counts as open once it stays open for a moment.
    local try
    for try in 1 2 3; do
        xdotool mousemove "$icon_x" "$icon_y" click 3
        if poll 5 panel_menu_open; then
            sleep 0.5
            panel_menu_open && break
        fi
        note "the tray menu did not open (for $2) on right-click $try"
    done
    panel_menu_open || fail "the tray menu did not open (for $2) after three right-clicks"
    menu_is "$3" "$4"
    xdotool mousemove 0 0
    xdotool key --delay 50 $(menu_keys "$1") Return
    wait_until 10 "the tray menu to close (after $2)" panel_menu_closed
    note "menu: chose $2"
}

# Hide, then a left click on the icon restores the main window.
send_key "$main" Return
wait_window_gone 10 "$MAIN"
xdotool mousemove "$icon_x" "$icon_y" click 1
wait_window 10 "$MAIN"
note "left click on the icon restored the hidden main window"

# The remembered file started the display.
choose -2 "Stop Tumo" running "$RUNNING"
tip_stopped() { sni_property ToolTip | grep -q '"Tumo Stopped"'; }
wait_until 10 "the tip \"Tumo Stopped\"" tip_stopped
choose -2 "Start Tumo" stopped "$STOPPED"
tip_running() { sni_property ToolTip | grep -qE '"Tumo Started" "Next verse at [0-9]{2}:[0-9]{2}"'; }
wait_until 10 "the tip \"Tumo Started\" with the time of the next verse" tip_running
# A check entry of the exported menu, unchecked by its choice and kept in tumo.ini.
choose 7 "Hold While Busy" running "$RUNNING"
wait_until 5 "HoldWhileBusy=0 in tumo.ini" test "$(ini_value "$dir/tumo.ini" HoldWhileBusy)" = 0
RUNNING=${RUNNING/Hold While Busy \[x\]/Hold While Busy [ ]}
choose 3 "Show a Verse Now" running "$RUNNING"
wait_window 10 "$POPUP" popup
note "pop-up shown"
send_key "$popup" Escape
wait_window_gone 10 "$POPUP"

choose -1 "Quit Tumo" running "$RUNNING"
wait_window 10 "Question" question
send_key "$question" Return
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "Quit Tumo answered Yes: tumo exited with $TUMO_RC, expected 0"
expect_saved "$dir" 1 "after one verse shown and Quit"
wait_until 10 "the item to leave the watcher" sni_unregistered
note "Quit Tumo answered Yes: exit 0, FileName kept, LastVerse=1, item gone"
