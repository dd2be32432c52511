#!/bin/sh
# Makes the measured CEMS spectrum of examples/cems/ with VarnelSx itself: the
# example sample with its true hyperfine field of 33 T and polar angle of 60
# degrees (the example's model file starts the fit from 32 T and 75 degrees),
# computed without a measured spectrum on the 512 points of the velocity
# grid, which are the 512 channel velocities of CEMS.INP; each point becomes
# the count 20000*(10 + spectrum) with counting noise.
#   usage: cems_example_data.sh [directory of the built engines]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/bin}
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-cems.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$root"/examples/cems/* "$work"/
cd "$work"
sed -i -e 's/^  6    32.0000/  6    33.0000/' -e 's/^ 12       75.0/ 12       60.0/' cemsfilm.inf
sed -i '2s/^\t 1 /\t 0 /' CEMS.INP
printf '0\n0 0 0 0 0 0\n' > NEXT.INP
"$bin/VarnelSx" > /dev/null
sh "$root/scripts/noisy_spectrum.sh" CEMfit.res 1 20000 10.0 1729 counts > "$root/examples/cems/cems_fe.dat"
echo "== examples/cems/cems_fe.dat written"
