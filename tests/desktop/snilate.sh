#!/bin/bash
# A StatusNotifierItem host that comes after tumo, as a panel does at login: the item is in the
# watcher's RegisteredStatusNotifierItems within 5 seconds of the watcher appearing, Hide then
# hides the main window (there is a tray now), the exported menu has the entries of the stopped
# display, the item registers again when the panel restarts, its activation brings the window
# back, a host's ContextMenu call (for hosts that show no exported menu) opens tumo's own, and
# menu calls of the wrong signature get an error.
# Usage: snilate.sh TUMO
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: snilate.sh TUMO}
MAIN="Tumo (Version 1.0)"
STOPPED="Show Tumo|Verse Setup|-|Options...|Hold While Busy [x]|Hold While Away [x]|Start at Login [ ]|-|Start Tumo|Quit Tumo"

start_x
start_wm
start_session_bus

dir=$(work_dir)
start_tumo "$TUMO" "$dir"
# The main window shows once the icon has been made.
wait_window 20 "$MAIN" main

start_sni_panel
wait_until 5 "tumo's item to register with a watcher that came after it" sni_registered
note "item registered with the late panel: $(sni_items)"

send_key "$main" Return
wait_window_gone 10 "$MAIN"
note "Hide hid the main window"

menu=$(sni_menu)
[ "$menu" = "$STOPPED" ] || fail "menu while stopped: '$menu', expected '$STOPPED'"

stop_sni_panel
start_sni_panel
wait_until 5 "tumo's item to register with the restarted panel" sni_registered
note "item registered again with the restarted panel"

# The host's activation (a left click) brings the hidden window back.
item=$(sni_items | head -n 1)
busctl --user call "${item%%/*}" "/${item#*/}" org.kde.StatusNotifierItem Activate ii 0 0 ||
    fail "Activate failed"
wait_window 10 "$MAIN" main

# A host that shows no exported menu asks the item for one: tumo opens its own menu.
busctl --user call "${item%%/*}" "/${item#*/}" org.kde.StatusNotifierItem ContextMenu ii 100 100 ||
    fail "ContextMenu failed"
menu_window() { untitled_windows | head -n 1; }
menu_open() { [ -n "$(menu_window)" ]; }
menu_closed() { [ -z "$(menu_window)" ]; }
wait_until 10 "tumo's own menu after ContextMenu" menu_open
xdotool key Escape
wait_until 10 "tumo's own menu to close" menu_closed
note "ContextMenu opened tumo's own menu"

# A peer that sends the menu calls of another signature gets an error, and the menu still answers.
menu_path=$(sni_property Menu | awk '{print $2}' | tr -d '"')
malformed() {
    busctl --user call "${item%%/*}" "$menu_path" com.canonical.dbusmenu "$@" >/dev/null 2>&1 &&
        fail "$1 $2 was answered"
    tumo_gone && fail "tumo ended on $1 $2"
    true
}
malformed EventGroup 'a(ii)' 1 0 0
malformed EventGroup 'a(isiu)' 1 0 clicked 0 0
malformed GetGroupProperties 'a(ii)as' 1 0 0 0
menu=$(sni_menu)
[ "$menu" = "$STOPPED" ] || fail "menu after malformed calls: '$menu', expected '$STOPPED'"
note "malformed menu calls got errors; the menu still answers"

send_key "$main" Escape
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "tumo exited with $TUMO_RC, expected 0"
