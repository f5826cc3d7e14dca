#!/bin/sh
# Builds the verse file fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehavior-
# Sanitizer) in its own build folder and runs it for SECONDS (default 60) from the seed corpus.
# Exits non-zero when the fuzzer finds a crash; the input that caused it is kept in the build folder.
#   usage: fuzz/run.sh [SECONDS]     (TUMO_FUZZ_BUILD overrides the build folder)
set -eu

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TUMO_FUZZ_BUILD:-$root/build-fuzz}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DTUMO_BUILD_FUZZ=ON -DTUMO_BUILD_TESTS=OFF -DTUMO_BUILD_GUI=OFF -DTUMO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target verse_fuzz

# New inputs go to a scratch corpus; the committed seeds stay as they are.
work="$root/fuzz/corpus-run"
artifacts="$build/fuzz-artifacts"
mkdir -p "$work" "$artifacts"
# Inputs are small, so a big allocation means a reader trusted a length it should have checked.
exec "$build/fuzz/verse_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
  -malloc_limit_mb=16 -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$work" "$root/fuzz/corpus"
