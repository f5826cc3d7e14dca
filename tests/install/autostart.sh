#!/bin/sh
# Start at Login in a tumo installed under a prefix of the test's own, with a blank in it: the
# autostart entry it writes runs the launcher of that install with --tray, whatever prefix the
# build was configured for. The tray menu is chosen from through the menu the tray item exports
# on a private session bus, as a panel does.
# Usage: autostart.sh BUILD_DIR
set -eu
BUILD=${1:?usage: autostart.sh BUILD_DIR}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
p="$tmp/my prefix"
cmake --install "$BUILD" --prefix "$p" >/dev/null
mkdir -p "$tmp/run"

# Runs on the private bus: starts tumo, waits for its item's menu to hold Start at Login (5005),
# chooses it, and waits for the entry.
cat >"$tmp/inner.sh" <<'INNER'
set -eu
tumo=$1 tmp=$2
(cd "$tmp/run" && exec env HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp" QT_QPA_PLATFORM=offscreen "$tumo") \
  >"$tmp/tumo.log" 2>&1 &
pid=$!
item=org.kde.StatusNotifierItem-$pid-1
menu() { gdbus call --session --dest "$item" --object-path /StatusNotifierItem/Menu \
  --method com.canonical.dbusmenu.GetLayout -- 0 -1 '@as []' 2>/dev/null; }
n=0
until menu | grep -q "5005,"; do
  n=$((n + 1))
  [ "$n" -lt 100 ] || { echo "the menu of $item never held Start at Login: $(menu) $(cat "$tmp/tumo.log")"; kill "$pid"; exit 1; }
  sleep 0.1
done
gdbus call --session --dest "$item" --object-path /StatusNotifierItem/Menu \
  --method com.canonical.dbusmenu.Event -- 5005 clicked '<0>' 0 >/dev/null
n=0
until [ -f "$tmp/config/autostart/org.tumo.Tumo.desktop" ]; do
  n=$((n + 1))
  [ "$n" -lt 100 ] || { kill "$pid"; echo "no autostart entry was written"; exit 1; }
  sleep 0.1
done
kill "$pid"
wait "$pid" || true
INNER
dbus-run-session -- sh "$tmp/inner.sh" "$p/bin/tumo" "$tmp" || fail "Start at Login"

entry=$tmp/config/autostart/org.tumo.Tumo.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "\"$p/libexec/tumo/tumo-desktop\" --tray" ] || fail "the autostart entry runs $exec_line"
# As the desktop splits it into words: the installed launcher, and --tray.
eval "set -- $exec_line"
[ "$#" -eq 2 ] && [ "$1" = "$p/libexec/tumo/tumo-desktop" ] && [ -x "$1" ] && [ "$2" = --tray ] ||
  fail "the autostart entry's Exec splits into $*"
command -v desktop-file-validate >/dev/null && { desktop-file-validate "$entry" || fail "desktop-file-validate"; }
echo "autostart entry: Exec=$exec_line"
