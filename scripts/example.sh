#!/bin/sh
# Builds the engines (installing what is missing) and runs one on a fresh
# copy of the example working directory:
#   sh scripts/example.sh           PellamSx: the simplex fit of the two thicknesses in NEXT.INP
#   sh scripts/example.sh plain     PellamSx: a plain calculation (NEXT_plain.INP)
#   sh scripts/example.sh stepwise  Pellam: the stepwise fit of the two thicknesses (NEXT_stepwise.INP)
# then prints the fitted values, the merits and where the results are; then
# runs the spectra fit GostrinSx on a fresh copy of examples/spectra/, the
# CEMS fit VarnelSx on a fresh copy of examples/cems/ and the X-ray fit
# TobrikGr on a fresh copy of examples/xray/.
#   sh scripts/example.sh xray-simplex   the X-ray example alone, fitted by TobrikSx
#   sh scripts/example.sh xray-stepwise  the X-ray example alone, fitted by Tobrik
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The X-ray example: the Fe film thickness and the Fe/Si interface width
# fitted to the measured curve of examples/xray/ by the given program.
xray_example() {
  xprogram=$1
  xray=$(mktemp -d "${TMPDIR:-/tmp}/orvane-xray.XXXXXX")
  cp "$root"/examples/xray/* "$xray"/
  echo "== X-ray working directory: $xray"
  cd "$xray"
  xstatus=0
  "$root/build/release/bin/$xprogram" >"$xprogram.out" || xstatus=$?
  echo "== $xprogram ended with status $xstatus"
  [ $xstatus -eq 0 ] || { cat "$xprogram.out"; exit $xstatus; }
  echo "== Fitted (LAYSPC.RES): Fe film thickness, Fe/Si interface width (A); angular shift (mrad)"
  awk 'NR == 13 { printf "   thickness %s A", $2 } NR == 14 { printf ", width %s A", $7 }
       /AcorS =/ { printf ", shift %s mrad\n", $3 }' LAYSPC.RES
  case $xprogram in
    TobrikGr) echo "   grid points evaluated: $(grep -c '^   JFITP,AMAX,AFON,AcorS,EPSSP' TobrikGr.RES)," \
                   "NETs: $(grep -c 'end one NET' TobrikGr.RES)" ;;
    TobrikSx) echo "   cost evaluations: $(grep -c 'in MAIN: EPSSPm' TobrikSx.RES)," \
                   "simplex iterations: $(awk '/ITER amoeba =/ { print $4 }' TobrikSx.RES)" ;;
    Tobrik) echo "   calculation passes: $(grep -c 'NREF: JREP' Tobrik.RES)" ;;
  esac
  awk '{ printf "== Merit (RESULTI.res): EPSSP %s\n", $1 }' RESULTI.res
  echo "== Results: $xray (PROMP2.res, RESULTI.res, LAYSPC.RES, EL_mod.RES; protocol $xprogram.RES)"
}

case $1 in
  xray-simplex | xray-stepwise)
    xprogram=TobrikSx
    [ "$1" = xray-stepwise ] && xprogram=Tobrik
    sh scripts/build.sh $xprogram
    xray_example $xprogram
    exit 0 ;;
esac

program=PellamSx
[ "$1" = stepwise ] && program=Pellam
sh scripts/build.sh $program GostrinSx VarnelSx TobrikGr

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
  xray_example TobrikGr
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
xray_example TobrikGr
