#!/bin/sh
# Builds the Debian package from a copy of this source tree, runs lintian on it (errors fail),
# installs it on this machine with apt-get and checks the installed programs: tumo-verses
# --help, and tumo under Xvfb started as its desktop entry starts it (tests/package/installed.sh).
# A tumo package that was not installed before is removed again afterwards.
# Runs apt-get as root, or through sudo; the packages it needs are installed first.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" build-essential debhelper lintian
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tumo-package.XXXXXX")
was_installed=$(dpkg-query -W -f='${Status}' tumo 2>/dev/null | grep -c "install ok installed" || true)
cleanup() {
  if [ "$was_installed" = 0 ] && dpkg-query -W -f='${Status}' tumo 2>/dev/null | grep -q "install ok installed"; then
    $sudo apt-get purge -y -qq tumo >/dev/null 2>&1 || echo "package-check: could not remove tumo again" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The files of the tree as git sees them (untracked ones too, ignored ones not).
src=$work/tumo-1.0
mkdir -p "$src"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$src")
else
  tar -C "$root" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$src" -xf -
fi

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
echo "package-check: dpkg-buildpackage -us -uc -b (log: $work/build.log while it runs)"
if ! (cd "$src" && timeout 1800 dpkg-buildpackage -us -uc -b -j"$jobs") >"$work/build.log" 2>&1; then
  tail -n 60 "$work/build.log"
  echo "package-check: FAIL: the package did not build" >&2
  exit 1
fi
grep -E "tests passed|tests failed" "$work/build.log" | sed 's/^/package-check: package build tests: /'
deb=$(ls "$work"/tumo_1.0-1_*.deb)
echo "package-check: built $(basename "$deb")"

# lintian refuses nothing as root but says so; its tags are listed, errors fail.
if ! lintian --fail-on error "$work"/tumo_1.0-1_*.changes >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log"
  echo "package-check: FAIL: lintian reports errors" >&2
  exit 1
fi
grep -v "running with root privileges" "$work/lintian.log" | sed 's/^/package-check: lintian: /' || true

DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; echo "package-check: FAIL: apt-get install $deb" >&2; exit 1; }
/usr/bin/tumo-verses --help | grep -q "^Usage: tumo-verses" ||
  { echo "package-check: FAIL: the installed tumo-verses --help" >&2; exit 1; }
echo "package-check: installed; /usr/bin/tumo-verses --help runs"
timeout 300 bash "$root/tests/package/installed.sh" /usr/share/applications/org.tumo.Tumo.desktop "$root/test-output" ||
  { echo "package-check: FAIL: the installed tumo under Xvfb" >&2; exit 1; }
echo "package-check: passed"
