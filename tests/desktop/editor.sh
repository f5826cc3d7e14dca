#!/bin/bash
# The verse file editor of the real tumo, worked from the keyboard: File > Setup opens "Verses
# File Setup"; three verses typed and added, the last moved to the top, saved through the real
# Save As dialog; tumo-verses dump of the file gives back exactly what was typed, in that order.
# Esc with unsaved changes asks "Save changes?": Cancel keeps the editor, No closes it.
# A screenshot of the filled editor is left in OUTDIR.
# Usage: editor.sh TUMO OUTDIR TUMO_VERSES
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: editor.sh TUMO OUTDIR TUMO_VERSES}
OUTDIR=${2:?usage: editor.sh TUMO OUTDIR TUMO_VERSES}
TUMO_VERSES=${3:?usage: editor.sh TUMO OUTDIR TUMO_VERSES}
MAIN="Tumo (Version 1.0)"
EDITOR="Verses File Setup"

start_x
start_wm

dir=$(work_dir)
start_tumo "$TUMO" "$dir"
wait_window 20 "$MAIN" main

# File > Setup: the menu opens on "Open"; "Setup" is the next item.
keys "$main" alt+f Down Return
wait_window 20 "$EDITOR" editor
note "editor $editor shown"

# The focus starts in Reference/Title; Tab goes to Verse/Saying, then to ADD. After ADD the
# focus is back in Reference/Title.
add_verse() {
    typed "$editor" "$1"
    keys "$editor" Tab
    typed "$editor" "$2"
    if [ -n "${3:-}" ]; then
        keys "$editor" Return  # a new line in the verse
        typed "$editor" "$3"
    fi
    keys "$editor" Tab space
}
add_verse "Psalm 23:1" "The LORD is my shepherd;" "I shall not want."
add_verse "John 11:35" "Jesus wept."
add_verse "Genesis 1:1" "In the beginning God created the heaven and the earth."

# The list is last in the tab order: Shift+Tab from Reference/Title. End chooses the last verse;
# seven Tabs from the list lead to TOP (Reference, Verse, ADD, NEW, the check box, Minutes, TOP).
keys "$editor" shift+Tab End
keys "$editor" Tab Tab Tab Tab Tab Tab Tab space
sleep 0.5
if command -v import >/dev/null; then
    import -window root "$OUTDIR/editor.png" && note "screenshot: $OUTDIR/editor.png"
fi

# File > Save of an unnamed file opens the Save As dialog, whose name field has the focus.
saved="$dir/typed verses.tum"
open_file_menu "$editor"
keys "$editor" Down Down Down Return
wait_window 20 "Save As" save_as
typed "$save_as" "$saved"
keys "$save_as" Return
wait_window 20 "tumo" box
keys "$box" Return
wait_window_gone 10 "tumo"
[ -f "$saved" ] || fail "no file at $saved after Save"

expected=$(printf '%s\n' "Genesis 1:1" "In the beginning God created the heaven and the earth." "%" \
    "Psalm 23:1" "The LORD is my shepherd;" "I shall not want." "%" "John 11:35" "Jesus wept.")
actual=$("$TUMO_VERSES" dump "$saved") || fail "tumo-verses dump failed on $saved"
if [ "$actual" != "$expected" ]; then
    printf -- '--- expected:\n%s\n--- dump:\n%s\n' "$expected" "$actual" >&2
    fail "the saved file does not hold what was typed"
fi
note "saved through the Save As dialog; tumo-verses dump gives back the three verses, Genesis moved to the top"

# An unsaved change: the focus is back on TOP, two Tabs on is DOWN, which moves Genesis down.
# Esc asks then. Cancel (Esc) keeps the editor open; No (Alt+N) closes it.
keys "$editor" Tab Tab space
keys "$editor" Escape
wait_window 10 "Question" question
keys "$question" Escape
wait_window_gone 10 "Question"
window_shown "$EDITOR" || fail "Cancel of \"Save changes?\" closed the editor"
keys "$editor" Escape
wait_window 10 "Question" question
keys "$question" alt+n
wait_window_gone 10 "$EDITOR"
note "Esc with an unsaved change asked; Cancel kept the editor, No closed it"
[ "$("$TUMO_VERSES" dump "$saved")" = "$expected" ] || fail "No changed the saved file"

keys "$main" Escape
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "Quit: tumo exited with $TUMO_RC, expected 0"
note "Quit: exit 0"
