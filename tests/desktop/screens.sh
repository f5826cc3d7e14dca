#!/bin/bash
# The pop-up on one of two monitors, on a real X server whose RandR monitors are set by xrandr,
# with openbox: Screen=pointer puts it on the monitor the pointer is on; a named monitor that is
# gone gives the primary one, and the named one again once it is back. Each time the pop-up is
# centred on its monitor.
# Usage: screens.sh TUMO OUTDIR
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: screens.sh TUMO OUTDIR}
MAIN="Tumo (Version 1.0)"
POPUP="Tumo"

DESK_SCREEN=2560x800x24 start_x
xrandr --setmonitor '*LEFT' 1280/340x800/210+0+0 none || fail "xrandr --setmonitor LEFT"
xrandr --setmonitor RIGHT 1280/340x800/210+1280+0 none || fail "xrandr --setmonitor RIGHT"
start_wm

dir=$(work_dir)
make_verse_file "$dir/verses.tum" 1
settings() { printf '[Tumo]\nFileName=%s\nLastVerse=%s\n[Settings]\nScreen=%s\nHoldWhileAway=0\n' "$dir/verses.tum" "$1" "$2" >"$dir/tumo.ini"; }
settings 0 pointer
xdotool mousemove 1900 400
start_tumo "$TUMO" "$dir"
wait_window 20 "$MAIN"

# expect_on X0 WHAT: the middle of the pop-up's frame is within 20 pixels of the middle of the
# monitor that starts at X0 (1280 wide, 800 high, no panels).
expect_on() {
    local x y width height left right top bottom
    eval "$(xdotool getwindowgeometry --shell "$popup" | tr 'A-Z' 'a-z' | grep -E '^(x|y|width|height)=')"
    read -r left right top bottom < <(xprop -id "$popup" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    local cx=$((x - ${left:-0} + (${left:-0} + width + ${right:-0}) / 2))
    local cy=$((y - ${top:-0} + (${top:-0} + height + ${bottom:-0}) / 2))
    [ $((cx - ($1 + 640))) -le 20 ] && [ $((($1 + 640) - cx)) -le 20 ] && [ $((cy - 400)) -le 20 ] && [ $((400 - cy)) -le 20 ] ||
        fail "$2: the middle of the pop-up's frame is at $cx,$cy, not at the middle of the monitor at x=$1"
    note "$2: the pop-up is centred on the monitor at x=$1 ($cx,$cy)"
}

wait_window 75 "$POPUP" popup
expect_on 1280 "Screen=pointer, the pointer on the right"
send_key "$popup" Escape
wait_window_gone 10 "$POPUP"

# The settings are read for each verse: a named monitor, gone.
settings 1 RIGHT
xrandr --delmonitor RIGHT || fail "xrandr --delmonitor RIGHT"
wait_window 75 "$POPUP" popup
expect_on 0 "Screen=RIGHT while RIGHT is gone"
send_key "$popup" Escape
wait_window_gone 10 "$POPUP"

xrandr --setmonitor RIGHT 1280/340x800/210+1280+0 none || fail "xrandr --setmonitor RIGHT again"
xdotool mousemove 100 400
wait_window 75 "$POPUP" popup
expect_on 1280 "Screen=RIGHT once it is back"
send_key "$popup" Escape
wait_window_gone 10 "$POPUP"
