#!/bin/sh
# Builds Tumo with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs the unit,
# window and install tests there (the desktop checks, which time real desktops, are left to the
# ordinary build). Globals read before they are constructed fail the run, and so do leaks.
#   usage: scripts/sanitize.sh [ctest arguments]     (TUMO_ASAN_BUILD overrides the build folder)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TUMO_ASAN_BUILD:-$root/build-asan}
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build"

ASAN_OPTIONS=check_initialization_order=1:strict_init_order=1:detect_leaks=1
UBSAN_OPTIONS=print_stacktrace=1
export ASAN_OPTIONS UBSAN_OPTIONS
cd "$build"
ctest --output-on-failure -LE desktop -j"${TUMO_JOBS:-$(nproc)}" "$@"
