#!/bin/sh
# Turns a computed spectrum into a measured-looking one: reads a file written
# without measured spectra (velocity, 0, spectrum normalised to 0..1: a
# BUFFsp file, or CEMfit.res), keeps every EVERY-th point, makes counts
# N*(BG + spectrum) and adds Gaussian counting noise of width sqrt(counts).
# The noise comes from a Park-Miller generator with Box-Muller pairs, so the
# same SEED gives the same file with any awk. Each line holds the velocity
# and the count; with the sixth argument "counts" the count alone (a CEMS
# spectrum, counts per channel).
#   usage: noisy_spectrum.sh BUFFsp1.RES EVERY N BG SEED [counts] > spectrum.dat
set -e
[ $# -eq 5 ] || [ $# -eq 6 -a "$6" = counts ] ||
  { echo "usage: $0 spectrum-file every counts background seed [counts]" >&2; exit 2; }
awk -v every="$2" -v n="$3" -v bg="$4" -v seed="$5" -v countsOnly="${6:-}" '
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
  if (countsOnly != "") printf "%12.1f\n", c + sqrt(c) * gauss()
  else printf "%10.4f %12.1f\n", $1, c + sqrt(c) * gauss()
}' "$1"
