#!/bin/sh
# Builds the engines (installing what is missing) and runs one on a fresh
# copy of the example working directory:
#   sh scripts/example.sh           PellamSx: the simplex fit of the two thicknesses in NEXT.INP
#   sh scripts/example.sh plain     PellamSx: a plain calculation (NEXT_plain.INP)
#   sh scripts/example.sh stepwise  Pellam: the stepwise fit of the two thicknesses (NEXT_stepwise.INP)
# then prints the fitted values, the merits and where the results are; then
# runs the spectra fit GostrinSx on a fresh copy of examples/spectra/ and the
# CEMS fit VarnelSx on a fresh copy of examples/cems/.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
program=PellamSx
[ "$1" = stepwise ] && program=Pellam
sh scripts/build.sh $program GostrinSx VarnelSx

# The spectra example: GostrinSx fits the field and one angle in a copy of
# examples/spectra/.
spectra_example() {
  spectra=$(mktemp -d "${TMPDIR:-/tmp}/orvane-spectra.XXXXXX")
  cp "$root"/examples/spectra/* "$spectra"/
  echo "== Spectra working directory: $spectra"
  cd "$spectra"
  sstatus=0
  "$root/build/release/bin/GostrinSx" || sstatus=$?
  echo "== GostrinSx ended with status $sstatus"
  [ $sstatus -eq 0 ] || exit $sstatus
  echo "== Merits (RESULT.res): spectrum, angle (mrad), merit; then the total"
  cat RESULT.res
  echo "== Fitted hyperfine field (LAYSPC.RES) and angles (ANGLE.RES, mrad)"
  grep " Bhf(T)" LAYSPC.RES
  cat ANGLE.RES
}

# The CEMS example: VarnelSx fits the field and the polar angle of the 57Fe
# film in a copy of examples/cems/.
cems_example() {
  cems=$(mktemp -d "${TMPDIR:-/tmp}/orvane-cems.XXXXXX")
  cp "$root"/examples/cems/* "$cems"/
  echo "== CEMS working directory: $cems"
  cd "$cems"
  cstatus=0
  "$root/build/release/bin/VarnelSx" > /dev/null || cstatus=$?
  echo "== VarnelSx ended with status $cstatus"
  [ $cstatus -eq 0 ] || exit $cstatus
  echo "== Merit (EpsCEM.res): $(cat EpsCEM.res)"
  echo "== Fitted field and polar angle of multiplet 1 (LAYSPC.RES)"
  grep -e " Bhf(T)" -e " BE$" LAYSPC.RES
  echo "   cost evaluations: $(grep -c 'EPSS in main' VarnelSx.RES)"
}

work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-example.XXXXXX")
find examples -maxdepth 1 -type f -exec cp {} "$work"/ \;
[ "$1" = plain ] && cp examples/NEXT_plain.INP "$work/NEXT.INP"
[ "$1" = stepwise ] && cp examples/NEXT_stepwise.INP "$work/NEXT.INP"
echo "== Working directory: $work"
cd "$work"
status=0
"$root/build/release/bin/$program" || status=$?
echo "== $program ended with status $status"
[ $status -eq 0 ] || exit $status

if [ $program = Pellam ]; then
  # The stepwise fit leaves the best values in the layer block of LAYSPC.RES.
  echo "== Fitted layers (number, thickness in A, then the rest of the layer line of LAYSPC.RES)"
  awk 'NR == 3 { nnn = $1 } NR > 11 && NR <= 11 + nnn { print "  " $0 }' LAYSPC.RES
  echo "   evaluation passes: $(grep -c 'START 666' Pellam.RES)"
  awk '{ printf "== Merits: prompt EPSSP %s, delayed EPSSD %s, total EPSSS %s\n", $1, $2, $3 }' RESULTI.res
  echo "== Results: $work (PROMP2.res, N_Refl.res, RESULTI.res, LAYSPC.RES; protocol Pellam.RES)"
  spectra_example
  cems_example
  exit 0
fi

# The listed cells with their fitted values (the protocol's " best !" lines
# follow the order of NEXT.INP), then the merits of the final calculation.
if grep -q " best !" PellamSx.RES; then
  echo "== Fitted values (row, column of the parameter table: value)"
  grep " best !" PellamSx.RES | awk 'NR == FNR { v[NR] = $3; next }
    FNR > 1 && $1 != 0 { n++; printf "   (%d,%d): %.4f\n", $1, $2, v[n] }
    FNR > 1 && $1 == 0 { exit }' - NEXT.INP
  grep "ITFIN amoeba" PellamSx.RES | awk '{ print "   simplex iterations: " $4 }'
  echo "   cost evaluations: $(grep -c -e 'end 666 in main' -e 'Number of sublayers is larger' PellamSx.RES)"
fi
if [ -f RESULTI.res ]; then
  awk '{ printf "== Merits: prompt EPSSP %s, delayed EPSSD %s, total EPSSS %s\n", $1, $2, $3 }' RESULTI.res
fi
echo "== Results: $work (PROMP2.res, N_Refl.res, RESULTI.res, LAYSPC.RES; protocol PellamSx.RES)"

spectra_example
cems_example
