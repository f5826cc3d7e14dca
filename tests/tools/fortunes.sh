#!/bin/sh
# tumo-verses make --fortune on Debian's own collections: the Tang poems of fortunes-zh and the
# sayings of fortunes-ru (UTF-8), one verse per entry, dumped back without the terminal colours.
# Skipped (77) where neither package is installed.
# Usage: fortunes.sh TUMO_VERSES
set -eu
VERSES=${1:?usage: fortunes.sh TUMO_VERSES}
FORTUNES=/usr/share/games/fortunes
[ -f "$FORTUNES/tang300" ] || [ -d "$FORTUNES/ru" ] || { echo "fortunes-zh and fortunes-ru are not installed: skipped"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
esc=$(printf '\033')

# The entries of a fortune file that hold more than blank lines.
entries() { awk '{ sub(/\r$/, "") } /^%$/ { if (n) c++; n = 0; next } /[^ \t]/ { n = 1 } END { if (n) c++; print c + 0 }' "$1"; }

if [ -f "$FORTUNES/tang300" ]; then
    "$VERSES" make --fortune "$FORTUNES/tang300" "$tmp/tang300.tum"
    [ "$("$VERSES" list "$tmp/tang300.tum" | wc -l)" -eq 313 ] || fail "tang300 is not 313 poems"
    "$VERSES" info "$tmp/tang300.tum" | grep -qx 'encoding: UTF-8' || fail "tang300 is not UTF-8"
    [ "$("$VERSES" list "$tmp/tang300.tum" | head -n 1)" = "0	tang300 1" ] || fail "first reference"
    [ "$("$VERSES" list "$tmp/tang300.tum" | tail -n 1)" = "312	tang300 313" ] || fail "last reference"
    "$VERSES" dump "$tmp/tang300.tum" | grep -q "$esc" && fail "a colour escape is left"
    # The first poem: its title and poet, then its lines, as the file has them less the colours.
    "$VERSES" show "$tmp/tang300.tum" 0 >"$tmp/first"
    awk 'NR == 1 { print "tang300 1" } /^%$/ { exit } { print }' "$FORTUNES/tang300" | sed "s/$esc\[[0-9;]*m//g" >"$tmp/expected"
    cmp -s "$tmp/first" "$tmp/expected" || fail "first poem: $(cat "$tmp/first")"

    "$VERSES" make --fortune "$FORTUNES/tang300" --title --random --minutes 30 "$tmp/titled.tum"
    [ "$("$VERSES" list "$tmp/titled.tum" | wc -l)" -eq 313 ] || fail "titled: not 313 poems"
    title=$(head -n 1 "$FORTUNES/tang300" | sed "s/$esc\[[0-9;]*m//g")
    [ "$("$VERSES" list "$tmp/titled.tum" | head -n 1)" = "0	$title" ] || fail "the title is not the reference"
    "$VERSES" list "$tmp/titled.tum" | cut -f2 | grep -q "$esc" && fail "a title keeps its colour"
    "$VERSES" info "$tmp/titled.tum" | grep -qx 'order: random' || fail "not random"
    rc=0
    "$VERSES" make --fortune "$FORTUNES/tang300" --encoding windows-1252 "$tmp/no.tum" 2>"$tmp/err" || rc=$?
    [ "$rc" -eq 1 ] && [ ! -e "$tmp/no.tum" ] && grep -q 'verse 0 (tang300 1)' "$tmp/err" || fail "windows-1252 taken: $rc $(cat "$tmp/err")"
fi

if [ -d "$FORTUNES/ru" ]; then
    count=0
    for f in "$FORTUNES"/ru/*; do
        case $f in *.dat|*.u8) continue ;; esac
        name=${f##*/}
        "$VERSES" make --fortune "$f" "$tmp/ru.tum"
        n=$(entries "$f")
        [ "$("$VERSES" list "$tmp/ru.tum" | wc -l)" -eq "$n" ] || fail "$name: not $n entries"
        [ "$("$VERSES" list "$tmp/ru.tum" | tail -n 1)" = "$((n - 1))	$name $n" ] || fail "$name: last reference"
        count=$((count + 1))
    done
    [ "$count" -gt 0 ] || fail "no fortunes-ru collection found"
    "$VERSES" info "$tmp/ru.tum" | grep -qx 'encoding: UTF-8' || fail "fortunes-ru is not UTF-8"
fi
echo "fortune collections made"
