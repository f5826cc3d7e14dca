#!/bin/bash
# The installed tumo, started as its desktop entry starts it, on an X desktop with a HOME of its
# own: it runs in ~/.config/tumo, made for it; File > Help opens the installed help page (through
# a stand-in xdg-open that notes what it is given); File > Open takes a sample verse file; Quit
# leaves tumo.ini in ~/.config/tumo naming it; started again the same way, with no program on
# PATH that opens pages, tumo runs the sample at once, File > Help says it cannot open the page,
# and Quit asks, as it does only while verses are shown. A screenshot of that main window is
# left in OUTDIR when given.
# Usage: installed.sh [DESKTOP_ENTRY [OUTDIR]]
source "$(dirname "$0")/../desktop/lib.sh"
ENTRY=${1:-/usr/share/applications/org.tumo.Tumo.desktop}
OUTDIR=${2:-}
MAIN="Tumo (Version 1.0)"
[ -f "$ENTRY" ] || fail "no desktop entry at $ENTRY"
data=$(dirname "$(dirname "$ENTRY")")/tumo
sample=$data/samples/psalms.tum
[ -f "$sample" ] || fail "no sample verse file at $sample"

start_x
start_wm
unset XDG_CONFIG_HOME
config=$HOME/.config/tumo

fake=$DESK_TMP/bin
mkdir -p "$fake"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s/opened"\n' "$DESK_TMP" >"$fake/xdg-open"
chmod +x "$fake/xdg-open"
export PATH="$fake:$PATH"

exec_line=$(sed -n 's/^Exec=//p' "$ENTRY")
[ -n "$exec_line" ] || fail "the desktop entry has no Exec line"
# Started from a folder of its own, which must stay empty: the desktop entry chooses the folder.
elsewhere=$DESK_TMP/elsewhere
mkdir -p "$elsewhere"
# What the launcher needs, and no page opener (xdg-open, a browser).
bare=$DESK_TMP/bare
mkdir -p "$bare"
ln -s "$(command -v dirname)" "$(command -v mkdir)" "$bare"/
start_entry() {
    # The Exec line has no field codes and no quoting: its words are the command.
    # shellcheck disable=SC2086
    (cd "$elsewhere" && PATH=${1:-$PATH} && exec $exec_line) >>"$DESK_TMP/tumo.log" 2>&1 &
    TUMO_PID=$!
    DESK_PIDS+=("$TUMO_PID")
}

start_entry
wait_window 20 "$MAIN" main
[ -d "$config" ] || fail "$config was not made"
[ "$(readlink -f "/proc/$TUMO_PID/cwd")" = "$(readlink -f "$config")" ] ||
    fail "tumo runs in $(readlink -f "/proc/$TUMO_PID/cwd"), expected $config"
note "started as the desktop entry starts it: running in $config"

# File > Help: the items are Open, Setup, Options..., Help.
keys "$main" alt+f Down Down Down Return
opened_help() { grep -qx "file://$data/help/tumo.htm" "$DESK_TMP/opened" 2>/dev/null; }
wait_until 10 "xdg-open to be asked for the help page" opened_help
window_shown "Error" && fail "File > Help gave an error"
note "File > Help: $(cat "$DESK_TMP/opened")"

# File > Open: the name field of the file dialog has the focus.
keys "$main" alt+f Return
wait_window 20 "Open" dialog
xdotool type --clearmodifiers --delay 15 "$sample"
keys "$dialog" Return
wait_window_gone 10 "Open"
sleep 1
window_shown "tumo" && fail "opening $sample gave a message"
keys "$main" Escape
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "Quit: tumo exited with $TUMO_RC"
[ "$(ini_value "$config/tumo.ini" FileName)" = "$sample" ] ||
    fail "tumo.ini in $config does not name $sample: $(cat "$config/tumo.ini" 2>&1)"
[ -z "$(ls -A "$elsewhere")" ] || fail "tumo wrote into the folder it was started from: $(ls -A "$elsewhere")"
note "File > Open took $sample; Quit wrote $config/tumo.ini"

# Again, with no page opener: the remembered sample runs at once, Help says it cannot open the
# page, and Quit asks first.
start_entry "$bare"
wait_window 20 "$MAIN" main
sleep 1
window_shown "tumo" && fail "the remembered sample gave a message"
keys "$main" alt+f Down Down Down Return
wait_window 10 "Error" error
send_key "$error" Return
wait_window_gone 10 "Error"
note "File > Help with no page opener: an error box"
if [ -n "$OUTDIR" ] && command -v import >/dev/null; then
    mkdir -p "$OUTDIR"
    import -window root "$OUTDIR/installed-main.png" && note "screenshot: $OUTDIR/installed-main.png"
fi
keys "$main" Escape
wait_window 10 "Question" question
send_key "$question" Return
wait_tumo_exit 10
[ "$TUMO_RC" -eq 0 ] || fail "Quit while running: tumo exited with $TUMO_RC"
note "started again: the sample ran at once; Quit asked and ended tumo with 0"
