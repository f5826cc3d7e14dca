#!/bin/sh
# Builds Tumo and runs it from the project folder, where its help page (help/) is found and
# where it keeps its settings file, tumo.ini.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
cd "$root"
exec "$root/build/display/tumo" "$@"
