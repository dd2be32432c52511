// Messages whose own text names no file, or not the one that is missing
// ("CAN NOT FIND FILE: CEMS_exp_dat", "CAN NOT FIND FILE: CEMSgr", "CAN NOT
// FIND FILE:  NuclGraph", "can not find file: BUFFsp1.res" for every
// spectrum, "can not find file: <engine>"): each keeps its text and names the
// file actually meant, with the settings line that names it, on the example
// folders as a user meets them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/commands/reload.h"
#include "frontend/jointfit/jointfit.h"
#include "frontend/runs/calculate.h"
#include "frontend/runs/display.h"
#include "frontend/runs/fitting.h"
#include "frontend/runs/runs_fixture.h"

namespace {

namespace fs = std::filesystem;
using orv::fe::COrvaneView;
using orv::fe::Context;
using orvtest::ExampleFrontEnd;
using Messages = std::vector<std::string>;
using Command = void (*)(Context&);

using orvtest::kPlain;

// The first n lines of a file.
void keepLines(const fs::path& p, int n) {
  const std::string t = orvtest::readFile(p);
  size_t end = 0;
  for (int i = 0; i < n; ++i) end = t.find('\n', end) + 1;
  orvtest::writeFile(p, t.substr(0, end));
}

// Line k (from 1) of a file replaced.
void setLine(const fs::path& p, int k, const std::string& text) {
  const std::string t = orvtest::readFile(p);
  size_t begin = 0;
  for (int i = 1; i < k; ++i) begin = t.find('\n', begin) + 1;
  const size_t end = t.find('\n', begin);
  orvtest::writeFile(p, t.substr(0, begin) + text + t.substr(end));
}

// A copy of an example folder after Get previous settings, its messages
// cleared; the engine runs are the fake's.
struct Example : ExampleFrontEnd {
  explicit Example(const std::string& sub) : ExampleFrontEnd(sub) {}
  void reload() {
    orv::fe::OnGetPreviousSettings(ctx);
    ui.shown.clear();
  }
  void fakeEngines() {
    COrvaneView& v = *view;
    v.g_strSpcExe = v.g_strNuclExe = v.g_strXrayExe = v.g_strCemsExe = orvtest::kFake.string();
    orvtest::writeFile(*this / "NEXT.INP", kPlain);
  }
  void plan(const std::string& text) const { orvtest::writeFile(*this / fake::kPlan, text); }
};

// examples/cems: its measured spectrum cems_fe.dat is named on line 7 of
// CEMS.INP.
TEST(MissingNames, TheMeasuredCemsSpectrum) {
  const std::string first = "CAN NOT FIND FILE: CEMS_exp_dat\n";
  struct Case {
    const char* name;
    void (*damage)(const fs::path& dir);
    bool reload;
    std::string said;  // by Gr-CEM, and by C-CEM before its run and at its display
  };
  const Case cases[] = {
      {"cems_fe.dat deleted", [](const fs::path& d) { fs::remove(d / "cems_fe.dat"); }, true,
       first + "cems_fe.dat (named in CEMS.INP, line 7) cannot be opened."},
      {"cems_fe.dat a folder",
       [](const fs::path& d) {
         fs::remove(d / "cems_fe.dat");
         fs::create_directory(d / "cems_fe.dat");
       },
       true, first + "cems_fe.dat (named in CEMS.INP, line 7) is a folder."},
      {"CEMS.INP cut after line 3", [](const fs::path& d) { keepLines(d / "CEMS.INP", 3); }, true,
       first + "xxxC.dat (CEMS.INP ends before the line that names it) cannot be opened."},
      {"CEMS.INP deleted after the reload",
       [](const fs::path& d) {
         fs::remove(d / "cems_fe.dat");
         fs::remove(d / "CEMS.INP");
       },
       false,
       first + "cems_fe.dat (CEMS.INP is missing) cannot be opened."},
      {"CEMS.INP names another file since the reload",
       [](const fs::path& d) {
         fs::remove(d / "cems_fe.dat");
         setLine(d / "CEMS.INP", 7, "other.dat");
       },
       false, first + "cems_fe.dat cannot be opened."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Example fe("cems");
    if (c.reload) c.damage(fe.dir.path());
    fe.reload();
    if (!c.reload) c.damage(fe.dir.path());
    ASSERT_EQ(fe.view->m_dlgLoadExp.m_nCemsExp, 1);
    orv::fe::OnGrCem(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{c.said});
    fe.ui.shown.clear();
    fe.fakeEngines();
    fe.plan(orvtest::cemsRun());
    orv::fe::OnCCem(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), (Messages{c.said, c.said}));
    EXPECT_EQ(fe.view->g_nCemsRuns, 1);
  }
}

// Result files that the display command's text does not name, missing after
// a run that wrote them.
TEST(MissingNames, ResultFilesOfTheRun) {
  struct Case {
    const char* name;
    Command run;
    std::vector<const char*> removed;
    Command display;
    std::string said;
  };
  const Case cases[] = {
      {"C-CEM, CEMfit.res deleted, Gr-CEM", orv::fe::OnCCem, {"CEMfit.res"}, orv::fe::OnGrCem,
       "CAN NOT FIND FILE: CEMSgr\nCEMfit.res cannot be opened."},
      {"C-CEM, EpsCEM.res deleted, Gr-CEM at the first run", orv::fe::OnCCem, {"EpsCEM.res"}, orv::fe::OnGrCem,
       "CAN NOT FIND FILE: EpsCEM.res\nCAN NOT FIND FILE: CEMSgr\nEpsCEM.res cannot be opened."},
      {"C-CEM twice, EpsCEM.res deleted, Gr-CEM", [](Context& c) { orv::fe::OnCCem(c), orv::fe::OnCCem(c); },
       {"EpsCEM.res"}, orv::fe::OnGrCem, "CAN NOT FIND FILE: CEMSgr\nEpsCEM.res cannot be opened."},
      {"C-CEM, both deleted, Gr-CEM", orv::fe::OnCCem, {"CEMfit.res", "EpsCEM.res"}, orv::fe::OnGrCem,
       "CAN NOT FIND FILE: CEMSgr\nCEMfit.res cannot be opened.\nCAN NOT FIND FILE: EpsCEM.res\n"
       "CAN NOT FIND FILE: CEMSgr\nEpsCEM.res cannot be opened."},
      {"C-Nucl, N_Refl.res deleted, Gr-Nucl", orv::fe::OnCNucl, {"N_Refl.res"}, orv::fe::OnGrNucl,
       "CAN NOT FIND FILE:  NuclGraph\nN_Refl.res cannot be opened."},
      {"C-Nucl, N_Refl.res and PROMP2.res deleted, Gr-Nucl", orv::fe::OnCNucl, {"N_Refl.res", "PROMP2.res"},
       orv::fe::OnGrNucl,
       "CAN NOT FIND FILE:  NuclGraph\nN_Refl.res cannot be opened.\nCAN NOT FIND FILE:  XrayGraph\n"
       "PROMP2.res cannot be opened."},
      {"C-SPC, BUFFsp2.RES deleted, Gr-SPC", orv::fe::OnCSpc, {"BUFFsp2.RES"}, orv::fe::OnGrSpc,
       "can not find file: BUFFsp1.res\nBUFFsp2.RES cannot be opened."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvtest::RunFrontEnd fe;
    orvtest::writeFile(fe / "NEXT.INP", kPlain);
    fe.view->m_dlgModel.m_nRefSpectra = 2;
    fe.plan(orvtest::spectraRun() + orvtest::nuclearRun() + orvtest::cemsRun());
    c.run(fe.ctx);
    ASSERT_EQ(fe.ui.messages(), Messages{});
    for (const char* f : c.removed) fs::remove(fe / f);
    c.display(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{c.said});
  }
}

// A fresh window on a copy of examples/cems, C-SPC before Get previous
// settings: the model dialog's two spectra, FILEM.INP's one angle, so the
// engine writes BUFFsp1.RES alone; the message names the spectrum file that
// is missing, each once.
TEST(MissingNames, TheSpectrumFileThatIsMissing) {
  struct Case {
    int spectra;  // in the model dialog
    std::string said;
  };
  const std::string text = "can not find file: BUFFsp1.res\n";
  const Case cases[] = {
      {2, text + "BUFFsp2.RES cannot be opened.\ncan not find file: BUFFEN2.RES"},
      {4, text + "BUFFsp2.RES cannot be opened.\n" + text + "BUFFsp3.RES cannot be opened.\n" + text +
              "BUFFsp4.RES cannot be opened.\ncan not find file: BUFFEN2.RES\ncan not find file: BUFFEN3.RES\n"
              "can not find file: BUFFEN4.RES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spectra);
    Example fe("cems");
    fe.view->m_dlgModel.m_nRefSpectra = c.spectra;
    fe.fakeEngines();
    // What the spectra engine writes for one angle and no measured spectrum.
    const fs::path one = fe.dir / "one angle";
    fs::create_directories(one);
    for (const char* f : {"BUFFsp1.RES", "BUFFEN1.RES", "E_spcN.res", "EL_mod.RES", "MODELN.RES"})
      fs::copy_file(orvtest::spectraGolden() / f, one / f);
    orvtest::writeFile(one / "ANGLE.RES", "    3.0000\n");
    orvtest::writeFile(one / "RESULT.res", "");
    fe.plan(orvtest::copies("*", one,
                            {"BUFFsp1.RES", "BUFFEN1.RES", "E_spcN.res", "EL_mod.RES", "MODELN.RES", "ANGLE.RES",
                             "RESULT.res"}));
    orv::fe::OnCSpc(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{c.said});
    EXPECT_EQ(fe.view->g_nSpcRuns, 1);
  }
}

// An engine that cannot be found, by the name EXEC.INP gives it: with the
// line of EXEC.INP that names it (examples/joint names GostrinSx, PellamSx,
// Tobrik and Varnel on lines 2, 4, 6 and 7); a name EXEC.INP does not give
// says what became of that line.
TEST(MissingNames, AnEngineWithItsLineOfExecInp) {
  struct Case {
    const char* name;
    Command command;
    void (*damage)(const fs::path& dir);  // after the reload
    std::string first;                    // the command's own line
    std::string engine;                   // as the second line names it
  };
  const auto none = [](const fs::path&) {};
  const Case cases[] = {
      {"C-SPC", orv::fe::OnCSpc, none, "can not find file: GostrinSx", "GostrinSx (named in EXEC.INP, line 2)"},
      {"C-Nucl", orv::fe::OnCNucl, none, "can not find file: PellamSx", "PellamSx (named in EXEC.INP, line 4)"},
      {"C-Xray", orv::fe::OnCXray, none, "can not find file: Tobrik", "Tobrik (named in EXEC.INP, line 6)"},
      {"C-CEM", orv::fe::OnCCem, none, "can not find file: Varnel", "Varnel (named in EXEC.INP, line 7)"},
      {"Fitting: spectra", orv::fe::OnFitSpectra, none, "can not find file: GostrinSx",
       "GostrinSx (named in EXEC.INP, line 2)"},
      {"Fitting: X-ray", orv::fe::OnFitXray, none, "can not find file: Tobrik", "Tobrik (named in EXEC.INP, line 6)"},
      {"Fitting: nuclear", orv::fe::OnFitNuclXray, none, "CAN NOT FIND FILE: PellamSx",
       "PellamSx (named in EXEC.INP, line 4)"},
      {"Joint_FIT", [](Context& c) { orv::fe::OnJointFit(c); }, none, "can not find file: GostrinSx",
       "GostrinSx (named in EXEC.INP, line 2)"},
      {"AMOEBA JOINT fit", [](Context& c) { orv::fe::OnAmoebaJointFit(c); }, none, "can not find file: GostrinSx",
       "GostrinSx (named in EXEC.INP, line 2)"},
      {"C-Xray, EXEC.INP deleted", orv::fe::OnCXray, [](const fs::path& d) { fs::remove(d / "EXEC.INP"); },
       "can not find file: Tobrik", "Tobrik (EXEC.INP is missing)"},
      {"C-CEM, EXEC.INP cut after line 6", orv::fe::OnCCem, [](const fs::path& d) { keepLines(d / "EXEC.INP", 6); },
       "can not find file: Varnel", "Varnel (EXEC.INP ends before the line that names it)"},
      {"C-Nucl, EXEC.INP names another engine", orv::fe::OnCNucl,
       [](const fs::path& d) { setLine(d / "EXEC.INP", 4, "Pellam "); }, "can not find file: PellamSx", "PellamSx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Example fe("joint");
    fe.reload();
    c.damage(fe.dir.path());
    c.command(fe.ctx);
    const std::string where = " was looked for in " + fe.dir.path().string() + ", in /nonexistent-program-dir and on PATH.";
    EXPECT_EQ(fe.ui.messages(), Messages{c.first + "\n" + c.engine + where});
    EXPECT_TRUE(fe.platform.runs.empty());
    EXPECT_TRUE(fe.platform.starts.empty());
  }
}

}  // namespace
