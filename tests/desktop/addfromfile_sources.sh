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
