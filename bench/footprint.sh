#!/bin/bash
# Footprint of tumo idling in the tray: resident memory and wake-ups (context switches) over
# IDLE seconds (default 60), with a verse file running and the main window hidden, on a private
# Xvfb desktop with openbox and trayer. Workrave and Safe Eyes, started idle on the same desktop
# at the same time, are measured beside it when they are installed (apt-get install workrave
# safeeyes; root installs them here when it can).
#
# Goals: tumo at or under 35 MiB resident, under half the memory of the lighter of the two, and
# at most 5 context switches of its main thread a minute. The script prints the figures
# and a verdict per goal, and exits 1 when tumo misses one. Not run in CI.
#
# With HOURS=off, today is off in tumo's active hours and its verses come every minute: the
# figures are of tumo with a verse waiting for the hours, which looks at the clock once a minute;
# the goals are the same.
#
# With HOLD=1 tumo does not idle but holds a verse: XFCE's Do not disturb is on (xfconfd on the
# bus, set with xfconf-query), a verse falls due a minute after the start and waits; the idle
# time is measured from then on (give 600 for ten minutes held). It then also counts the bus
# messages tumo sends (dbus-monitor), as messages a minute, and the goal is that holding costs no
# more than idling: at most 5 main-thread context switches and one bus message a minute.
#   usage: [HOURS=off] [HOLD=1] [SHOW_AS=notification] bench/footprint.sh [IDLE_SECONDS]
#   TUMO: the tumo program (default: build/display/tumo); COMPARE=0: measure tumo alone
#   SHOW_AS=notification: tumo shows verses as notifications, with dunst running as the server
#   (its own figures are not counted)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
idle=${1:-60}
TUMO=$(realpath -e "${TUMO:-$root/build/display/tumo}" 2>/dev/null) || TUMO=""
[ -x "$TUMO" ] || { echo "tumo not found; build it first or set TUMO" >&2; exit 2; }

# COMPARE=0: tumo alone, nothing installed.
compare=${COMPARE:-1}
if [ "$compare" = 1 ] && { ! command -v workrave >/dev/null || ! command -v safeeyes >/dev/null; }; then
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq workrave safeeyes >/dev/null 2>&1 ||
            echo "note: could not install workrave and safeeyes; measuring tumo alone"
    fi
fi

# The desktop helpers of the desktop checks: Xvfb, openbox, trayer, cleanup of all we start.
source "$root/tests/desktop/lib.sh"

# descendants PID: PID and every process below it.
descendants() {
    local p
    echo "$1"
    for p in $(pgrep -P "$1"); do descendants "$p"; done
}
# Programs started here start helpers of their own (and the bus starts services): end those too.
end_helpers() {
    local p c
    for p in "${DESK_PIDS[@]}"; do
        for c in $(descendants "$p" | tail -n +2); do kill "$c" 2>/dev/null; done
    done
}
trap 'end_helpers; cleanup' EXIT

start_x
start_wm
start_tray
# Private buses for all three programs, as a desktop session gives them: a session bus, and a
# bus of the same kind standing in for the system bus (Safe Eyes will not start without one; it
# listens there for suspend, which never comes here).
# start_bus VAR: starts a bus and sets VAR to its address.
start_bus() {
    dbus-daemon --session --nofork --print-address=3 3>"$DESK_TMP/$1" >/dev/null 2>&1 &
    DESK_PIDS+=($!)
    wait_until 10 "a private bus" test -s "$DESK_TMP/$1"
    printf -v "$1" '%s' "$(head -n 1 "$DESK_TMP/$1")"
}
if command -v dbus-daemon >/dev/null; then
    start_bus DBUS_SESSION_BUS_ADDRESS
    start_bus DBUS_SYSTEM_BUS_ADDRESS
    export DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS
fi

hold=${HOLD:-0}
dir=$(work_dir)
if [ "$hold" = 1 ]; then
    command -v xfconf-query >/dev/null || { echo "HOLD=1 needs xfconf (apt-get install xfconf)" >&2; exit 2; }
    dbus-update-activation-environment HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR DISPLAY >/dev/null 2>&1
    xfconf-query -c xfce4-notifyd -p /do-not-disturb -n -t bool -s true || fail "xfconf-query failed"
fi
if [ "${HOURS:-}" = off ]; then
    make_verse_file "$dir/verses.tum" 1  # due after a minute, then waiting for the hours
    printf '[Tumo]\r\nFileName=%s\r\nLastVerse=0\r\n[Active Hours]\r\n%s=off\r\n' "$dir/verses.tum" \
        "$(LC_ALL=C date +%A)" >"$dir/tumo.ini"
elif [ "$hold" = 1 ]; then
    make_verse_file "$dir/verses.tum" 1  # due a minute after the start, then held
    printf '[Tumo]\r\nFileName=%s\r\nLastVerse=0\r\n' "$dir/verses.tum" >"$dir/tumo.ini"
else
    make_verse_file "$dir/verses.tum" 60  # no verse is due while we measure
    printf '[Tumo]\r\nFileName=%s\r\nLastVerse=0\r\n' "$dir/verses.tum" >"$dir/tumo.ini"
fi
if [ "${SHOW_AS:-}" = notification ]; then
    printf '[Settings]\r\nShowAs=notification\r\n' >>"$dir/tumo.ini"
    if command -v dunst >/dev/null; then
        dunst >"$DESK_TMP/dunst.log" 2>&1 &
        DESK_PIDS+=($!)
    fi
fi
start_tumo "$TUMO" "$dir"
main=$(wait_window 20 "Tumo (Version 1.0)")
send_key "$main" Return  # Hide
wait_window_gone 10 "Tumo (Version 1.0)"

names=(tumo)
pids=("$TUMO_PID")
for prog in workrave safeeyes; do
    [ "$compare" = 1 ] && command -v "$prog" >/dev/null || continue
    "$prog" >"$DESK_TMP/$prog.log" 2>&1 &
    DESK_PIDS+=($!)
    names+=("$prog")
    pids+=($!)
done

# Let every program finish starting (and load what it loads lazily) before measuring; with
# HOURS=off, until tumo's verse has fallen due and waits.
sleep 10
[ "${HOURS:-}" = off ] && [ "$hold" != 1 ] && sleep 55
if [ "$hold" = 1 ]; then
    sleep 55  # the verse falls due, and waits
    window_shown "Tumo" && fail "the verse came under Do not disturb"
    unique=$(busctl --address="$DBUS_SESSION_BUS_ADDRESS" list --no-legend 2>/dev/null |
        awk -v pid="$TUMO_PID" '$1 ~ /^:/ && $2 == pid {print $1; exit}')
    [ -n "$unique" ] || fail "tumo is not on the bus"
    dbus-monitor --address "$DBUS_SESSION_BUS_ADDRESS" "sender='$unique'" >"$DESK_TMP/monitor.out" 2>/dev/null &
    DESK_PIDS+=($!)
    sleep 1
fi
for i in "${!pids[@]}"; do
    kill -0 "${pids[i]}" 2>/dev/null || fail "${names[i]} did not keep running"
done

# rss_kib PID: resident memory of PID and its descendants, in KiB.
rss_kib() {
    local total=0 p kib
    for p in $(descendants "$1"); do
        kib=$(awk '/^VmRSS:/ {print $2}' "/proc/$p/status" 2>/dev/null)
        total=$((total + ${kib:-0}))
    done
    echo "$total"
}
# switches_main PID: context switches of the main thread.
switches_main() {
    awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ {s += $2} END {print s + 0}' "/proc/$1/status"
}
# switches_all PID: context switches of every thread of PID and its descendants.
switches_all() {
    local total=0 p n
    for p in $(descendants "$1"); do
        n=$(cat /proc/"$p"/task/*/status 2>/dev/null |
            awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ {s += $2} END {print s + 0}')
        total=$((total + n))
    done
    echo "$total"
}

declare -a main0 all0
for i in "${!pids[@]}"; do
    main0[i]=$(switches_main "${pids[i]}")
    all0[i]=$(switches_all "${pids[i]}")
done
echo "idling ${idle}s..."
sleep "$idle"

printf '%-10s %10s %14s %16s %8s\n' program "RSS MiB" "main-thread cs" "all-threads cs" threads
declare -a rss
for i in "${!pids[@]}"; do
    p=${pids[i]}
    rss[i]=$(rss_kib "$p")
    main=$(( $(switches_main "$p") - main0[i] ))
    all=$(( $(switches_all "$p") - all0[i] ))
    threads=$(ls /proc/"$p"/task | wc -l)
    printf '%-10s %10s %14s %16s %8s\n' "${names[i]}" "$(awk -v k="${rss[i]}" 'BEGIN {printf "%.1f", k / 1024}')" \
        "$main" "$all" "$threads"
    [ "$i" -eq 0 ] && tumo_main=$main && tumo_all=$all
done

if [ "$hold" = 1 ]; then
    window_shown "Tumo" && fail "the verse came under Do not disturb"
    sent=$(grep -cE '^(method call|signal|method return|error)' "$DESK_TMP/monitor.out")
    per_minute=$(awk -v n="$sent" -v s="$idle" 'BEGIN {printf "%.1f", n * 60 / s}')
    echo "held ${idle}s: tumo sent $sent bus messages ($per_minute a minute);" \
        "$(awk -v n="$tumo_all" -v s="$idle" 'BEGIN {printf "%.2f", n / s}') context switches a second (all threads)"
fi

ok=0
verdict() { if [ "$1" = yes ]; then echo "  met:    $2"; else echo "  missed: $2"; ok=1; fi; }
echo "goals:"
verdict "$([ "${rss[0]}" -le $((35 * 1024)) ] && echo yes)" "tumo resident <= 35 MiB"
if [ "${#pids[@]}" -gt 1 ]; then
    lightest=${rss[1]}
    for ((i = 2; i < ${#pids[@]}; i++)); do
        [ "${rss[i]}" -lt "$lightest" ] && lightest=${rss[i]}
    done
    verdict "$([ $((rss[0] * 2)) -lt "$lightest" ] && echo yes)" \
        "tumo under half the lighter of the others ($(awk -v k="$lightest" 'BEGIN {printf "%.1f", k / 1024}') MiB)"
else
    echo "  (no Workrave or Safe Eyes to compare with)"
fi
verdict "$([ "$tumo_main" -le $((5 * (idle + 59) / 60)) ] && echo yes)" \
    "tumo main thread <= 5 context switches a minute ($tumo_main in ${idle}s)"
if [ "$hold" = 1 ]; then
    verdict "$([ "$sent" -le $(( (idle + 59) / 60 )) ] && echo yes)" "tumo sends at most one bus message a minute while it holds a verse"
fi
exit "$ok"
