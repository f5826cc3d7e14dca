#!/bin/sh
# The installed tumo on the command line, in an environment with no display of its own: --help
# and --version print to standard output and exit 0 without opening a display, --help lists
# options the man page documents; with no display to open, or one that cannot be reached, one
# line on standard error and exit code 1 (not an abort).
# Usage: options.sh BUILD_DIR
set -eu
BUILD=${1:?usage: options.sh BUILD_DIR}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
p=$tmp/prefix
cmake --install "$BUILD" --prefix "$p" >/dev/null
mkdir -p "$tmp/run"
# An X display number nothing listens on.
n=4711
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done

# CASE|ENVIRONMENT|ARGUMENTS|EXIT CODE|FIRST LINE OF STDOUT (- none)|STDERR (- none)
while IFS='|' read -r name environment args rc out err; do
  code=0
  # shellcheck disable=SC2086
  (cd "$tmp/run" && env -i PATH="$PATH" HOME="$tmp" XDG_RUNTIME_DIR="$tmp" $environment "$p/bin/tumo" $args) \
    >"$tmp/out" 2>"$tmp/err" || code=$?
  [ "$code" -eq "$rc" ] || fail "$name: exit code $code, expected $rc: $(cat "$tmp/err")"
  if [ "$out" = - ]; then
    [ ! -s "$tmp/out" ] || fail "$name: printed $(cat "$tmp/out")"
  else
    [ "$(head -n 1 "$tmp/out")" = "$out" ] || fail "$name: printed $(head -n 1 "$tmp/out"), expected $out"
  fi
  if [ "$err" = - ]; then
    [ ! -s "$tmp/err" ] || fail "$name: said $(cat "$tmp/err")"
  else
    [ "$(cat "$tmp/err")" = "$err" ] || fail "$name: said $(cat "$tmp/err"), expected the one line $err"
  fi
  [ -z "$(ls -A "$tmp/run")" ] || fail "$name: left $(ls -A "$tmp/run")"
done <<CASES
help||--help|0|Usage: tumo [OPTION]|-
help beside a toolkit option|DISPLAY=:$n|-platform xcb --help|0|Usage: tumo [OPTION]|-
version||--version|0|tumo 1.0|-
no display|||1|-|tumo: cannot open a display (DISPLAY and WAYLAND_DISPLAY are not set)
X display nobody runs|DISPLAY=:$n||1|-|tumo: cannot open a display (DISPLAY=:$n)
Wayland display nobody runs|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=tumo-none||1|-|tumo: cannot open a display (WAYLAND_DISPLAY=tumo-none)
Wayland session without its display|XDG_SESSION_TYPE=wayland DISPLAY=:$n WAYLAND_DISPLAY=tumo-none||1|-|tumo: cannot open a display (DISPLAY=:$n, WAYLAND_DISPLAY=tumo-none)
CASES

# Every option --help lists is in the man page.
"$p/bin/tumo" --help | sed -n 's/^  \(--[a-z-]*\) .*/\1/p' >"$tmp/options"
[ -s "$tmp/options" ] || fail "--help lists no options"
LC_ALL=C.UTF-8 groff -man -Tascii -P-cbou "$p/share/man/man1/tumo.1" >"$tmp/man" 2>/dev/null
while read -r option; do
  grep -q -- "^ *$option" "$tmp/man" || fail "the man page does not describe $option"
done <"$tmp/options"

# A full standard output is an error, not a silent success.
code=0
"$p/bin/tumo" --version >/dev/full 2>"$tmp/err" || code=$?
[ "$code" -eq 1 ] && grep -q "^tumo: write error" "$tmp/err" || fail "--version into a full output: exit code $code, $(cat "$tmp/err")"
echo "options: help, version, and one line with exit code 1 without a display"
