#!/bin/sh
# Times `tumo-verses show FILE`, printing a random verse, against `fortune` printing one from a
# strfile-indexed file of the same verses: the King James Bible of Debian's bible-kjv package,
# 31,102 verses. Both run as whole processes, RUNS times each (default 300).
# Installs fortune-mod and bible-kjv when it can (root with apt-get); otherwise it skips.
#   usage: bench/tumo-verses-vs-fortune.sh [RUNS]
#   TUMO_VERSES: the tumo-verses program (default: build-core/tools/tumo-verses/tumo-verses)
set -eu

runs=${1:-300}
root=$(cd "$(dirname "$0")/.." && pwd)
tool=${TUMO_VERSES:-$root/build-core/tools/tumo-verses/tumo-verses}
PATH=$PATH:/usr/games

if [ ! -x "$tool" ]; then
  echo "tumo-verses not found at $tool; build it first or set TUMO_VERSES" >&2
  exit 1
fi
if ! command -v fortune >/dev/null || ! command -v strfile >/dev/null || ! command -v bible >/dev/null; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    apt-get install -y fortune-mod bible-kjv >/dev/null || true
  fi
  if ! command -v fortune >/dev/null || ! command -v strfile >/dev/null || ! command -v bible >/dev/null; then
    echo "skipped: needs fortune-mod and bible-kjv (apt-get install fortune-mod bible-kjv)"
    exit 0
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "Ge1:1 In the beginning..." becomes a record: the reference line, then the text.
bible -f Gen1:1-Rev22:21 >"$work/kjv.lines"
awk '{ i = index($0, " "); if (NR > 1) print "%"; print substr($0, 1, i - 1); print substr($0, i + 1) }' \
  "$work/kjv.lines" >"$work/kjv.txt"
cp "$work/kjv.txt" "$work/kjv"
strfile -s "$work/kjv" "$work/kjv.dat"
"$tool" make --random "$work/kjv.tum" "$work/kjv.txt"

verses=$("$tool" list "$work/kjv.tum" | wc -l)
echo "verses: $verses; text $(wc -c <"$work/kjv.txt") bytes, verse file $(wc -c <"$work/kjv.tum") bytes"

# Microseconds per run of the command, output thrown away.
per_run() {
  "$@" >/dev/null  # warm the page cache and check that it works
  start=$(date +%s%N)
  i=0
  while [ "$i" -lt "$runs" ]; do
    "$@" >/dev/null
    i=$((i + 1))
  done
  end=$(date +%s%N)
  echo $(((end - start) / runs / 1000))
}

t_true=$(per_run /bin/true)
t_fortune=$(per_run fortune "$work/kjv")
t_tumo=$(per_run "$tool" show "$work/kjv.tum")

echo "runs each:        $runs"
echo "/bin/true:        $t_true us per run (the cost of starting a process)"
echo "fortune:          $t_fortune us per run"
echo "tumo-verses show: $t_tumo us per run"
awk -v t="$t_tumo" -v f="$t_fortune" 'BEGIN {
  r = t / f
  printf "ratio tumo-verses/fortune: %.2f (goal: at most 0.50, %s)\n", r, r <= 0.5 ? "met" : "not met"
}'
