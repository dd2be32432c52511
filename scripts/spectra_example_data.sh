#!/bin/sh
# Makes the two measured spectra of examples/spectra/ with GostrinSx itself:
# the example sample with its true hyperfine field of 33 T (the example's
# model file starts the fit from 31 T) at the true glancing angles 2.5 and
# 3.5 mrad (FILEM.INP starts the second from 3.6), computed without measured
# spectra; every second point of the convolved spectrum becomes counts
# 200000*(1 + spectrum) with counting noise.
#   usage: spectra_example_data.sh [directory of the built engines]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/bin}
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-spectra.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$root"/examples/spectra/* "$work"/
cd "$work"
sed -i 's/^  5    31.0000/  5    33.0000/' fefilm.inf
printf 'fefilm.inf\n2\n2.5\n3.5\n3.5\n4.0\n' > FILEM.INP
printf '0\n' > FIL_exp.INP
printf '0\n0 0 0 0 0 0\n' > NEXT.INP
"$bin/GostrinSx"
sh "$root/scripts/noisy_spectrum.sh" BUFFsp1.RES 2 200000 1.0 2718 > "$root/examples/spectra/spc_2.5mrad.dat"
sh "$root/scripts/noisy_spectrum.sh" BUFFsp2.RES 2 200000 1.0 3141 > "$root/examples/spectra/spc_3.5mrad.dat"
echo "== examples/spectra/spc_2.5mrad.dat and spc_3.5mrad.dat written"
