#!/bin/bash
# A peer on the session bus floods the real tumo's tray menu: one EventGroup call clicking "Show a
# Verse Now" 20,000 times, then the same entry clicked again while its verse is up. One pop-up
# comes, tumo goes on answering the bus, and once the verse is closed no other follows it.
# Usage: flood.sh TUMO
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: flood.sh TUMO}
MAIN="Tumo (Version 1.0)"
POPUP="Tumo"

start_x
start_wm
start_session_bus
start_sni_panel

dir=$(work_dir)
make_verse_file "$dir/verses.tum" 60
printf '[Tumo]\r\nFileName=%s\r\nLastVerse=0\r\n' "$dir/verses.tum" >"$dir/tumo.ini"
start_tumo "$TUMO" "$dir"
wait_window 20 "$MAIN" main
wait_until 20 "tumo's item in the watcher's RegisteredStatusNotifierItems" sni_registered
item=$(sni_items | head -n 1)
service=${item%%/*}
menu_path=$(sni_property Menu | awk '{print $2}' | tr -d '"')
has_show_now() { busctl --user -- call "$service" "$menu_path" com.canonical.dbusmenu GetLayout iias 0 -1 0 2>/dev/null | grep -q '"Show a Verse Now"'; }
wait_until 10 "Show a Verse Now in the exported menu" has_show_now

# EventGroup a(isvu): 20,000 times (5000 "clicked" <i 0> 0).
events=$(for _ in $(seq 20000); do printf '5000 clicked i 0 0 '; done)
# shellcheck disable=SC2086
busctl --user --timeout=30 -- call "$service" "$menu_path" com.canonical.dbusmenu EventGroup 'a(isvu)' 20000 $events \
    >/dev/null || fail "the EventGroup call got no answer"
wait_window 20 "$POPUP" popup
note "the flood brought a pop-up"
# The bus is answered while the verse is up, and a click on the entry now opens nothing more.
answers() { timeout 5 busctl --user --timeout=5 -- call "$service" "$menu_path" com.canonical.dbusmenu GetLayout iias 0 -1 0 >/dev/null; }
answers || fail "tumo does not answer the bus while the flood's verse is up"
busctl --user -- call "$service" "$menu_path" com.canonical.dbusmenu Event isvu 5000 clicked i 0 0 >/dev/null ||
    fail "the Event call got no answer"
sleep 2
shown=$(find_window "$POPUP" | wc -l)
[ "$shown" -eq 1 ] || fail "$shown pop-ups are up, expected one"
rss=$(awk '/VmRSS/ {print $2}' "/proc/$TUMO_PID/status")
note "one pop-up up, the bus answered; tumo's RSS ${rss} kB"

send_key "$popup" Escape
wait_window_gone 10 "$POPUP"
sleep 3
window_shown "$POPUP" && fail "another pop-up came after the first was closed"
answers || fail "tumo does not answer the bus after the flood"
kill -0 "$TUMO_PID" 2>/dev/null || fail "tumo ended"
note "after the verse: no other pop-up, tumo answers"
