#!/bin/sh
# Builds Tumo and runs the whole test suite: unit and window tests, the desktop checks under
# Xvfb, the Debian package built, installed and started (PACKAGE_CHECK=0 skips it), the tests
# again in a sanitizer build (SANITIZE=0 skips it), then the verse file fuzzer for FUZZ_SECONDS
# (default 60; 0 skips it).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure -j"$(nproc)"
if [ "${PACKAGE_CHECK:-1}" != 0 ]; then
  "$root/scripts/package-check.sh"
fi
if [ "${SANITIZE:-1}" != 0 ]; then
  "$root/scripts/sanitize.sh"
fi
seconds=${FUZZ_SECONDS:-60}
if [ "$seconds" -gt 0 ]; then
  "$root/fuzz/run.sh" "$seconds"
fi
