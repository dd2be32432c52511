#!/bin/sh
# Turns a computed spectrum into a measured-looking one: reads a BUFFsp file
# written without measured spectra (velocity, 0, spectrum normalised to 0..1),
# keeps every EVERY-th point, makes counts N*(BG + spectrum) and adds Gaussian
# counting noise of width sqrt(counts). The noise comes from a Park-Miller
# generator with Box-Muller pairs, so the same SEED gives the same file with
# any awk.
#   usage: noisy_spectrum.sh BUFFsp1.RES EVERY N BG SEED > spectrum.dat
set -e
[ $# -eq 5 ] || { echo "usage: $0 BUFFsp-file every counts background seed" >&2; exit 2; }
awk -v every="$2" -v n="$3" -v bg="$4" -v seed="$5" '
function uniform() { seed = (16807 * seed) % 2147483647; return seed / 2147483647 }
function gauss(   u, v) {
  if (spare != "") { v = spare; spare = ""; return v }
  u = uniform(); v = uniform()
  spare = sqrt(-2 * log(u)) * sin(6.283185307179586 * v)
  return sqrt(-2 * log(u)) * cos(6.283185307179586 * v)
}
BEGIN { spare = "" }
(NR - 1) % every == 0 {
  c = n * (bg + $3)
  printf "%10.4f %12.1f\n", $1, c + sqrt(c) * gauss()
}' "$1"
