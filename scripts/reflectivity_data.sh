#!/bin/sh
# Makes a measured-looking X-ray (prompt) and nuclear (delayed) reflectivity
# curve with PellamSx, in the current directory, which holds the inputs of a
# reflectivity run with the sample's true model, a plain NEXT.INP and a
# Refl.INP laid out as examples/Refl.INP (its lines are edited in place):
#   1. the model is computed without experiments: the normalised curves on the
#      grid;
#   2. these curves are given to PellamSx as experiments, with a scale fit
#      without background and without angular shift search, so that it writes
#      the computed curves as the comparison sees them (averaged over the beam
#      divergence, footprint-corrected), times a scale;
#   3. they become counts: 200000 at the prompt maximum over 20 background
#      counts, 3000 at the delayed maximum over 3 background counts, with
#      counting noise from a fixed-seed generator (Park-Miller, Box-Muller),
#      and the angle scale misaligned by 0.02 mrad (the fit finds the shift).
# The same build gives the same files.
#   usage: reflectivity_data.sh PellamSx-program output-directory
#   writes xray.dat and nucl.dat into the output directory
set -e
[ $# -eq 2 ] || { echo "usage: $0 PellamSx-program output-directory" >&2; exit 2; }
exe=$1
out=$2

# 1. The curves without experiments.
sed -i -e '2s/^1 /0 /' -e '4s/^1 /0 /' Refl.INP
"$exe"
for f in PROMP2.res N_Refl.res; do
  awk 'END { print NR "   points" } ' "$f" > "$f.dat"
  awk '{ print $1, $3 }' "$f" >> "$f.dat"
done
mv PROMP2.res.dat xray.dat
mv N_Refl.res.dat nucl.dat

# 2. The same curves as the comparison sees them.
sed -i -e '2s/^0 /1 /' -e '4s/^0 /1 /' -e '12s/^[^ ]*/0.0/' -e '21s/^[^ ]*/0.0/' \
  -e '16s/^[^ ]*/0.0/' -e '25s/^[^ ]*/0.0/' Refl.INP
"$exe"

# 3. Counts with noise, on a misaligned angle scale.
noisy() {
  awk -v peak="$2" -v bkg="$3" -v seed="$4" '
    function uniform() { seed = (16807 * seed) % 2147483647; return seed / 2147483647 }
    function gauss(  u, v) { u = uniform(); v = uniform(); return sqrt(-2 * log(u)) * cos(6.283185307179586 * v) }
    { x[NR] = $1; y[NR] = $3; if ($3 > top) top = $3 }
    END {
      print NR "   points: glancing angle (mrad), counts"
      for (i = 1; i <= NR; i++) {
        n = peak * y[i] / top + bkg
        c = int(n + sqrt(n) * gauss() + 0.5)
        if (c < 0) c = 0
        printf "%.3f %d\n", x[i] - 0.02, c
      }
    }' "$1"
}
noisy PROMP2.res 200000 20 12345 > "$out/xray.dat"
noisy N_Refl.res 3000 3 67890 > "$out/nucl.dat"
