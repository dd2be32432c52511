// Load exper and the Model file command with a scripted user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/commands/experiments.h"
#include "frontend/commands/reload.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using orv::fe::COrvaneView;
using orvtest::ExampleFrontEnd;
using orvtest::FrontEnd;
using Messages = std::vector<std::string>;

std::string points(const std::vector<std::pair<double, double>>& p, bool lastLineEnd = true) {
  std::string t;
  for (const auto& [x, y] : p) t += std::to_string(x) + "  " + std::to_string(y) + "\n";
  if (!lastLineEnd && !t.empty()) t.pop_back();
  return t;
}

// The measured spectra as Load exper reads them: counts normalised, each
// spectrum with its own point count.
TEST(LoadExper, SpectraAsDrawn) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  orvtest::writeFile(fe / "three.dat", points({{-1, 100}, {0, 300}, {1, 500}}));
  orvtest::writeFile(fe / "zeros.dat", points({{-1, 0}, {0, 0}, {1, 0}}));
  orvtest::writeFile(fe / "open end.dat", points({{-1, 1}, {0, 2}, {1, 3}, {2, 5}}, false));
  std::vector<std::pair<double, double>> ten, seven;
  for (int i = 0; i < 10; ++i) ten.push_back({i, 10 + i});
  for (int i = 0; i < 7; ++i) seven.push_back({-i, 3 * i});
  orvtest::writeFile(fe / "ten.dat", points(ten));
  orvtest::writeFile(fe / "seven.dat", points(seven));
  struct Case {
    std::string count, first, second;
    std::array<int, 4> points;
    std::vector<float> firstY;
  };
  const Case cases[] = {
      {"1", "three.dat", "", {3, 0, 0, 0}, {0, 0.5f, 1}},
      {"1", "zeros.dat", "", {3, 0, 0, 0}, {0, 0, 0}},
      {"1", "open end.dat", "", {4, 0, 0, 0}, {0, 0.25f, 0.5f, 1}},
      {"2", "ten.dat", "seven.dat", {10, 7, 0, 0}, {0, 1.0f / 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    v.m_nSpcExp = {};
    fe.ui.answer(true, {{1000, c.count}, {1002, c.first}, {1003, c.second}});
    orv::fe::OnLoadExper(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{});
    EXPECT_EQ(v.m_nSpcExp, c.points);
    for (size_t i = 0; i < c.firstY.size(); ++i) EXPECT_FLOAT_EQ(v.m_SpcExpY[i][0], c.firstY[i]) << i;
  }
  // Seven points of 0, 3, ... 18: the smallest count above 0 is 3.
  EXPECT_FLOAT_EQ(v.m_SpcExpY[6][1], 1.0f);
  EXPECT_FLOAT_EQ(v.m_SpcExpY[1][1], 0.0f);
  EXPECT_FLOAT_EQ(v.m_SpcExpY[0][1], -0.2f);
  EXPECT_EQ(v.m_SpcExpX[6][1], -6);
}

// FIL_exp.INP naming three spectra of which the second is missing: Load
// exper counts up to the last file found, the reload stops at the first
// missing one; the names no longer counted stay on the lines after the
// counted ones.
TEST(ExperimentList, TheSecondOfThreeMissing) {
  struct Case {
    const char* command;
    bool thirdPresent;
    int count;
    std::string list;
    Messages messages;
  };
  const std::string a = "spc_2.5mrad.dat", b = "gone.dat", c3 = "spc_3.5mrad.dat";
  const Case cases[] = {
      {"Load exper", true, 3, "\t 3 \n" + a + "\n" + b + "\n" + c3 + "\n",
       {"CAN NOT FIND FILES with experimantal time spectra"}},
      {"Load exper", false, 1, "\t 1 \n" + a + "\n" + b + "\n" + c3 + "\n",
       {"CAN NOT FIND FILES with experimantal time spectra", "CAN NOT FIND FILES with experimantal time spectra"}},
      {"Get previous settings", true, 1, "\t 1 \n" + a + "\n" + b + "\n" + c3 + "\n",
       {"CAN NOT FIND FILES with experimental time spectra\n" + b + " (named in FIL_exp.INP, line 3) cannot be opened."}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.command) + (k.thirdPresent ? ", third present" : ", third missing"));
    ExampleFrontEnd fe("spectra");
    COrvaneView& v = *fe.view;
    if (!k.thirdPresent) orvtest::fs::remove(fe / c3);
    v.m_SpcExpY[5][1] = 42;  // column 2 before
    if (std::string(k.command) == "Load exper") {
      fe.ui.answer(true, {{1000, "3"}, {1002, a}, {1003, b}, {1004, c3}});
      // FIL_exp.INP, not read in this window, replaced (the folder's
      // CEMS.INP and Refl.INP hold the words the window's defaults write)
      fe.ui.answerQuestion(true);
      orv::fe::OnLoadExper(fe.ctx);
      EXPECT_TRUE(fe.ui.allAnswered());
      Messages asked;
      for (const std::string& q : fe.ui.asked) asked.push_back(q.substr(0, q.find('\n')));
      EXPECT_EQ(asked, Messages{"FIL_exp.INP has not been read in this window (Get previous settings reads it)."});
    } else {
      orvtest::writeFile(fe / "FIL_exp.INP", "3\n" + a + "\n" + b + "\n" + c3 + "\n");
      orv::fe::OnGetPreviousSettings(fe.ctx);
    }
    EXPECT_EQ(fe.ui.messages(), k.messages);
    EXPECT_EQ(v.m_dlgLoadExp.m_nExpSpectra, k.count);
    EXPECT_EQ(orvtest::readFile(fe / "FIL_exp.INP"), k.list);
    EXPECT_EQ(v.m_nSpcExp[0], 512);
    EXPECT_EQ(v.m_SpcExpY[5][1], 42);  // the missing spectrum's column keeps what it held
    EXPECT_EQ(v.m_nSpcExp[2], k.thirdPresent && k.count == 3 ? 512 : 0);
  }
}

// Cancelled, the dialog leaves its fields and the command ends: the run
// counters stay, and no file is written.
TEST(LoadExper, CancelledChangesNothing) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  v.g_nSpcRuns = v.g_nNuclRuns = v.g_nXrayRuns = v.g_nCemsRuns = 3;
  fe.ui.answer(false, {{1000, "2"}, {1015, "1"}});
  orv::fe::OnLoadExper(fe.ctx);
  EXPECT_EQ(fe.ui.dialogs, Messages{"LOAD experiment"});
  EXPECT_EQ(v.g_nSpcRuns + v.g_nNuclRuns + v.g_nXrayRuns + v.g_nCemsRuns, 12);
  EXPECT_TRUE(orvtest::listFiles(fe.dir.path()).empty());
  EXPECT_EQ(v.IntexpP, 0);
  EXPECT_EQ(v.m_dlgLoadExp.m_nExpSpectra, 0);
  EXPECT_EQ(fe.platform.currentDirs, std::vector<orvtest::fs::path>{fe.dir.path()});
  EXPECT_EQ(fe.ui.messages(), Messages{});
}

// The flags and names reach the option files; the files of the flagged
// reflectivity curves are looked for.
TEST(LoadExper, FlagsAndNamesReachTheOptionFiles) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  orvtest::writeFile(fe / "nucl run 2.dat", "3\n1 1\n2 2\n3 3\n");
  fe.ui.answer(true, {{1015, "1"}, {1016, "xray run 2.dat"}, {1001, "1"}, {1011, "nucl run 2.dat"}, {1012, "1"},
                      {1013, "cems run 2.dat"}});
  orv::fe::OnLoadExper(fe.ctx);
  EXPECT_EQ(fe.ui.messages(),
            Messages{"CAN NOT FIND FILE with exper.X-ray refl. data: xray run 2.dat (named in Refl.INP, line 3)"});
  EXPECT_EQ(v.IntexpP, 1);
  EXPECT_EQ(v.IntexpD, 1);
  EXPECT_EQ(v.m_strNuExp, "nucl run 2.dat");
  const auto refl = orvtest::readLines(fe / "Refl.INP");
  EXPECT_EQ(refl.at(1).substr(0, 4), "\t 1 ");
  EXPECT_EQ(refl.at(2), "xray run 2.dat ");
  EXPECT_EQ(refl.at(4), "nucl run 2.dat ");
  const auto cems = orvtest::readLines(fe / "CEMS.INP");
  EXPECT_EQ(cems.at(1).substr(0, 4), "\t 1 ");
  EXPECT_EQ(cems.at(6), "cems run 2.dat");
}

// A File button: the file dialog opens in the working directory; the picked
// file's name without its folder fills the field, which OK takes.
TEST(LoadExper, AFilePickedInAnotherFolderKeepsItsNameOnly) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  orvtest::writeFile(fe / "picked.dat", "1 10\n2 20\n");
  fe.ui.answerFile(orvtest::fs::path("/elsewhere/data/picked.dat"));
  fe.ui.answerFile(std::nullopt);  // the second button cancelled
  fe.ui.answerPressing({1006, 1007}, true, {{1000, "2"}});
  orv::fe::OnLoadExper(fe.ctx);
  EXPECT_EQ(fe.ui.chooserDirs, std::vector<orvtest::fs::path>(2, fe.dir.path()));
  EXPECT_EQ(v.m_dlgLoadExp.m_strExpFile1, "picked.dat");
  EXPECT_EQ(v.m_dlgLoadExp.m_strExpFile2, "xxx2.dat");
  EXPECT_EQ(v.m_nSpcExp[0], 2);
  EXPECT_EQ(fe.ui.messages(), Messages{"CAN NOT FIND FILES with experimantal time spectra"});
  EXPECT_EQ(v.m_dlgLoadExp.m_nExpSpectra, 1);
}

// Model file: FILEM.INP from the dialog, then every setting read back.
TEST(ModelFile, WritesThePointerAndReloads) {
  ExampleFrontEnd fe("spectra");
  COrvaneView& v = *fe.view;
  orvtest::fs::copy_file(fe / "fefilm.inf", fe / "film two.inf");
  fe.ui.answer(true, {{1000, "film two.inf"}, {1002, "1"}, {1003, "2.75"}});
  fe.ui.answerQuestion(true);  // FILEM.INP, not read in this window, replaced
  orv::fe::OnModelFile(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(orvtest::readFile(fe / "FILEM.INP"),
            "film two.inf\n \t 1 \n\t 2.750000 \n\t 13.000000 \n\t 20.000000 \n\t 25.000000 \n");
  EXPECT_EQ(v.g_nSettingsMode, 2);
  EXPECT_EQ(v.m_dlgGeneralDescr.NNN, 3);
  EXPECT_EQ(v.g_nSpectra, 1);
  EXPECT_EQ(v.g_fAngle[0], 2.75f);
  EXPECT_EQ(v.m_nSpcExp[1], 512);
}

}  // namespace
