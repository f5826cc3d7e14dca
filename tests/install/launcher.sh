#!/bin/sh
# The launcher the desktop entry runs, installed under a prefix with a blank in it: the entry's
# Exec starts it, and tumo starts in $XDG_CONFIG_HOME/tumo, or ~/.config/tumo
# when that is unset, empty or relative, made when missing; where it cannot be made, tumo is
# not started. The installed tumo is replaced by one that tells where it was started.
# Usage: launcher.sh BUILD_DIR
set -eu
BUILD=${1:?usage: launcher.sh BUILD_DIR}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
p="$tmp/my prefix"
cmake --install "$BUILD" --prefix "$p" >/dev/null
printf '#!/bin/sh\npwd >"%s/started"\n' "$tmp" >"$p/bin/tumo"
launcher=$p/libexec/tumo/tumo-desktop

# The Exec line as the desktop splits it into words (its quoting is the shell's double quotes).
exec_line=$(sed -n 's/^Exec=//p' "$p/share/applications/org.tumo.Tumo.desktop")
eval "set -- $exec_line"
[ "$#" -eq 1 ] && [ "$1" = "$launcher" ] || fail "the desktop entry runs $exec_line"
(unset XDG_CONFIG_HOME; HOME=$tmp "$@") || fail "the desktop entry's Exec failed"
[ "$(cat "$tmp/started")" = "$tmp/.config/tumo" ] || fail "the desktop entry started tumo in $(cat "$tmp/started")"

# CASE XDG_CONFIG_HOME(- for unset) EXPECTED-FOLDER
while read -r name config expected; do
  home=$tmp/$name/home
  mkdir -p "$home"
  rm -f "$tmp/started"
  expected=$(eval echo "$expected")
  if [ "$config" = - ]; then
    (unset XDG_CONFIG_HOME; HOME=$home "$launcher")
  else
    (cd "$tmp/$name" && HOME=$home XDG_CONFIG_HOME=$(eval echo "$config") "$launcher")
  fi
  [ -f "$tmp/started" ] || fail "$name: tumo was not started"
  [ "$(cat "$tmp/started")" = "$expected" ] || fail "$name: started in $(cat "$tmp/started"), expected $expected"
done <<CASES
unset - \$home/.config/tumo
empty '' \$home/.config/tumo
relative conf \$home/.config/tumo
absolute $tmp/absolute/conf $tmp/absolute/conf/tumo
CASES
[ ! -e "$tmp/relative/conf" ] || fail "a relative XDG_CONFIG_HOME was used"

# A file where the folder should be: a message, and no tumo.
touch "$tmp/blocked"
rm -f "$tmp/started"
rc=0
HOME=$tmp XDG_CONFIG_HOME=$tmp/blocked "$launcher" 2>"$tmp/err" || rc=$?
[ "$rc" -ne 0 ] || fail "the launcher succeeded without its folder"
[ ! -e "$tmp/started" ] || fail "tumo was started without its folder"
grep -q "cannot use $tmp/blocked/tumo" "$tmp/err" || fail "no message: $(cat "$tmp/err")"
echo "launcher: the settings folder in each case, none when it cannot be made"
