#!/bin/bash
# A due verse waits while GNOME's notification banners are off, on a real GNOME Shell 43 run
# headless (Wayland, no X) on a private session and system bus: show-banners is set off with
# gsettings before the verse falls due, no verse comes for 70 seconds, and once banners are on
# again the verse comes within 3 seconds, with nothing but GNOME's own word of the change.
# Skips (77) where GNOME Shell is not installed or does not start.
# Usage: gnome.sh TUMO OUTDIR
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: gnome.sh TUMO OUTDIR}
MAIN="Tumo (Version 1.0)"
POPUP="Tumo"

skip() {
    echo "SKIP: $*"
    exit 77
}
command -v gnome-shell >/dev/null || skip "gnome-shell is not installed"
command -v gsettings >/dev/null || skip "gsettings is not installed"

own_session_dirs
unset DISPLAY
start_session_bus
dbus-daemon --session --nofork --nopidfile --address="unix:path=$DESK_TMP/sysbus" >"$DESK_TMP/sysbus.log" 2>&1 &
DESK_PIDS+=($!)
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$DESK_TMP/sysbus"
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland
export WAYLAND_DISPLAY="tumo-gnome-$$"
dbus-update-activation-environment WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_RUNTIME_DIR HOME XDG_CONFIG_HOME \
    DBUS_SYSTEM_BUS_ADDRESS XDG_SESSION_TYPE >/dev/null 2>&1 || fail "could not pass the environment to the session bus"
gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x1024 --wayland-display "$WAYLAND_DISPLAY" \
    >"$DESK_TMP/gnome-shell.log" 2>&1 &
shell=$!
DESK_PIDS+=($shell)
shell_up() { bus_has org.gnome.Mutter.IdleMonitor || ! kill -0 "$shell" 2>/dev/null; }
poll 90 shell_up
kill -0 "$shell" 2>/dev/null && bus_has org.gnome.Mutter.IdleMonitor ||
    skip "GNOME Shell did not start: $(tail -n 3 "$DESK_TMP/gnome-shell.log" | tr '\n' ' ')"
note "GNOME Shell is up"

banners() { gsettings set org.gnome.desktop.notifications show-banners "$1" || fail "gsettings set failed"; }
banners false
[ "$(gsettings get org.gnome.desktop.notifications show-banners)" = false ] || fail "show-banners did not stay off"

export QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
dir=$(work_dir)
make_verse_file "$dir/verses.tum" 1
printf '[Tumo]\nFileName=%s\nLastVerse=0\n' "$dir/verses.tum" >"$dir/tumo.ini"
start_tumo "$TUMO" "$dir"
wait_until 20 "tumo on the accessibility bus" a11y_connect
main_shown() { a11y_find filler "$MAIN" >/dev/null; }
wait_until 30 "tumo's main window in the accessibility tree" main_shown
started=$SECONDS
popup_shown() { a11y_find filler "$POPUP" >/dev/null; }
while [ $((SECONDS - started)) -lt 70 ]; do
    popup_shown && fail "the verse came with banners off after $((SECONDS - started))s"
    sleep 2
done
[ "$(ini_value "$dir/tumo.ini" LastVerse)" = "0" ] || fail "the held verse moved the position"
note "no verse in $((SECONDS - started))s with banners off"
banners true
on=$SECONDS
wait_until 3 "the verse once banners are on" popup_shown
note "the verse came $((SECONDS - on))s after banners went on"
[ "$(ini_value "$dir/tumo.ini" LastVerse)" = "1" ] || fail "the verse shown moved the position by other than one"
