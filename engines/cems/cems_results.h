// The result files of the CEMS programs. Every writer takes plain data
// (1-based arrays passed as pointers to element 1; partial spectra as the
// columns of a table) and creates or rewrites its file in the working
// directory.
//
//   VarnelSxt.res,  the theory on the velocity grid: velocity, the normalised
//   Varnelt.res     total, the NM normalised partials (F12.5,9F15.7)
//   CEMfit.res      with a measured spectrum, per channel: velocity,
//                   normalised count, fitted curve, the NM fitted partials;
//                   without, per grid point: velocity, 0, total, partials
//                   (F11.3,10F11.6)
//   CEMorig.res     per live channel (a dead one, of no positive count, is
//                   left out): velocity, 1 + R*count, 1 + R*fit with
//                   R = (YEM - YEN)/YEN: the raw count over the lowest one,
//                   and the fit on that scale (F11.3,2F11.6)
//   EpsCEM.res      the merit (F10.4)
#pragma once

#include <string>

#include "core/farray.h"
#include "core/limits.h"

namespace orv {

inline constexpr const char* CEMFIT_FILE = "CEMfit.res";
inline constexpr const char* CEMORIG_FILE = "CEMorig.res";
inline constexpr const char* EPSCEM_FILE = "EpsCEM.res";

// The partial spectra of the multiplets: point i of multiplet K at (i, K).
using PARTIALS = F2<float, MAXSPC, MAXMULT>;

// The theory file of a program: VarnelSxt.res or Varnelt.res.
std::string theoryFileName(const std::string& program);

void WRTHEORY(const std::string& name, int IMM, const float* XXM, const float* total, const PARTIALS& partial,
              int NM);
// Without a measured spectrum: the theory on the grid.
void WRCEMFIT(int IMM, const float* XXM, const float* total, const PARTIALS& partial, int NM);
// With a measured spectrum: n channels.
void WRCEMFIT(int n, const float* X, const float* Y, const float* fitted, const PARTIALS& partial, int NM);
// CEMorig.res: the live channels (dead[i] false) on the scale of the
// smallest live count YEN.
void WRCEMORIG(int n, const float* X, const float* Y, const float* fitted, const bool* dead, float YEN, float YEM);
// EpsCEM.res: the merit; an empty file when it is not finite.
void WREPSCEM(float merit);

}  // namespace orv
