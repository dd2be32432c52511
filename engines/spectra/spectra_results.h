// The result files of the reflectivity-spectra programs. Every writer takes
// plain data (1-based arrays passed as pointers to element 1) and creates or
// rewrites its file in the working directory.
//
//   BUFFEN<J>.RES     reflectivity spectra of angle J on the reflectivity
//                     grid: velocity, RS and RP normalised to 0..1 (3F20.9)
//   BUFFsp<J>.RES     spectrum of angle J as compared: without measured
//                     spectra the 1024 points of the convolved spectrum
//                     (velocity, 0, spectrum); with them the measured points
//                     (velocity, measured count, fitted count) (3F20.9)
//   E_spcN.res        absorption spectra A1, A2 at the first angle (F11.3,2F18.12)
//   EnerTest.res,     the four intensities at the first angle, after a
//   EnerTest_main.res header line (F12.5,4F20.9)
//   RESULT.res        merit of every spectrum (I5,F10.3,F15.8) and the total (F15.8)
//   ANGLE.RES         the final glancing angles in mrad (F10.4)
#pragma once

#include <string>

#include "core/textout.h"

namespace orv {

inline constexpr const char* RESULT_FILE = "RESULT.res";
inline constexpr const char* ESPCN_FILE = "E_spcN.res";
inline constexpr const char* ENERTEST_FILE = "EnerTest.res";
inline constexpr const char* ENERTEST_MAIN_FILE = "EnerTest_main.res";
inline constexpr const char* ANGLE_FILE = "ANGLE.RES";

// The result-file name table: entries 1..4 BUFFEN1.RES..BUFFEN4.RES, 5..8
// BUFFsp1.RES..BUFFsp4.RES.
const std::string& resultFileName(int entry);
inline const std::string& buffenName(int J) { return resultFileName(J); }
inline const std::string& buffspName(int J) { return resultFileName(4 + J); }

// Normalises y(1..n) to 0..1 by its own minimum and maximum. A flat curve
// (a stack without resonant nuclei: a range within FLAT_TOLERANCE of the
// values' size, the rounding of a convolved constant) cannot be stretched
// and is left as it is.
inline constexpr float FLAT_TOLERANCE = 1e-5f;
void normalise01(float* y, int n);

void WRBUFFEN(int J, int IMM, const float* XXM, const float* RS, const float* RP);
// Without measured spectra: the convolved spectrum on its n grid points.
void WRBUFFSP(int J, int n, const float* XCONV, const float* YCONV);
// With measured spectra: n points, the measured and the fitted spectrum in counts.
void WRBUFFSP(int J, int n, const float* XEXP, const float* YEXP, float YMAX, const float* YTH);
void WRESPCN(int IMM, const float* XXM, const float* A1, const float* A2);
void WRENERTEST(const std::string& name, int IMM, const float* XXM, const float* YTSS, const float* YTSP,
                const float* YTPS, const float* YTPP);
// One spectrum's line of RESULT.res (angle in mrad) and the closing total,
// each written with TextOut::putFiniteLine: left out when its merit is not
// finite.
Line resultLine(int J, double UTmrad, float EPSS);
Line resultTotal(float EPSSS);
// ANGLE.RES from the angles in radians UT(1..NSPC).
void WRANGLE(int NSPC, const double* UT);

}  // namespace orv
