#!/bin/sh
# Makes the measured curves of the example, examples/xray.dat (prompt) and
# examples/nucl.dat (delayed), with PellamSx itself (scripts/reflectivity_data.sh):
# the example model with the "true" thicknesses (Al cap 36 A, 57Fe film
# 192 A; examples/fefilm.inf starts the fit from 30 A and 200 A), computed,
# then counted with a fixed-seed noise.
# The same build gives the same files. Run from anywhere; rewrites the two
# files in examples/.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
sh scripts/build.sh PellamSx >/dev/null
exe="$root/build/release/bin/PellamSx"

work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-data.XXXXXX")
trap 'rm -rf "$work"' EXIT
find examples -maxdepth 1 -type f -exec cp {} "$work"/ \;  # the files, not examples/spectra/
cd "$work"
cp NEXT_plain.INP NEXT.INP
sed -i -e '12s/^    1   30.0000/    1   36.0000/' -e '13s/^    2  200.0000/    2  192.0000/' fefilm.inf
grep -q '^    1   36.0000' fefilm.inf && grep -q '^    2  192.0000' fefilm.inf
sh "$root/scripts/reflectivity_data.sh" "$exe" "$root/examples"
echo "== wrote examples/xray.dat and examples/nucl.dat"
