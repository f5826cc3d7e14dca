# Shared helpers of the desktop checks: a private Xvfb desktop with a window manager (and a tray
# host when asked), tumo started in a working directory of the check's own, bounded waits, and
# cleanup of every process the check started. Sourced by the check scripts.

set -u

DESK_PIDS=()
DESK_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tumo-desk.XXXXXX")
TUMO_PID=""

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ]; then
        echo "--- windows on the desktop:" >&2
        list_windows >&2
    elif [ -n "${WAYLAND_DISPLAY:-}" ]; then
        echo "--- windows on the compositor:" >&2
        wl_windows >&2
    fi
    for log in "$DESK_TMP"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log"):" >&2; tail -n 20 "$log" >&2; }
    done
    exit 1
}

note() { echo "$*"; }

cleanup() {
    local pid i
    # Newest first: tumo, then the tray, the window manager, the X server.
    for ((i = ${#DESK_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${DESK_PIDS[i]}
        kill "$pid" 2>/dev/null
    done
    for pid in "${DESK_PIDS[@]}"; do
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$DESK_TMP"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# wait_until SECONDS DESCRIPTION COMMAND...: polls COMMAND every 0.2 s until it succeeds.
wait_until() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    while ! "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && fail "timed out after ${seconds}s waiting for $what"
        sleep 0.2
    done
}

# poll SECONDS COMMAND...: like wait_until, but a timeout is a failed status, not a failed check.
poll() {
    local deadline=$((SECONDS + $1))
    shift
    while ! "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.2
    done
}

# Starts Xvfb on a display number the server picks itself, and exports DISPLAY.
start_x() {
    local fifo="$DESK_TMP/displayfd"
    mkfifo "$fifo"
    # -noreset: the server would otherwise reset as its last client (the probe below) leaves,
    # and a client connecting during the reset, such as the window manager, fails.
    Xvfb -displayfd 3 -screen 0 "${DESK_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$fifo" >"$DESK_TMP/xvfb.log" 2>&1 &
    DESK_PIDS+=($!)
    local number
    if ! read -r -t 20 number <"$fifo"; then
        fail "Xvfb did not report a display number"
    fi
    export DISPLAY=":$number"
    unset WAYLAND_DISPLAY
    # Qt on this X server, never offscreen or on a session bus tray of the host.
    export QT_QPA_PLATFORM=xcb
    own_session_dirs
    wait_until 30 "the X server to answer" x_answers
}

# A runtime folder and a home of the check's own, and no session bus of the host's: nothing here
# reads or writes the user's own configuration.
own_session_dirs() {
    unset DBUS_SESSION_BUS_ADDRESS
    export XDG_RUNTIME_DIR="$DESK_TMP/runtime"
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
    export HOME="$DESK_TMP/home"
    mkdir -p "$HOME"
    export XDG_CONFIG_HOME="$HOME/.config"
}

x_answers() { xprop -root _NET_SUPPORTED >/dev/null 2>&1 || xwininfo -root >/dev/null 2>&1; }

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

start_wm() {
    openbox --sm-disable >"$DESK_TMP/openbox.log" 2>&1 &
    DESK_PIDS+=($!)
    wait_until 30 "openbox to manage the screen" wm_running
}

tray_owned() { [ -n "$(tray_window)" ]; }

# The panel window of trayer (WM_CLASS "panel", "trayer").
tray_window() { xdotool search --onlyvisible --class '^trayer$' 2>/dev/null | head -n 1; }

start_tray() {
    trayer --edge top --align right --widthtype request --height 32 --SetDockType true --expand true \
        --transparent false --tint 0x808080 >"$DESK_TMP/trayer.log" 2>&1 &
    DESK_PIDS+=($!)
    wait_until 30 "trayer to show" tray_owned
}

# ---- tumo's icon in trayer and its menu (Qt's own, worked with the keyboard) ----

# tumo's window docked inside trayer's panel.
tray_icon() { xwininfo -tree -id "$(tray_window)" 2>/dev/null | awk '/\("tumo" "tumo"\)/ {print $1; exit}'; }
icon_docked() { [ -n "$(tray_icon)" ]; }
# wait_tray_icon: waits for the icon to dock and sets icon to its window.
wait_tray_icon() {
    wait_until 20 "tumo's icon to dock in the tray" icon_docked
    icon=$(printf '%d' "$(tray_icon)")
    note "icon $icon docked in the tray"
}
# The open menu: an untitled window of tumo's that is not the icon.
menu_window() { untitled_windows | grep -vx "$icon"; }
menu_open() { [ -n "$(menu_window)" ]; }
menu_closed() { [ -z "$(menu_window)" ]; }

# tray_choose STEPS WHAT: opens the icon's menu and takes the item STEPS down, or -STEPS up from
# the bottom (see menu_keys).
tray_choose() {
    # Two presses on the icon within the double-click time make a double-click, which Qt's
    # tray icon takes for no right-click at all.
    sleep 0.6
    xdotool mousemove --window "$icon" 8 8 click 3
    wait_until 10 "the tray menu to open (for $2)" menu_open
    # Out of the way of the menu's items and of the icon's tooltip; the keys choose.
    xdotool mousemove 0 0
    xdotool key --delay 50 $(menu_keys "$1") Return
    wait_until 10 "the tray menu to close (after $2)" menu_closed
    note "menu: chose $2"
}

# Lists the visible windows that have a name, as "id<TAB>name".
list_windows() {
    local w name
    for w in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
        name=$(xdotool getwindowname "$w" 2>/dev/null)
        [ -n "$name" ] && printf '%s\t%s\n' "$w" "$name"
    done
}

# tumo_windows: the visible windows of tumo (its windows have the class "tumo").
tumo_windows() { xdotool search --onlyvisible --class '^tumo$' 2>/dev/null; }

# find_window NAME: tumo's visible windows whose name is exactly NAME (case matters: the
# message box "tumo" is not the pop-up "Tumo").
find_window() {
    local w
    for w in $(tumo_windows); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && echo "$w"
    done
}

# untitled_windows: tumo's visible windows that have no title of their own (WM_NAME), such as
# the tray icon and an open menu.
untitled_windows() {
    local w
    for w in $(tumo_windows); do
        xprop -id "$w" -notype WM_NAME 2>/dev/null | grep -q '= ""$\|= $' && echo "$w"
    done
}

window_shown() { [ -n "$(find_window "$1")" ]; }
window_gone() { [ -z "$(find_window "$1")" ]; }

# The window manager's state of WINDOW: minimised, or shown as usual.
window_iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
window_normal() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Normal'; }

# tumo's message box: named "tumo", as the tray icon's window is, so the icon is left out.
message_box() { find_window "tumo" | grep -vx "${icon:-}"; }
box_shown() { [ -n "$(message_box)" ]; }
box_gone() { [ -z "$(message_box)" ]; }

# start_other [LOG]: another program's window, named "other" (xev, its events written to LOG);
# waits for it and sets other to its id.
other_window() { xdotool search --onlyvisible --name '^other$' 2>/dev/null | head -n 1; }
other_shown() { [ -n "$(other_window)" ]; }
start_other() {
    xev -name other >"${1:-/dev/null}" 2>&1 &
    DESK_PIDS+=($!)
    wait_until 10 "the other program's window" other_shown
    other=$(other_window)
}

# wait_window SECONDS NAME [VAR]: waits for a visible window named NAME and sets VAR to its id.
# It runs in the check's own shell, never in $(...), so that a timeout ends the check.
wait_window() {
    local ww_deadline=$((SECONDS + $1)) ww_id
    while ww_id=$(find_window "$2" | head -n 1); [ -z "$ww_id" ]; do
        [ "$SECONDS" -ge "$ww_deadline" ] && fail "timed out after ${1}s waiting for a window named \"$2\""
        sleep 0.2
    done
    [ $# -lt 3 ] || printf -v "$3" '%s' "$ww_id"
}

wait_window_gone() { wait_until "$1" "the window \"$2\" to close" window_gone "$2"; }

# keys WINDOW KEY...: presses the keys one after the other in WINDOW.
keys() {
    local w=$1
    shift
    xdotool windowactivate --sync "$w" >/dev/null 2>&1 || xdotool windowfocus --sync "$w" >/dev/null 2>&1
    xdotool key --clearmodifiers --delay 60 "$@"
}

# typed WINDOW TEXT: types TEXT into the focused control of WINDOW.
typed() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1" >/dev/null 2>&1
    xdotool type --clearmodifiers --delay 15 "$2"
}

# open_file_menu WINDOW: opens the "File" menu of a window whose menu has no access keys (the
# editor's, Add From File's) with a click on it.
open_file_menu() {
    local x y
    read -r x y < <(xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2}
        END {print x, y}')
    xdotool mousemove --sync $((x + 18)) $((y + 9)) click 1
    sleep 0.3  # the menu opens
}

# send_key WINDOW KEY: gives WINDOW the focus and presses KEY in it.
send_key() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1" >/dev/null 2>&1
    xdotool key --clearmodifiers "$2"
}

# start_tumo TUMO DIR [ARG...]: runs tumo with DIR as its working directory.
start_tumo() {
    (cd "$2" && exec "$1" "${@:3}") >"$DESK_TMP/tumo.log" 2>&1 &
    TUMO_PID=$!
    DESK_PIDS+=("$TUMO_PID")
}

tumo_gone() { ! kill -0 "$TUMO_PID" 2>/dev/null; }

# wait_tumo_exit SECONDS: waits for tumo to end and sets TUMO_RC to its exit code.
wait_tumo_exit() {
    wait_until "$1" "tumo to exit" tumo_gone
    wait "$TUMO_PID"
    TUMO_RC=$?
}

# make_verse_file PATH MINUTES [on-top]: a verse file of three verses in file order, the first one
# of several lines, with MINUTES as its interval; its window stays on top when asked.
make_verse_file() {
    python3 - "$1" "$2" "${3:-}" <<'EOF'
import struct, sys
path, minutes, on_top = sys.argv[1], sys.argv[2], sys.argv[3] == "on-top"
verses = [
    (b"Ecclesiastes 3:1", b"To every thing there is a season,\nand a time to every purpose\nunder the heaven."),
    (b"Psalm 46:10", b"Be still, and know that I am God."),
    (b"Proverbs 15:1", b"A soft answer turneth away wrath."),
]
index, data = b"", b""
for ref, text in verses:
    index += struct.pack("<III", len(ref), len(text), len(data))
    data += ref + text
trailer = b"\x00" + minutes.encode().ljust(5, b"\x00")[:5] + (b"\x01" if on_top else b"\x00")
with open(path, "wb") as f:
    f.write(struct.pack("<II", 777, len(verses)) + index + data + trailer)
EOF
}

# ini_value FILE KEY: the value of KEY in FILE (section "Tumo" is the only one tumo writes).
ini_value() { sed -n "s/^$2=//p" "$1" | tr -d '\r' | head -n 1; }

# expect_saved DIR LASTVERSE WHAT: DIR/tumo.ini names DIR/verses.tum and holds LASTVERSE.
expect_saved() {
    local name last
    name=$(ini_value "$1/tumo.ini" FileName)
    last=$(ini_value "$1/tumo.ini" LastVerse)
    [ "$name" = "$1/verses.tum" ] || fail "$3: FileName is '$name', expected '$1/verses.tum'"
    [ "$last" = "$2" ] || fail "$3: LastVerse is '$last', expected $2"
}

# A directory for tumo to work in, empty to begin with.
work_dir() {
    local d="$DESK_TMP/work"
    mkdir -p "$d"
    echo "$d"
}

# ---- the session bus and a StatusNotifierItem host ----

# Starts a session bus of the check's own at $XDG_RUNTIME_DIR/bus (where busctl --user looks).
start_session_bus() {
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
    dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" >"$DESK_TMP/dbus.log" 2>&1 &
    DESK_PIDS+=($!)
    wait_until 10 "the session bus" bus_answers
}

bus_answers() { busctl --user list >/dev/null 2>&1; }

# bus_has NAME: whether NAME has an owner on the session bus.
bus_has() { busctl --user list --no-legend 2>/dev/null | awk '{print $1}' | grep -qx "$1"; }
watcher_up() { bus_has org.kde.StatusNotifierWatcher; }
watcher_gone() { ! watcher_up; }

# lxqt-panel with nothing but its status notifier plugin, which is the watcher and the host.
start_sni_panel() {
    mkdir -p "$HOME/.config/lxqt"
    cat >"$HOME/.config/lxqt/panel.conf" <<'CONF'
[General]
__userfile__=true
panels=panel1

[panel1]
plugins=statusnotifier
position=Bottom
panelSize=32
iconSize=22

[statusnotifier]
type=statusnotifier
CONF
    lxqt-panel >>"$DESK_TMP/lxqt-panel.log" 2>&1 &
    PANEL_PID=$!
    DESK_PIDS+=("$PANEL_PID")
    wait_until 20 "lxqt-panel's watcher on the session bus" watcher_up
    wait_until 10 "lxqt-panel to show" panel_shown
}

stop_sni_panel() {
    kill "$PANEL_PID"
    wait "$PANEL_PID" 2>/dev/null
    wait_until 10 "lxqt-panel's watcher to go" watcher_gone
}

panel_windows() { xdotool search --onlyvisible --class '^lxqt-panel$' 2>/dev/null; }
# The panel is lxqt-panel's widest window.
panel_window() {
    local w width best="" widest=0
    for w in $(panel_windows); do
        width=$(xwininfo -id "$w" 2>/dev/null | awk '/Width:/ {print $2}')
        [ "${width:-0}" -gt "$widest" ] && { widest=$width; best=$w; }
    done
    echo "$best"
}
panel_shown() { [ -n "$(panel_window)" ]; }
# An open menu of the panel: any other window of lxqt-panel's.
panel_menu() { panel_windows | grep -vx "$(panel_window)"; }
panel_menu_open() { [ -n "$(panel_menu)" ]; }
panel_menu_closed() { [ -z "$(panel_menu)" ]; }

# The items the watcher knows, one a line, as "service/path".
sni_items() {
    busctl --user get-property org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems 2>/dev/null |
        grep -o '"[^"]*"' | tr -d '"'
}
sni_registered() { [ -n "$(sni_items)" ]; }
sni_unregistered() { [ -z "$(sni_items)" ]; }

# sni_property NAME: a property of the first registered item, as busctl prints it.
sni_property() {
    local item service path
    item=$(sni_items | head -n 1)
    service=${item%%/*}
    path=/${item#*/}
    busctl --user get-property "$service" "$path" org.kde.StatusNotifierItem "$1" 2>/dev/null
}

# menu_keys STEPS: the keys that reach a menu's item STEPS down from the top, or, for -STEPS,
# up from the bottom (the keyboard skips separators).
menu_keys() {
    if [ "$1" -lt 0 ]; then printf 'Up %.0s' $(seq "${1#-}"); else printf 'Down %.0s' $(seq "$1"); fi
}

# sni_menu: the entries of the first item's exported menu, joined by "|", "-" for a separator,
# a check entry followed by " [x]" or " [ ]" (its toggle-state follows its label in the map).
sni_menu() {
    local item service menu
    item=$(sni_items | head -n 1)
    service=${item%%/*}
    menu=$(sni_property Menu | awk '{print $2}' | tr -d '"')
    busctl --user -- call "$service" "$menu" com.canonical.dbusmenu GetLayout iias 0 -1 0 2>/dev/null |
        grep -oE '"label" s "[^"]*"|"toggle-state" i [01]|"type" s "separator"' |
        sed -e 's/^"label" s "\(.*\)"$/\1/' -e 's/^"type" s "separator"$/-/' \
            -e 's/^"toggle-state" i 1$/[x]/' -e 's/^"toggle-state" i 0$/[ ]/' |
        paste -sd '|' | sed 's/|\[\(.\)\]/ [\1]/g'
}

# settled_shot WINDOW FILE: a picture of WINDOW once two taken in a row are the same, so that
# nothing is caught half painted.
settled_shot() {
    local previous="$2.previous" deadline=$((SECONDS + 10))
    import -window "$1" "$previous" 2>/dev/null
    while sleep 0.2; do
        import -window "$1" "$2" 2>/dev/null
        [ -z "$(changed_box "$previous" "$2")" ] && return 0
        [ "$SECONDS" -ge "$deadline" ] && fail "the window $1 kept changing for 10s"
        mv "$2" "$previous"
    done
}

# changed_box BEFORE AFTER: the box "X Y W H" of the pixels that differ between two pictures of
# the same size; nothing when none do.
changed_box() {
    local box
    box=$(convert "$1" "$2" -compose difference -composite -colorspace gray -threshold 5% \
        -format '%@' info: 2>/dev/null)
    # WxH+X+Y
    [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 0
    [ "${BASH_REMATCH[1]}" -gt 0 ] && [ "${BASH_REMATCH[2]}" -gt 0 ] || return 0
    echo "${BASH_REMATCH[3]} ${BASH_REMATCH[4]} ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
}

# ---- Wayland: weston's headless backend, and the accessibility tree ----

# Starts weston headless on a socket of its own and exports WAYLAND_DISPLAY; Qt goes to it.
start_weston() {
    own_session_dirs
    unset DISPLAY
    export WAYLAND_DISPLAY="tumo-check-$$"
    export QT_QPA_PLATFORM=wayland
    # --debug lets weston-debug read the scene graph, which names every window shown.
    weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=1024 --height=768 \
        --idle-time=0 --debug >"$DESK_TMP/weston.log" 2>&1 &
    DESK_PIDS+=($!)
    wait_until 20 "weston to answer" weston_answers
}

weston_answers() { timeout 5 weston-debug -l >/dev/null 2>&1; }

# The titles of the top-level windows weston shows, one a line.
wl_windows() {
    timeout 5 weston-debug scene-graph 2>/dev/null |
        sed -n "s/.*role xdg_toplevel, .*top-level window '\(.*\)' of [^,]*, .*/\1/p"
}
wl_shown() { wl_windows | grep -qxF "$1"; }
wl_gone() { ! wl_shown "$1"; }

# The accessibility bus, started on the session bus on demand; tumo is on it when started with
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
A11Y=""
a11y_connect() {
    A11Y=$(busctl --user call org.a11y.Bus /org/a11y/bus org.a11y.Bus GetAddress 2>/dev/null |
        sed -n 's/^s "\(.*\)"$/\1/p')
    [ -n "$A11Y" ]
}
a11y() { busctl --address="$A11Y" "$@" 2>/dev/null; }
# a11y_children BUS PATH: the children, "bus path" a line.
a11y_children() {
    a11y call "$1" "$2" org.a11y.atspi.Accessible GetChildren | grep -o '"[^"]*"' | tr -d '"' | paste -d ' ' - -
}
a11y_name() { a11y get-property "$1" "$2" org.a11y.atspi.Accessible Name | sed -n 's/^s "\(.*\)"$/\1/p'; }
a11y_role() { a11y call "$1" "$2" org.a11y.atspi.Accessible GetRoleName | sed -n 's/^s "\(.*\)"$/\1/p'; }

# a11y_find ROLE NAME: "bus path" of tumo's first accessible object with that role and name.
a11y_find() {
    local app queue node name
    app=$(a11y_children org.a11y.atspi.Registry /org/a11y/atspi/accessible/root | while read -r bus path; do
        [ "$(a11y_name "$bus" "$path")" = "tumo" ] && echo "$bus $path"
    done | head -n 1)
    [ -n "$app" ] || return 1
    queue=("$app")
    while [ ${#queue[@]} -gt 0 ]; do
        node=${queue[0]}
        queue=("${queue[@]:1}")
        # busctl writes a name's bytes outside ASCII as octal escapes.
        # shellcheck disable=SC2086
        name=$(a11y_name $node | unescape)
        # shellcheck disable=SC2086
        if [ "$name" = "$2" ] && [ "$(a11y_role $node)" = "$1" ]; then
            echo "$node"
            return 0
        fi
        # shellcheck disable=SC2086
        mapfile -t -O ${#queue[@]} queue < <(a11y_children $node)
    done
    return 1
}

# a11y_press NAME: presses tumo's button NAME through its accessible action.
a11y_press() {
    local button
    button=$(a11y_find "push button" "$1") || fail "no button \"$1\" in tumo's accessibility tree"
    # shellcheck disable=SC2086
    a11y call $button org.a11y.atspi.Action DoAction i 0 >/dev/null || fail "pressing \"$1\" failed"
}

# busctl writes every byte past ASCII as an octal escape: the text it stands for.
unescape() {
    local line
    while IFS= read -r line; do
        printf '%b\n' "$(sed 's/\\\([0-7][0-7][0-7]\)/\\0\1/g' <<<"$line")"
    done
}

# a11y_window_texts TITLE: the texts of the text fields in tumo's window TITLE, one a line.
a11y_window_texts() {
    local window queue node
    window=$(a11y_find filler "$1") || return 1
    queue=("$window")
    while [ ${#queue[@]} -gt 0 ]; do
        node=${queue[0]}
        queue=("${queue[@]:1}")
        # shellcheck disable=SC2086
        [ "$(a11y_role $node)" = "text" ] &&
            a11y -- call $node org.a11y.atspi.Text GetText ii 0 -1 | sed -n 's/^s "\(.*\)"$/\1/p' | unescape
        # shellcheck disable=SC2086
        mapfile -t -O ${#queue[@]} queue < <(a11y_children $node)
    done
}

# Working a window of tumo as its user does, found through the accessibility tree.
# in_window TITLE ROLE NAME [NTH]: "bus path" of the NTH (from 1) accessible object with that role
# and name inside tumo's window TITLE; an empty NAME matches any name.
in_window() {
    local window queue node n=0
    window=$(a11y_find filler "$1") || return 1
    queue=("$window")
    while [ ${#queue[@]} -gt 0 ]; do
        node=${queue[0]}
        queue=("${queue[@]:1}")
        # shellcheck disable=SC2086
        if [ "$(a11y_role $node)" = "$2" ] && { [ -z "$3" ] || [ "$(a11y_name $node)" = "$3" ]; }; then
            n=$((n + 1))
            [ "$n" -eq "${4:-1}" ] && { echo "$node"; return 0; }
        fi
        # shellcheck disable=SC2086
        mapfile -t -O ${#queue[@]} queue < <(a11y_children $node)
    done
    return 1
}

# click TITLE ROLE NAME [NTH] [MODIFIER] [COUNT]: clicks the middle of that object where the
# screen shows it, COUNT times (2: a double-click), with MODIFIER held if given.
click() {
    local node extents x y w h
    node=$(in_window "$1" "$2" "$3" "${4:-1}") || fail "no $2 \"$3\" in the window \"$1\""
    # shellcheck disable=SC2086
    extents=$(a11y call $node org.a11y.atspi.Component GetExtents u 0)
    read -r _ x y w h <<<"$extents"
    [ -n "$h" ] || fail "no place on the screen for $2 \"$3\" of \"$1\""
    xdotool mousemove --sync $((x + w / 2)) $((y + h / 2))
    [ -n "${5:-}" ] && xdotool keydown "$5"
    xdotool click --repeat "${6:-1}" --delay 120 1
    [ -n "${5:-}" ] && xdotool keyup "$5"
    sleep 0.2
}

# names TITLE ROLE NTH: the names of the children of that object, one a line (a list's entries).
names() {
    local node child
    node=$(in_window "$1" "$2" "" "$3") || return 1
    # shellcheck disable=SC2086
    a11y_children $node | while read -r child; do
        # shellcheck disable=SC2086
        a11y_name $child
    done
}

# ok_box TEXT: the box "tumo" comes; Return answers it.
ok_box() {
    local box
    wait_window 10 "tumo" box
    keys "$box" Return
    wait_window_gone 10 "tumo"
}

screenshot() {
    if command -v import >/dev/null; then
        import -window root "$OUTDIR/$1.png" && note "screenshot: $OUTDIR/$1.png"
    fi
}
