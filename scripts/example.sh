#!/bin/sh
# Builds the engines (installing what is missing) and runs PellamSx on a fresh
# copy of the example working directory, then shows where its protocol is.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
sh scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$jobs" --target PellamSx

work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-example.XXXXXX")
cp examples/* "$work"/
echo "== Working directory: $work"
cd "$work"
status=0
"$root/build/release/bin/PellamSx" || status=$?
echo "== PellamSx ended with status $status"
echo "== Protocol: $work/PellamSx.RES (last lines below)"
tail -n 30 PellamSx.RES
exit $status
