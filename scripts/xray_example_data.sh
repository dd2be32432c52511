#!/bin/sh
# Makes the measured curve of the X-ray example, examples/xray/xray.dat, with
# TobrikGr itself:
#   1. the example's film with its true values (Fe film 152 A, Fe/Si interface
#      width 8 A; examples/xray/film.inf starts the fits from 146.5 A and 4.6 A) is
#      computed without a measured curve: PROMP2.res holds the curve averaged
#      over the beam divergence and corrected for the footprint, on the grid
#      of examples/xray/Refl.INP;
#   2. it becomes counts, 1e6 at reflectivity 1 over 3 background counts, with
#      Gaussian counting noise from a fixed-seed generator (Park-Miller,
#      Box-Muller), on an angle scale misaligned by 0.02 mrad (the fits find
#      the shift).
# The same build gives the same file, byte for byte.
#   usage: xray_example_data.sh [directory of the built engines]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/bin}
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-xray-data.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$root"/examples/xray/* "$work"/
cd "$work"
sed -i -e '13s/^ 2   146.5000/ 2   152.0000/' -e '14s/    4.600      1     1     8$/    8.000      1     1     8/' film.inf
grep -q '^ 2   152.0000' film.inf && grep -q '    8.000      1     1     8$' film.inf
sed -i '2s/^1 /0 /' Refl.INP
printf '1\n0 0 0 0 0 0\n' > NEXT.INP
"$bin/TobrikGr" >/dev/null

awk -v peak=1000000 -v bkg=3 -v seed=20260 '
  function uniform() { seed = (16807 * seed) % 2147483647; return seed / 2147483647 }
  function gauss(  u, v) { u = uniform(); v = uniform(); return sqrt(-2 * log(u)) * cos(6.283185307179586 * v) }
  { x[NR] = $1; r[NR] = $3 }
  END {
    print NR "   points: glancing angle (mrad), counts"
    for (i = 1; i <= NR; i++) {
      n = peak * r[i] + bkg
      c = int(n + sqrt(n) * gauss() + 0.5)
      if (c < 0) c = 0
      printf "%.3f %d\n", x[i] - 0.02, c
    }
  }' PROMP2.res > "$root/examples/xray/xray.dat"
echo "== wrote examples/xray/xray.dat"
