#!/bin/bash
# The real tumo in a language of po/, read through the accessibility tree: the main window's and
# the editor's buttons and labels say the language's words and none of the English ones, and in
# a language written right to left the main window is mirrored (Hide right of Quit, as the
# template has it left of Quit). A language whose catalog is not built here is skipped, naming it.
# Usage: language.sh TUMO OUTDIR TUMO_VERSES LANG
source "$(dirname "$0")/lib.sh"
TUMO=${1:?usage: language.sh TUMO OUTDIR TUMO_VERSES LANG}
OUTDIR=${2:?usage: language.sh TUMO OUTDIR TUMO_VERSES LANG}
TUMO_VERSES=${3:?usage: language.sh TUMO OUTDIR TUMO_VERSES LANG}
LANG_CODE=${4:?usage: language.sh TUMO OUTDIR TUMO_VERSES LANG}
SKIPPED=77
MAIN_WORDS=()
EDITOR_WORDS=()

# LANG CATALOG-DIR LOCALE MAIN-WORDS EDITOR-WORDS MIRRORED: the words are the catalog's for
# "Hide", "Quit", "Current Verse Filename:" and for "Reference/Title:", "Verse/Saying:".
case $LANG_CODE in
  de) LOCALE=de_DE.UTF-8 MAIN_WORDS=("Ausblenden" "Beenden" "Aktuelle Versdatei:")
      EDITOR_WORDS=("Stelle/Titel:" "Vers/Spruch:") MIRRORED=0 ;;
  he) LOCALE=he_IL.UTF-8 MIRRORED=1 ;;
  ar) LOCALE=ar_EG.UTF-8 MIRRORED=1 ;;
  *) fail "no row for $LANG_CODE" ;;
esac
ENGLISH=("Hide" "Quit" "Current Verse Filename:")

build=$(dirname "$TUMO")/..
catalog=$build/locale/$LANG_CODE/LC_MESSAGES/tumo.mo
if [ ! -f "$catalog" ]; then
  echo "SKIPPED: no catalog for $LANG_CODE (po/$LANG_CODE.po is not written yet)"
  exit $SKIPPED
fi
# The words of a row without its own list are the catalog's.
if [ ${#MAIN_WORDS[@]} -eq 0 ]; then
  for w in "Hide" "Quit" "Current Verse Filename:"; do
    MAIN_WORDS+=("$(TEXTDOMAINDIR=$build/locale LANGUAGE=$LANG_CODE LC_ALL=C.UTF-8 gettext -d tumo "$w")")
  done
  for w in "Reference/Title:" "Verse/Saying:"; do
    EDITOR_WORDS+=("$(TEXTDOMAINDIR=$build/locale LANGUAGE=$LANG_CODE LC_ALL=C.UTF-8 gettext -d tumo "$w")")
  done
fi

# The locale where it is generated, else the language through LANGUAGE alone.
if locale -a | grep -qix "${LOCALE%.UTF-8}.utf8"; then
  export LANG=$LOCALE
  unset LC_ALL LANGUAGE
else
  note "$LOCALE is not generated here: LANGUAGE=$LANG_CODE"
  export LC_ALL=C.UTF-8 LANGUAGE=$LANG_CODE
fi

start_x
start_wm
start_session_bus
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

dir=$(work_dir)
printf '%s\n' "Gen 1:1" "In the beginning God created the heaven and the earth." | "$TUMO_VERSES" make "$dir/v.tum" ||
  fail "tumo-verses make failed"
printf '[Tumo]\nFileName=%s\nLastVerse=0\n' "$dir/v.tum" >"$dir/tumo.ini"

MAIN=$(TEXTDOMAINDIR=$build/locale gettext -d tumo "Tumo (Version 1.0)")
EDITOR=$(TEXTDOMAINDIR=$build/locale gettext -d tumo "Verses File Setup")
start_tumo "$TUMO" "$dir"
wait_window 20 "$MAIN" main
wait_until 10 "tumo on the accessibility bus" a11y_connect
main_in_tree() { a11y_find filler "$MAIN" >/dev/null; }
wait_until 20 "the main window in the accessibility tree" main_in_tree

# controls TITLE: "role|x|name" of every button and label in tumo's window TITLE, one a line.
controls() {
  local window queue node role extents
  window=$(a11y_find filler "$1") || return 1
  queue=("$window")
  while [ ${#queue[@]} -gt 0 ]; do
    node=${queue[0]}
    queue=("${queue[@]:1}")
    # shellcheck disable=SC2086
    role=$(a11y_role $node)
    if [ "$role" = "push button" ] || [ "$role" = "label" ]; then
      # shellcheck disable=SC2086
      extents=$(a11y call $node org.a11y.atspi.Component GetExtents u 0)
      # shellcheck disable=SC2086
      echo "$role|$(awk '{print $2}' <<<"$extents")|$(a11y_name $node | unescape)"
    fi
    # shellcheck disable=SC2086
    mapfile -t -O ${#queue[@]} queue < <(a11y_children $node)
  done
}

expect_words() {  # expect_words TITLE WORD...
  local shown
  shown=$(controls "$1") || fail "no window \"$1\" in tumo's accessibility tree"
  for w in "${@:2}"; do
    grep -qF "|$w" <<<"$shown" || fail "\"$1\" has no \"$w\" in $LANG_CODE; it shows: $(cut -d'|' -f3 <<<"$shown" | tr '\n' ',')"
  done
  for w in "${ENGLISH[@]}"; do
    if cut -d'|' -f3 <<<"$shown" | grep -qxF "$w"; then fail "\"$1\" shows the English \"$w\""; fi
  done
  echo "$shown"
}

shown=$(expect_words "$MAIN" "${MAIN_WORDS[@]}") || exit 1
note "main window in $LANG_CODE: $(cut -d'|' -f3 <<<"$shown" | tr '\n' ',')"
hide_x=$(grep -F "push button|" <<<"$shown" | grep -F "|${MAIN_WORDS[0]}" | cut -d'|' -f2 | head -n 1)
quit_x=$(grep -F "push button|" <<<"$shown" | grep -F "|${MAIN_WORDS[1]}" | cut -d'|' -f2 | head -n 1)
[ -n "$hide_x" ] && [ -n "$quit_x" ] || fail "no place on the screen for the main window's buttons"
if [ "$MIRRORED" = 1 ]; then
  [ "$hide_x" -gt "$quit_x" ] || fail "the main window is not mirrored: ${MAIN_WORDS[0]} at $hide_x, ${MAIN_WORDS[1]} at $quit_x"
else
  [ "$hide_x" -lt "$quit_x" ] || fail "the main window is mirrored: ${MAIN_WORDS[0]} at $hide_x, ${MAIN_WORDS[1]} at $quit_x"
fi
import -window root "$OUTDIR/language-$LANG_CODE-main.png" 2>/dev/null || true

# File > Setup: the menu's first item is Open, Setup the next. The menu opens by its translated
# accelerator where that is a Latin letter, else by a click on it: at the window's right edge
# when the window is mirrored.
accel=$(TEXTDOMAINDIR=$build/locale gettext -d tumo "&File" | sed -n 's/.*&\([A-Za-z]\).*/\1/p' | tr 'A-Z' 'a-z')
if [ -n "$accel" ]; then
  keys "$main" "alt+$accel" Down Return
else
  read -r wx wy ww < <(xwininfo -id "$main" | awk -F: '/Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2}
    /Width/ {w=$2} END {print x, y, w}')
  if [ "$MIRRORED" = 1 ]; then mx=$((wx + ww - 18)); else mx=$((wx + 18)); fi
  xdotool mousemove --sync "$mx" $((wy + 9)) click 1
  sleep 0.5
  xdotool key --delay 60 Down Down Return  # opened by the mouse, the menu has no item chosen yet
fi
wait_window 20 "$EDITOR" editor
editor_in_tree() { a11y_find filler "$EDITOR" >/dev/null; }
wait_until 20 "the editor in the accessibility tree" editor_in_tree
expect_words "$EDITOR" "${EDITOR_WORDS[@]}" >/dev/null || exit 1
import -window root "$OUTDIR/language-$LANG_CODE-editor.png" 2>/dev/null || true
note "$LANG_CODE: the main window and the editor read in the language"
