// The result files of the nuclear resonance reflectivity programs:
//
//   PROMP2.res      prompt curve, three numbers per line: with a prompt
//                   experiment the shifted measured angle, the measured value
//                   and the fitted curve per measured point; without one the
//                   grid angle, 0 and the computed curve divided by its maximum
//   N_Refl.res      delayed curve, the same way
//   RESULTI.res     the merits EPSSP, EPSSD, EPSSS on one line (3F15.8)
//   INT_NuclAm.res  per grid angle the angle, the four energy averages, the
//   INT_Nucl.res    delayed curve, RE1 and the prompt curve (8F14.8), after a
//                   heading (PellamSx and Pellam write the same layout)
//   EspcTest.res    the reflectivity spectra of the first angle (F12.5,2F20.9)
//
// Each writer creates or rewrites its file in the working directory. A computed curve that is 0 everywhere is written as zeros.
#pragma once

#include <string>

#include "core/textout.h"
#include "engines/common/options.h"
#include "engines/common/reflcurves.h"

namespace orv {

inline constexpr const char* PROMP2_FILE = "PROMP2.res";
inline constexpr const char* NREFL_FILE = "N_Refl.res";
inline constexpr const char* RESULTI_FILE = "RESULTI.res";
inline constexpr const char* INT_SIMPLEX_FILE = "INT_NuclAm.res";
inline constexpr const char* INT_STEPWISE_FILE = "INT_Nucl.res";
inline constexpr const char* ESPCTEST_FILE = "EspcTest.res";

// Width and decimals of the two value columns of a curve file; the angle
// column is always F11.3.
struct CurveFields {
  int w, d;
};
inline constexpr CurveFields FIELDS_20_10{20, 10};  // PellamSx, both layouts; PROMP2.res always
inline constexpr CurveFields FIELDS_16_6{16, 6};    // Pellam's N_Refl.res with experiment
inline constexpr CurveFields FIELDS_20_9{20, 9};    // Pellam's N_Refl.res without experiment

// A computed curve without experiment: per grid angle UTM(j), 0 and Y(j),
// divided by the largest Y when `normalise` is set and that maximum is
// positive.
void writeComputedCurve(const std::string& file, const float* UTM, const float* Y, int Nstep, bool normalise,
                        CurveFields f);

// A compared curve: per measured point the shifted angle XSH(i), the measured
// value Ynorm(i)*ymax and the fitted curve YFIT(i).
void writeComparedCurve(const std::string& file, const float* XSH, const float* Ynorm, float ymax,
                        const float* YFIT, int n, CurveFields f);

// RESULTI.res: one line of the three merits; without it (an empty file) when
// one of them is not finite (TextOut::putFiniteLine).
void WRRESULTI(float EPSSP, float EPSSD, float EPSSS);

// The per-angle integrals file (INT_SIMPLEX_FILE or INT_STEPWISE_FILE) from
// the curves as the angle loop left them.
void writeIntegrals(const std::string& file, const AGRID& g, int Nstep, const CURVES& c);

// EspcTest.res: the energy grid and the spectra RS, RP of the first angle.
void WRESPCTEST(const EGRID& e, const CURVES& c);

// The extremes of the computed curves before their normalisation, into
// c.YENX, c.YEMTX (prompt) and c.YEND, c.YEMTD (delayed), with the protocol
// lines "X-ray: YEN,YEMT=" and "nucl: YEN,YEMT=".
void echoExtremes(CURVES& c, int Nstep, Protocol& prot);

// The protocol line "NSPCEX,NSPCEN =   " with the two experiment flags.
void echoFlags(const RUNOPTS& o, Protocol& prot);

}  // namespace orv
