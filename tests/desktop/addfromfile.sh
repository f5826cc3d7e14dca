#!/bin/bash
# Add From File in the real tumo, worked with the mouse and the keyboard: from the editor, File >
# Add From File; File > Open of a verse file through the real file dialog; two verses picked and
# taken with "<"; two more merged under a description with "<<"; a search for a word with "Add
# All"; CLOSE. The editor's list then shows them in that order, and after Save through the real
# Save As dialog, tumo-verses dump of the file agrees. Controls are found, and clicked where they
# show, through the accessibility tree. Screenshots of both windows are left in OUTDIR.
# Usage: addfromfile.sh TUMO OUTDIR TUMO_VERSES
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: addfromfile.sh TUMO OUTDIR TUMO_VERSES}
OUTDIR=${2:?usage: addfromfile.sh TUMO OUTDIR TUMO_VERSES}
TUMO_VERSES=${3:?usage: addfromfile.sh TUMO OUTDIR TUMO_VERSES}
MAIN="Tumo (Version 1.0)"
EDITOR="Verses File Setup"
ADD="Add From File"
RESULTS="Search Results"

start_x
start_wm
start_session_bus
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

dir=$(work_dir)
source_file="$dir/source verses.tum"
printf '%s\n' "Gen 1:1" "In the beginning God created the heaven and the earth." "%" \
    "Gen 1:2" "And the earth was without form, and void;" "and darkness was upon the face of the deep." "%" \
    "Gen 1:3" "And God said, Let there be light: and there was light." "%" \
    "Gen 1:4" "And God saw the light, that it was good." "%" \
    "Ps 23:1" "The LORD is my shepherd; I shall not want." "%" \
    "Ps 27:1" "The LORD is my light and my salvation; whom shall I fear?" |
    "$TUMO_VERSES" make "$source_file" || fail "tumo-verses make failed"

start_tumo "$TUMO" "$dir"
wait_window 20 "$MAIN" main
wait_until 10 "tumo on the accessibility bus" a11y_connect

# File > Setup: the menu opens on "Open"; "Setup" is the next item.
keys "$main" alt+f Down Return
wait_window 20 "$EDITOR" editor
note "editor shown"

# File > Add From File: New, Open, Save, Save As, Add From File.
open_file_menu "$editor"
keys "$editor" Down Down Down Down Down Return
wait_window 20 "$ADD" add
note "Add From File shown"

# File > Open: the real file dialog, whose name field has the focus.
open_file_menu "$add"
keys "$add" Down Return
wait_window 20 "Open" open
typed "$open" "$source_file"
keys "$open" Return
wait_until 20 "the caption of Add From File to become the file's path" window_shown "$source_file"
add=$(find_window "$source_file" | head -n 1) || exit 1
ADD=$source_file
note "source opened: $(names "$ADD" list 1 | paste -sd ,)"

# Two verses picked out of order with Ctrl, taken with "<": they come in file order.
click "$ADD" "list item" "Gen 1:3"
click "$ADD" "list item" "Gen 1:1" 1 ctrl
click "$ADD" "push button" "<"

# Two more merged under a description with "<<".
click "$ADD" text "" 1
typed "$add" "Light and form"
click "$ADD" "list item" "Gen 1:2"
click "$ADD" "list item" "Gen 1:4" 1 ctrl
click "$ADD" "push button" "<<"
screenshot addfromfile

# A search for a word; "Add All" picks every match.
click "$ADD" text "" 2
typed "$add" "LORD"
click "$ADD" "push button" "Search"
wait_window 20 "$RESULTS" results
click "$RESULTS" "push button" "Add All"
ok_box
screenshot searchresults
click "$RESULTS" "push button" "Close"
wait_window_gone 10 "$RESULTS"

expected_list=$(printf '%s\n' "Gen 1:1" "Gen 1:3" "Light and form" "Ps 23:1" "Ps 27:1")
actual_list=$(names "$ADD" list 2)
[ "$actual_list" = "$expected_list" ] || fail "the list to add holds: $(echo $actual_list)"
click "$ADD" "push button" "Close"
wait_window_gone 10 "$ADD"
actual_list=$(names "$EDITOR" list 1)
[ "$actual_list" = "$expected_list" ] || fail "the editor's list holds: $(echo $actual_list)"
note "the editor's list: $(echo $actual_list)"

# File > Save of the unnamed file opens the Save As dialog.
saved="$dir/collected.tum"
open_file_menu "$editor"
keys "$editor" Down Down Down Return
wait_window 20 "Save As" save_as
typed "$save_as" "$saved"
keys "$save_as" Return
ok_box
expected=$(printf '%s\n' "Gen 1:1" "In the beginning God created the heaven and the earth." "%" \
    "Gen 1:3" "And God said, Let there be light: and there was light." "%" \
    "Light and form" "And the earth was without form, and void;" "and darkness was upon the face of the deep." \
    "And God saw the light, that it was good." "%" \
    "Ps 23:1" "The LORD is my shepherd; I shall not want." "%" \
    "Ps 27:1" "The LORD is my light and my salvation; whom shall I fear?")
actual=$("$TUMO_VERSES" dump "$saved") || fail "tumo-verses dump failed on $saved"
if [ "$actual" != "$expected" ]; then
    printf -- '--- expected:\n%s\n--- dump:\n%s\n' "$expected" "$actual" >&2
    fail "the saved file does not hold the collected verses"
fi
note "saved; tumo-verses dump agrees"

keys "$editor" Escape
wait_window_gone 10 "$EDITOR"
keys "$main" Escape
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "Quit: tumo exited with $TUMO_RC, expected 0"
note "Quit: exit 0"
