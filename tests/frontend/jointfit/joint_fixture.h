// A front-end for the joint-fit tests: the example's model fefilm.inf (cap
// 30 A, film 200 A) read into the view and named in FILEM.INP, and two links
// to the fake engine, "spcfake" as the spectra engine and "nucfake" as the
// nuclear one. Each writes its curve files and a merit of known minimum from
// the model file the trial wrote:
//   spcfake  RESULT.res   epsn  = (H1A of layer 1 - 36)^2 / 100
//   nucfake  RESULTI.res  epsni = (H1A of layer 2 - 192)^2 / 1000
// and nucfake copies the model file to LAYSPC.RES, as the engines write the
// model they calculated.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "frontend/core/modelfile.h"
#include "frontend/runs/runs_fixture.h"

namespace orvtest {

struct JointFrontEnd : RunFrontEnd {
  fs::path spcFake, nucFake;

  // `plan` follows the fakes' standard plan (failures, stops).
  explicit JointFrontEnd(const std::string& plan = "") {
    for (const char* f : {"fefilm.inf", "FILEM.INP", "NEXT.INP"})
      fs::copy_file(sourceDir() / "examples" / f, work / f);
    writeFile(work / "STOP.INP", " 1 \n");
    orv::fe::COrvaneView& v = *view;
    v.m_dlgModel.m_strModelFile = "fefilm.inf";
    EXPECT_EQ(orv::fe::ReadModelFile(ctx, "fefilm.inf"), orv::fe::ModelRead::Whole);
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    spcFake = bin / "spcfake";
    nucFake = bin / "nucfake";
    fs::create_symlink(kFake, spcFake);
    fs::create_symlink(kFake, nucFake);
    v.g_strSpcExe = spcFake.string();
    v.g_strNuclExe = nucFake.string();
    orv::fe::CCompParamsDlg& cp = v.m_dlgCompParams;
    cp.ISTOP = 15;
    cp.EPFIN = 1e-6f;
    cp.ICORR = {0, 0, 0, 0, 0};
    this->plan(plan + standardPlan());
  }

  static std::string standardPlan() {
    return spectraRun("*@spcfake") + "*@spcfake merits RESULT.res layer 1 36 100\n" + nuclearRun("*@nucfake") +
           "*@nucfake merits RESULTI.res layer 2 192 1000\n" + "*@nucfake copy LAYSPC.RES fefilm.inf\n";
  }

  void next(const std::string& text) const { writeFile(work / "NEXT.INP", text); }
  std::vector<std::string> log() const { return readLines(work / "Joint.res"); }
};

// The trial lines of a stepwise fit's Joint.res, as numbers: in1 ip1 in2 ip2
// step f2 YV1 YV2 epsn epsni best m t.
inline std::vector<std::vector<double>> trialLines(const std::vector<std::string>& log) {
  std::vector<std::vector<double>> out;
  for (const std::string& line : log) {
    if (line.rfind("   ", 0) != 0) continue;
    std::istringstream in(line);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    if (v.size() == 13) out.push_back(v);
  }
  return out;
}

// Messages as their first lines: a joint fit's end message (jointfit.h) is
// how the fit ended, then its merit and values.
inline std::vector<std::string> firstLines(const std::vector<std::string>& messages) {
  std::vector<std::string> out;
  for (const std::string& m : messages) out.push_back(m.substr(0, m.find('\n')));
  return out;
}

// The lines of one message.
inline std::vector<std::string> linesOf(const std::string& message) {
  std::vector<std::string> out;
  std::istringstream in(message);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

inline std::vector<std::string> linesStarting(const std::vector<std::string>& log, const std::string& head) {
  std::vector<std::string> out;
  for (const std::string& l : log)
    if (l.rfind(head, 0) == 0) out.push_back(l);
  return out;
}

}  // namespace orvtest
