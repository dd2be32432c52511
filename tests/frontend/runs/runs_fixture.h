// A front-end for the engine-run tests: its working directory has a blank
// in its name, and all four engines are the fake engine, named by its
// absolute path; the fake's plan and log lie in the working directory.
#pragma once

#include <string>
#include <vector>

#include "frontend/fake_engine/fake_engine.h"
#include "frontend/support/frontend_fixture.h"

namespace orvtest {

inline const fs::path kFake = ORVANE_FAKE_ENGINE;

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

// Plan lines for the calls `calls` that copy result files of a real run (or
// of the hand-made fixtures) from folder `from` under the same names.
inline std::string copies(const std::string& calls, const fs::path& from, const std::vector<std::string>& names) {
  std::string t;
  for (const std::string& n : names) t += calls + " copy " + n + " " + (from / n).string() + "\n";
  return t;
}

inline fs::path spectraGolden() { return dataDir() / "spectra_golden" / "GostrinSx"; }
inline fs::path nuclearGolden() { return dataDir() / "pellamsx_golden" / "x1n1"; }
inline fs::path xrayFixture() { return dataDir() / "frontend" / "xray"; }
inline fs::path cemsFixture() { return dataDir() / "frontend" / "cems"; }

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
  return copies(calls, xrayFixture(), {"PROMP2.res", "RESULTI.res"}) +
         copies(calls, nuclearGolden(), {"EL_mod.RES"});
}
inline std::string cemsRun(const std::string& calls = "*") {
  return copies(calls, cemsFixture(), {"CEMfit.res", "EpsCEM.res"}) +
         copies(calls, spectraGolden(), {"EL_mod.RES", "MODELN.RES"});
}

}  // namespace orvtest
