// A front-end for the engine-run tests: its working directory has a blank
// in its name, and all four engines are the fake engine, named by its
// absolute path; the fake's plan and log lie in the working directory.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "frontend/fake_engine/fake_engine.h"
#include "frontend/support/frontend_fixture.h"

namespace orvtest {

inline const fs::path kFake = ORVANE_FAKE_ENGINE;

// A NEXT.INP that holds no parameter: a plain calculation, asked nothing.
inline const std::string kPlain = " 1 \n 0  0  0.00000  0 0  0.00 \n";

// Waits (polling) until `done` holds or `ms` have passed; whether it held.
inline bool waitUntil(const std::function<bool()>& done, int ms = 20000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

struct RunFrontEnd : FrontEnd {
  fs::path work;

  RunFrontEnd() : work(dir / "work dir") {
    fs::create_directories(work);
    view->OnInitialUpdate(work.string());
    orv::fe::COrvaneView& v = *view;
    v.g_strSpcExe = v.g_strNuclExe = v.g_strXrayExe = v.g_strCemsExe = kFake.string();
  }

  fs::path operator/(const std::string& name) const { return work / name; }
  void plan(const std::string& text) const { writeFile(work / fake::kPlan, text); }
  std::vector<fake::Call> calls() const { return fake::calls(work); }
};

// Plan lines for the calls `calls` that copy the result files of a real run
// from folder `from` under the same names.
inline std::string copies(const std::string& calls, const fs::path& from, const std::vector<std::string>& names) {
  std::string t;
  for (const std::string& n : names) t += calls + " copy " + n + " " + (from / n).string() + "\n";
  return t;
}

// What the engines wrote in the runs of their own tests (the golden copies
// under tests/data, remade by those tests with ORVANE_UPDATE_GOLDEN=1):
// GostrinSx on two measured spectra; PellamSx on measured prompt and delayed
// curves; TobrikGr fitting a measured curve (xrayGolden) and calculating
// without one (xrayGolden("TobrikGr_plain"): PROMP2.res with a zero middle
// column, no RESULTI.res); VarnelSx fitting a measured spectrum with two
// multiplets (cemsGolden) and calculating without one
// (cemsGolden("VarnelSx_theory")).
inline fs::path spectraGolden() { return dataDir() / "spectra_golden" / "GostrinSx"; }
inline fs::path nuclearGolden() { return dataDir() / "pellamsx_golden" / "x1n1"; }
inline fs::path xrayGolden(const std::string& run = "TobrikGr") { return dataDir() / "xray_golden" / run; }
inline fs::path cemsGolden(const std::string& run = "VarnelSx") { return dataDir() / "cems_golden" / run; }

// What a run of each engine writes, for the fake's plan.
inline std::string spectraRun(const std::string& calls = "*") {
  return copies(calls, spectraGolden(),
                {"BUFFsp1.RES", "BUFFsp2.RES", "BUFFEN1.RES", "BUFFEN2.RES", "E_spcN.res", "ANGLE.RES", "RESULT.res",
                 "EL_mod.RES", "MODELN.RES"});
}
inline std::string nuclearRun(const std::string& calls = "*") {
  return copies(calls, nuclearGolden(), {"N_Refl.res", "PROMP2.res", "RESULTI.res", "EL_mod.RES", "MODELN.RES"});
}
inline std::string xrayRun(const std::string& calls = "*") {
  return copies(calls, xrayGolden(), {"PROMP2.res", "RESULTI.res", "EL_mod.RES"});
}
inline std::string cemsRun(const std::string& calls = "*") {
  return copies(calls, cemsGolden(), {"CEMfit.res", "EpsCEM.res", "EL_mod.RES", "MODELN.RES"});
}

}  // namespace orvtest
