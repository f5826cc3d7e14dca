#!/bin/bash
# Tray hosts come and go: without a tray Hide minimises the main window; tumo started before
# any tray docks its icon once a tray appears, and again when that tray is restarted.
# Usage: trayhost.sh TUMO
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: trayhost.sh TUMO}
MAIN="Tumo (Version 1.0)"

start_x
start_wm

dir=$(work_dir)
start_tumo "$TUMO" "$dir"
wait_window 20 "$MAIN" main

# Without a tray, Hide leaves the window on the taskbar, minimised, so there is a way back.
send_key "$main" Return
wait_until 10 "Hide to minimise the window on a desktop without a tray" window_iconic "$main"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || xdotool windowmap --sync "$main"
wait_until 10 "the minimised window to come back" window_normal "$main"
note "without a tray, Hide minimised the window"

icon_docked() { [ -n "$(tray_window)" ] && [ -n "$(tray_icon)" ]; }

start_tray
wait_until 20 "tumo's icon to dock in a tray that came after it" icon_docked
note "the icon docked in a tray started after tumo"

# The tray goes away and comes back.
tray_pid=${DESK_PIDS[-1]}
kill "$tray_pid"
wait "$tray_pid" 2>/dev/null || true
tray_gone() { [ -z "$(tray_window)" ]; }
wait_until 10 "trayer to go" tray_gone
start_tray
wait_until 20 "tumo's icon to dock in the restarted tray" icon_docked
note "the icon docked again in the restarted tray"

send_key "$main" Escape
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "tumo exited with $TUMO_RC, expected 0"
