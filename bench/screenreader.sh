#!/bin/bash
# The editor's Open, Add From File's Open and its search on the King James Bible with a screen
# reader (orca 43 with speech-dispatcher, espeak-ng speaking to a null sound device, the
# accessibility bus on) and without one, on a private Xvfb desktop. Each figure runs from the
# user's action (the menu command or the button, as the benchmark gives it) to a change on the
# screen, as the X server reports it (DAMAGE on the root window, bench/damagewatch.c):
#   first: the first change (the list drawn);
#   last:  the last change before the benchmark's next action, 1.5 s later: what a screen
#          reader's questions delay or add comes in here.
# A blinking text caret's changes (no more than 8 by 20 pixels each) are left out.
# The window benchmarks run afresh for every figure (the first Open of a process), RUNS times in
# each setting (default 7), their actions as the test driver gives them (the file dialog
# scripted); then the real program, started afresh for each figure: File > Setup, File > Open,
# the file's name typed into the real Open dialog and Return pressed (real-editor-open: from
# that key, so it counts the dialog's closing too). The medians are printed last, with the
# ratios with and without.
# Without: no screen reader and the bus's IsEnabled false, so Qt's bridge stays off.
# Needs orca, speech-dispatcher with speech-dispatcher-espeak-ng, at-spi2-core, Xvfb,
# libxdamage-dev and a build with
# -DTUMO_BUILD_BENCH=ON. Run by hand: screenreader.sh BENCH_BUILD_DIR [RUNS]
source "$(dirname "$0")/../tests/desktop/lib.sh"
BUILD=$(cd "${1:?usage: screenreader.sh BENCH_BUILD_DIR [RUNS]}" && pwd)
RUNS=${2:-7}
SETTLE_MS=1500

export HOME=$DESK_TMP/home XDG_CONFIG_HOME=$DESK_TMP/home/.config XDG_DATA_HOME=$DESK_TMP/home/.local/share
export XDG_RUNTIME_DIR=$DESK_TMP/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
printf 'AudioOutputMethod "alsa"\nDefaultModule espeak-ng\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n' \
    >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"

# What the session bus started for us (the accessibility bus, speech-dispatcher) has our
# runtime folder in its environment; it is ended by its id before the bus goes.
end_started() {
    local env pid
    for env in /proc/[0-9]*/environ; do
        pid=${env#/proc/}
        pid=${pid%/environ}
        [ "$pid" = "$$" ] && continue
        grep -qzx "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" "$env" 2>/dev/null && kill "$pid" 2>/dev/null
    done
}
trap 'end_started; cleanup' EXIT

start_x
start_wm
start_session_bus
dbus-update-activation-environment DISPLAY HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_RUNTIME_DIR

cc -O2 -o "$DESK_TMP/damagewatch" "$(dirname "$0")/damagewatch.c" -lXdamage -lX11 || fail "cannot build damagewatch"
"$DESK_TMP/damagewatch" >"$DESK_TMP/damage.txt" 2>"$DESK_TMP/damagewatch.log" &
DESK_PIDS+=($!)
wait_until 10 "the screen watcher" grep -q ready "$DESK_TMP/damage.txt"

a11y_status() {
    busctl --user set-property org.a11y.Bus /org/a11y/bus org.a11y.Status IsEnabled b "$1" &&
        busctl --user set-property org.a11y.Bus /org/a11y/bus org.a11y.Status ScreenReaderEnabled b "$1"
}

# run SETTING: RUNS fresh runs of each benchmark, their marks kept as "SETTING RUN NAME NS".
run() {
    local setting=$1 i bench filter="" marks
    for i in $(seq "$RUNS"); do
        for bench in editor_bench editor_bench addfromfile_bench; do
            case $bench:$filter in
            editor_bench:BM_EditorFirstOpen/) filter=BM_EditorFirstOpenFromTheList ;;
            editor_bench:*) filter=BM_EditorFirstOpen/ ;;
            *) filter='BM_OpenSourceFirst|BM_SearchToPaintedResults' ;;
            esac
            marks=$DESK_TMP/marks
            : >"$marks"
            TUMO_BENCH_MARKS=$marks TUMO_BENCH_SETTLE_MS=$SETTLE_MS QT_QPA_PLATFORM=xcb \
                "$BUILD/bench/$bench" --benchmark_filter="$filter" --benchmark_min_time=0.05 \
                >>"$DESK_TMP/$setting.out" 2>&1 || fail "$bench failed ($setting)"
            # The first mark of each name: later searches run warm.
            awk -v s="$setting" -v r="$i" '!seen[$1]++ { print s, r, $1, $2 }' "$marks" >>"$DESK_TMP/all-marks"
        done
    done
}

# real SETTING: the real program's File > Open of the same file, RUNS times.
real() {
    local setting=$1 i dir mark kjv
    kjv=$(ls -t "${TMPDIR:-/tmp}"/tumo-bench-kjv-*.tum | head -n 1)
    for i in $(seq "$RUNS"); do
        dir=$DESK_TMP/work-$setting-$i
        mkdir -p "$dir"
        start_tumo "$BUILD/display/tumo" "$dir"
        wait_window 20 "Tumo (Version 1.0)" main
        sleep 1  # a screen reader reads the new window first
        keys "$main" alt+f Down Return
        poll 5 window_shown "Verses File Setup" || keys "$main" Escape alt+f Down Return
        wait_window 20 "Verses File Setup" editor
        sleep 1
        open_file_menu "$editor"
        keys "$editor" Down Down Return
        wait_window 20 "Open" dialog
        xdotool type --clearmodifiers --delay 100 "$kjv"
        sleep "$((SETTLE_MS / 1000)).$((SETTLE_MS % 1000))"
        mark=$(date +%s%N)
        xdotool key Return
        sleep "$((SETTLE_MS / 1000)).$((SETTLE_MS % 1000))"
        window_gone "Open" || fail "the Open dialog did not close ($setting)"
        echo "$setting $i real-editor-open $mark" >>"$DESK_TMP/all-marks"
        kill "$TUMO_PID"
        wait "$TUMO_PID" 2>/dev/null
    done
}

a11y_status false
run without
real without

a11y_status true
orca --replace >"$DESK_TMP/orca.log" 2>&1 &
DESK_PIDS+=($!)
sleep 5
kill -0 "${DESK_PIDS[-1]}" 2>/dev/null || fail "orca did not start"
spd-say -w "ready" || fail "speech-dispatcher does not speak"
run with
real with
grep -h "accessible=" "$DESK_TMP/with.out" | grep -q "accessible=1" || fail "the bridge was not on with orca"

# Each mark against the screen's changes after it, before the next action.
awk -v settle=$((SETTLE_MS * 1000000)) '
    FNR == NR { if ($1 != "ready" && ($2 > 8 || $3 > 20)) t[++n] = $1; next }
    {
        first = ""; last = ""
        for (i = 1; i <= n; ++i) {
            if (t[i] < $4) continue
            if (t[i] >= $4 + settle) break
            if (first == "") first = t[i]
            last = t[i]
        }
        if (first == "") { print $1, $2, $3, "none", "none"; next }
        printf "%s %s %s %.1f %.1f\n", $1, $2, $3, (first - $4) / 1e6, (last - $4) / 1e6
    }' "$DESK_TMP/damage.txt" "$DESK_TMP/all-marks" >"$DESK_TMP/figures"
echo "setting run action first_ms last_ms"
cat "$DESK_TMP/figures"
echo
echo "medians: action setting first_ms last_ms"
for action in editor-open editor-open-from-list addfromfile-open search real-editor-open; do
    for setting in without with; do
        for col in 4 5; do
            awk -v a=$action -v s=$setting -v c=$col '$1 == s && $3 == a && $c != "none" { print $c }' "$DESK_TMP/figures" |
                sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "%s ", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2); else printf "- " }'
        done | { read -r first last; echo "$action $setting $first $last"; }
    done
done | awk '{ print } $2 == "without" { f[$1] = $3; l[$1] = $4 } $2 == "with" && f[$1] > 0 {
    printf "%s ratio with/without: first %.2f, last %.2f\n", $1, $3 / f[$1], $4 / l[$1] }'
