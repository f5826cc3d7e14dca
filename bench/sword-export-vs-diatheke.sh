#!/bin/sh
# The export of the whole King James Version of sword-text-kjv: `tumo-verses make --sword` to a
# verse file (the library's reading and plain rendering, the clean-up of each verse, the file's
# writing) beside the SWORD library's own reader, `diatheke -f plain` of the same verses to a
# text file. Each figure is the best wall-clock time of RUNS runs (default 3), in seconds.
#   bench/sword-export-vs-diatheke.sh TUMO_VERSES [RUNS]
set -eu
verses=${1:?usage: sword-export-vs-diatheke.sh TUMO_VERSES [RUNS]}
runs=${2:-3}
module=engKJV2006eb
command -v diatheke >/dev/null || { echo "diatheke is missing (apt-get install diatheke)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

best() {  # best() LABEL COMMAND...: runs the command RUNS times, prints the best time
  label=$1; shift
  b=""
  i=0
  while [ "$i" -lt "$runs" ]; do
    s=$(date +%s.%N)
    "$@"
    e=$(date +%s.%N)
    t=$(echo "$e - $s" | bc)
    if [ -z "$b" ] || [ "$(echo "$t < $b" | bc)" -eq 1 ]; then b=$t; fi
    i=$((i + 1))
  done
  printf '%-40s %6.3f s\n' "$label" "$b"
}

best "tumo-verses make --sword $module" "$verses" make --sword "$module" "$tmp/kjv.tum"
best "diatheke -f plain (Gen 1:1-Rev 22:21)" sh -c "diatheke -b $module -f plain -k 'Gen 1:1-Rev 22:21' > '$tmp/kjv.txt'"
printf 'verses: %s (tumo-verses), %s (diatheke)\n' "$("$verses" list "$tmp/kjv.tum" | wc -l)" "$(grep -oE '[A-Z][A-Za-z ]* [0-9]+:[0-9]+: ' "$tmp/kjv.txt" | wc -l)"
