// The computed curves of a nuclear resonance reflectivity run, one value per
// angle of the calculation grid (AGRID), and what the comparison with the
// measured curves (EXPDATA) makes of them.
#pragma once

#include "core/farray.h"
#include "core/limits.h"

namespace orv {

struct CURVES {
  // Per grid angle J = 1..Nstep, as the kernels give them.
  F1<float, MAXANG> SUMeSs, SUMeSp, SUMePs, SUMePp;  // energy averages of the delayed intensities
  F1<float, MAXANG> RE1;      // total reflectivity RS at the first energy of the integration grid
  F1<float, MAXANG> YRELAY;   // delayed curve: SUMePs + SUMePp
  F1<float, MAXANG> YTX;      // prompt curve: the electronic reflectivity
  F1<float, MAXEINT> RS1, RP1;  // reflectivity spectra of the first angle (incidence S and P)
  int nonFinite = 0;          // energy points with a non-finite intensity, over all angles

  // Per measured point: the experimental angle plus the best angular shift,
  // the normalised computed curve interpolated there, and the fitted curve in
  // the units of the measured file. Prompt (X) and delayed (D).
  F1<float, MAXANG> XSHX, YTXI, YFITX;
  F1<float, MAXANG> XSHD, YTDI, YFITD;

  // Minimum and maximum of each computed curve before normalisation.
  float YENX = 0, YEMTX = 0, YEND = 0, YEMTD = 0;

  // Results of the two comparisons: scale, background (AFONP0 and AFOND0 as
  // fitted, AFONP and AFOND with a negative value set to 0), best angular
  // shift (mrad) and merit; EPSSS the weighted total.
  float AMAXP = 0, AFONP = 0, AFONP0 = 0, AcorS = 0, EPSSP = 0;
  float AMAXD = 0, AFOND = 0, AFOND0 = 0, AcorSD = 0, EPSSD = 0;
  float EPSSS = 0;
};

}  // namespace orv
