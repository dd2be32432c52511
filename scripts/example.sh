#!/bin/sh
# Builds the engines (installing what is missing), runs PellamSx on a fresh
# copy of the example working directory and shows where its protocol is, then
# runs the spectra fit GostrinSx on a fresh copy of examples/spectra/.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
sh scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$jobs" --target PellamSx GostrinSx

work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-example.XXXXXX")
find examples -maxdepth 1 -type f -exec cp {} "$work"/ \;
echo "== Working directory: $work"
cd "$work"
status=0
"$root/build/release/bin/PellamSx" || status=$?
echo "== PellamSx ended with status $status"
echo "== Protocol: $work/PellamSx.RES (last lines below)"
tail -n 30 PellamSx.RES
[ $status -eq 0 ] || exit $status

spectra=$(mktemp -d "${TMPDIR:-/tmp}/orvane-spectra.XXXXXX")
cp "$root"/examples/spectra/* "$spectra"/
echo "== Spectra working directory: $spectra"
cd "$spectra"
"$root/build/release/bin/GostrinSx" || status=$?
echo "== GostrinSx ended with status $status"
echo "== Merits (RESULT.res): spectrum, angle (mrad), merit; then the total"
cat RESULT.res
echo "== Fitted hyperfine field (LAYSPC.RES) and angles (ANGLE.RES, mrad)"
grep "Bhf(T)" LAYSPC.RES
cat ANGLE.RES
exit $status
