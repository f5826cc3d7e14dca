#!/bin/bash
# Add From File in the real tumo over sources that are not verse files: File > Open of a fortune
# collection (a name without an extension) through the real file dialog, whose entries fill the
# source list as "name N"; then File > Open Bible..., the King James Version of sword-text-kjv
# picked with the mouse and OK: the caption names the Bible and the list holds its 31,102 verses.
# Screenshots of Open Bible and of the window with the Bible are left in OUTDIR.
# Usage: addfromfile_sources.sh TUMO OUTDIR TUMO_VERSES
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: addfromfile_sources.sh TUMO OUTDIR TUMO_VERSES}
OUTDIR=${2:?usage: addfromfile_sources.sh TUMO OUTDIR TUMO_VERSES}
MAIN="Tumo (Version 1.0)"
EDITOR="Verses File Setup"
ADD="Add From File"
BIBLE_ROW="King James Version (engKJV2006eb, en)"

[ -f /usr/share/sword/mods.d/engKJV2006eb.conf ] || { echo "sword-text-kjv is not installed: skipped"; exit 77; }

start_x
start_wm
start_session_bus
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

dir=$(work_dir)
export XDG_CACHE_HOME="$dir/cache"
fortunes="$dir/haiku"
printf '%s\n' "An old silent pond" "A frog jumps into the pond" "%" "Autumn moonlight" "a worm digs silently" "%" \
    >"$fortunes"

start_tumo "$TUMO" "$dir"
wait_window 20 "$MAIN" main
wait_until 10 "tumo on the accessibility bus" a11y_connect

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

keys "$main" alt+f Down Return
wait_window 20 "$EDITOR" editor
open_file_menu "$editor"
keys "$editor" Down Down Down Down Down Return
wait_window 20 "$ADD" add
note "Add From File shown"

# File > Open of the fortune collection.
open_file_menu "$add"
keys "$add" Down Return
wait_window 20 "Open" open
typed "$open" "$fortunes"
keys "$open" Return
wait_until 20 "the caption of Add From File to become the file's path" window_shown "$fortunes"
add=$(find_window "$fortunes" | head -n 1) || exit 1
actual=$(names "$fortunes" list 1 | paste -sd ,)
[ "$actual" = "haiku 1,haiku 2" ] || fail "the fortune collection's verses: $actual"
note "fortunes opened: $actual"

# File > Open Bible...: Open, Open Bible...
open_file_menu "$add"
keys "$add" Down Down Return
wait_window 20 "Open Bible" bible
click "Open Bible" "list item" "$BIBLE_ROW"
screenshot openbible
click "Open Bible" "push button" "OK"
wait_until 60 "the caption of Add From File to name the Bible" window_shown "King James Version"
add=$(find_window "King James Version" | head -n 1) || exit 1
in_window "King James Version" label "31102 Verses: (double click to view)" >/dev/null ||
    fail "the source list does not say 31102 verses"
screenshot bible
note "Bible opened: 31102 verses"

keys "$add" Escape
wait_window_gone 10 "King James Version"
keys "$editor" Escape
wait_window_gone 10 "$EDITOR"
keys "$main" Escape
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "Quit: tumo exited with $TUMO_RC, expected 0"
note "Quit: exit 0"
