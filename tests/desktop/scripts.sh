#!/bin/bash
# Text in every script, in the real tumo with real key events: started in a folder named in
# Cyrillic, the editor opens a verse file named in Greek that holds only Windows-1252 text; four
# verses typed in Greek, Hebrew, Cyrillic and Chinese are added and saved. tumo-verses dump gives
# back what was typed, from a file now marked UTF-8; the main window opens the file and starts;
# the pop-up shows each verse as it steps through the file (read through the accessibility
# tree); tumo.ini names the file in UTF-8. Screenshots of the editor and the pop-up are left in
# OUTDIR.
# Usage: scripts.sh TUMO OUTDIR TUMO_VERSES
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: scripts.sh TUMO OUTDIR TUMO_VERSES}
OUTDIR=${2:?usage: scripts.sh TUMO OUTDIR TUMO_VERSES}
TUMO_VERSES=${3:?usage: scripts.sh TUMO OUTDIR TUMO_VERSES}
MAIN="Tumo (Version 1.0)"
EDITOR="Verses File Setup"
POPUP="Tumo"

# xdotool types a character the keyboard map lacks by mapping a spare key to it first; given
# time, the program sees every one (under load it may still miss one).
typed_slowly() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1" >/dev/null 2>&1
    xdotool type --clearmodifiers --delay 200 "$2"
}

start_x
start_wm
start_session_bus
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

dir="$(work_dir)/Стихи"
mkdir -p "$dir"
file="$dir/λόγια.tum"
printf '%s\n' "Café" "naïve" | "$TUMO_VERSES" make --minutes 1 "$file" || fail "tumo-verses make failed"
"$TUMO_VERSES" info "$file" | grep -qx 'encoding: Windows-1252' || fail "the first file is not Windows-1252"

start_tumo "$TUMO" "$dir"
wait_window 20 "$MAIN" main
wait_until 10 "tumo on the accessibility bus" a11y_connect

keys "$main" alt+f Down Return
wait_window 20 "$EDITOR" editor
# File > Open through the real dialog, whose name field has the focus.
open_file_menu "$editor"
keys "$editor" Down Down Return
wait_window 20 "Open" dialog
typed_slowly "$dialog" "$file"
keys "$dialog" Return
wait_window_gone 10 "Open"
sleep 0.5  # the editor takes the focus back

references=("Ιωάννης 1:1" "בראשית 1:1" "Бытие 1:1" "静夜思")
texts=("Ἐν ἀρχῇ ἦν ὁ λόγος" "בראשית ברא אלהים" "В начале сотворил Бог" "床前明月光，疑是地上霜。")
# The focus is in Reference/Title after Open and after ADD; Tab leads to Verse/Saying, then ADD.
# A field that did not get every character (see typed_slowly) is typed again, three times at
# most, before ADD.
editor_shows() { a11y_window_texts "$EDITOR" | grep -qxF "$1"; }
for i in 0 1 2 3; do
    for try in 1 2 3; do
        typed_slowly "$editor" "${references[$i]}"
        keys "$editor" Tab
        typed_slowly "$editor" "${texts[$i]}"
        editor_shows "${references[$i]}" && editor_shows "${texts[$i]}" && break
        [ "$try" -lt 3 ] || fail "the editor did not get \"${references[$i]}\" / \"${texts[$i]}\": $(a11y_window_texts "$EDITOR")"
        note "typed again: the editor shows $(a11y_window_texts "$EDITOR" | tr '\n' '|')"
        keys "$editor" ctrl+a BackSpace shift+Tab ctrl+a BackSpace
    done
    keys "$editor" Tab space
done
sleep 0.5
if command -v import >/dev/null; then
    import -window root "$OUTDIR/scripts-editor.png" && note "screenshot: $OUTDIR/scripts-editor.png"
fi
open_file_menu "$editor"
keys "$editor" Down Down Down Return
wait_window 20 "tumo" box
keys "$box" Return
wait_window_gone 10 "tumo"
keys "$editor" Escape  # saved: no question
wait_window_gone 10 "$EDITOR"

expected=$(printf '%s\n' "Café" "naïve" "%" "${references[0]}" "${texts[0]}" "%" "${references[1]}" "${texts[1]}" \
    "%" "${references[2]}" "${texts[2]}" "%" "${references[3]}" "${texts[3]}")
actual=$("$TUMO_VERSES" dump "$file") || fail "tumo-verses dump failed on $file"
if [ "$actual" != "$expected" ]; then
    printf -- '--- expected:\n%s\n--- dump:\n%s\n' "$expected" "$actual" >&2
    fail "the saved file does not hold what was typed"
fi
"$TUMO_VERSES" info "$file" | grep -qx 'encoding: UTF-8' || fail "the saved file is not marked UTF-8"
note "typed in four scripts, saved; tumo-verses dump gives them back from a UTF-8 file"

# The main window's File > Open, then Start: the first pop-up comes within the minute.
keys "$main" alt+f Return
wait_window 20 "Open" dialog
typed_slowly "$dialog" "$file"
keys "$dialog" Return
wait_window_gone 10 "Open"
a11y_press Start
wait_window 75 "$POPUP" popup
popup_shows() { a11y_window_texts "$POPUP" | grep -qxF "$1"; }
wait_until 10 "the pop-up to show \"Café\"" popup_shows "Café"
for i in 0 1 2 3; do
    a11y_press ">"
    wait_until 10 "the pop-up to show \"${references[$i]}\"" popup_shows "${references[$i]}"
    popup_shows "${texts[$i]}" || fail "the pop-up shows ${references[$i]} without its text: $(a11y_window_texts "$POPUP")"
    if [ "$i" -eq 3 ] && command -v import >/dev/null; then
        import -window root "$OUTDIR/scripts-popup.png" && note "screenshot: $OUTDIR/scripts-popup.png"
    fi
done
note "the pop-up steps through the verses and shows each in its script"
a11y_press Close
wait_window_gone 10 "$POPUP"

a11y_press Quit
wait_window 10 "Question"
a11y_press Yes
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "Quit: tumo exited with $TUMO_RC, expected 0"
[ "$(ini_value "$dir/tumo.ini" FileName)" = "$file" ] || fail "tumo.ini names '$(ini_value "$dir/tumo.ini" FileName)'"
note "Quit: exit 0; tumo.ini in the Cyrillic folder names the Greek file in UTF-8"
