#!/bin/sh
# Makes the measured data of examples/joint/ with the engines themselves: one
# sample, the example's Al cap of 36 A on a 57Fe film of 192 A with a
# hyperfine field of 33 T (examples/joint/fefilm.inf starts the joint fit from
# a film of 188 A and 31 T), measured
#   - as Moessbauer reflectivity spectra at the glancing angles 2.5 and
#     3.5 mrad (GostrinSx without measured spectra; every second point of the
#     convolved spectrum becomes counts 200000*(1 + spectrum) with counting
#     noise, scripts/noisy_spectrum.sh): spc_2.5mrad.dat, spc_3.5mrad.dat;
#   - as prompt and delayed reflectivity curves (PellamSx,
#     scripts/reflectivity_data.sh): xray.dat, nucl.dat.
# Every noise has a fixed seed: the same build gives the same files.
#   usage: joint_example_data.sh [directory of the built engines]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/bin}
out="$root/examples/joint"
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-joint.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$out"/* "$work"/
cd "$work"
# The true sample.
sed -i -e '13s/^    2  188.0000/    2  192.0000/' -e 's/^  5    31.0000/  5    33.0000/' fefilm.inf
grep -q '^    1   36.0000' fefilm.inf && grep -q '^    2  192.0000' fefilm.inf && grep -q '^  5    33.0000' fefilm.inf
printf '1\n0 0 0 0 0 0\n' > NEXT.INP

# The spectra, at the true angles, without measured spectra.
printf '0\n' > FIL_exp.INP
"$bin/GostrinSx" > /dev/null
sh "$root/scripts/noisy_spectrum.sh" BUFFsp1.RES 2 200000 1.0 2718 > "$out/spc_2.5mrad.dat"
sh "$root/scripts/noisy_spectrum.sh" BUFFsp2.RES 2 200000 1.0 3141 > "$out/spc_3.5mrad.dat"

# The reflectivity curves.
sh "$root/scripts/reflectivity_data.sh" "$bin/PellamSx" "$out" > /dev/null
echo "== examples/joint/: spc_2.5mrad.dat, spc_3.5mrad.dat, xray.dat and nucl.dat written"
