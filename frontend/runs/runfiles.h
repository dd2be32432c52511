// Files of the working directory around the engine runs, by the names the
// engines give them. The main result files of each engine are the view's g_
// names (BUFFsp1.RES..BUFFsp4.RES, N_Refl.res, PROMP2.res, CEMfit.res);
// ANGLE.RES is read by ReadAngleFile (core/experiments.h).
#pragma once

namespace orv::fe {

inline constexpr const char* kResultFile = "RESULT.res";    // merits of a spectra run
inline constexpr const char* kResultIFile = "RESULTI.res";  // merits of a reflectivity run
inline constexpr const char* kEpsCemFile = "EpsCEM.res";    // merit of a CEMS run
inline constexpr const char* kAbsorptionFile = "E_spcN.res";
inline constexpr const char* kElProfileFile = "EL_mod.RES";
inline constexpr const char* kHfProfileFile = "MODELN.RES";
inline constexpr const char* kFittedModelFile = "LAYSPC.RES";  // the fitted model of the last run
inline constexpr const char* kNextSaved = "NEXTs.RES";      // NEXT.INP kept aside during a plain calculation

}  // namespace orv::fe
