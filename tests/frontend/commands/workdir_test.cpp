// The working directory, the isotope, the executables and Start from zero,
// with a scripted user; the real engine reads what Start from zero writes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "frontend/commands/workdir.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using orv::fe::COrvaneView;
using orvtest::FrontEnd;
using orvtest::fs::path;
using Messages = std::vector<std::string>;

TEST(Directory, TheFolderTypedOrChosen) {
  struct Case {
    const char* name;
    std::string typed;          // "" none
    bool browse;                // the Browser chooses <root>/chosen
    bool ok;
    const char* expected;       // the working directory afterwards, relative to root
    bool said;
  };
  const Case cases[] = {
      {"a whole path", "<root>/other", false, true, "other", false},
      {"relative to the old one", "sub/", false, true, "work/sub", false},
      {"up and down", "../other", false, true, "other", false},
      {"chosen with Browser", "", true, true, "chosen", false},
      {"chosen, then cancelled", "", true, false, "work", false},
      {"a folder that does not exist", "<root>/none", false, true, "work", true},
      {"a file", "<root>/work/file.txt", false, true, "work", true},
      {"cancelled", "<root>/other", false, false, "work", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvtest::TempDir root;
    for (const char* d : {"work", "work/sub", "other", "chosen"}) orvtest::fs::create_directories(root / d);
    orvtest::writeFile(root / "work/file.txt", "x");
    FrontEnd fe;
    COrvaneView& v = *fe.view;
    v.m_dlgDirectory.m_dir = (root / "work").string();
    std::map<int, std::string> typed;
    std::string t = c.typed;
    if (t.rfind("<root>", 0) == 0) t = root.path().string() + t.substr(6);
    if (!t.empty()) typed[1000] = t;
    if (c.browse) {
      fe.ui.answerDirectory(root / "chosen");
      fe.ui.answerPressing({1008}, c.ok, typed);
    } else {
      fe.ui.answer(c.ok, typed);
    }
    orv::fe::OnDirectory(fe.ctx);
    EXPECT_EQ(v.m_dlgDirectory.m_dir, (root / c.expected).string());
    EXPECT_EQ(fe.ui.dialogs, Messages{"Set up the directory name"});
    const bool changed = std::string(c.expected) != "work";
    EXPECT_EQ(fe.platform.currentDirs, changed ? std::vector<path>{root / c.expected} : std::vector<path>{});
    ASSERT_EQ(fe.ui.shown.size(), c.said ? 1u : 0u);
    if (c.said) {
      EXPECT_EQ(fe.ui.shown[0].text,
                "can not enter the directory " + t + "; the working directory stays " + (root / "work").string());
    }
    if (c.browse) {
      EXPECT_EQ(fe.ui.chooserDirs, std::vector<path>{root / "work"});
    }
    EXPECT_GT(fe.ui.invalidations, 0);
  }
}

TEST(SelectIsotope, CopiesAndShowsTheFirstLine) {
  struct Case {
    const char* name;
    void (*command)(orv::fe::Context&);
    const char* source;
    bool sourcePresent, tconstPresent;
    Messages messages;
    std::string caption;  // of "That is your choice"
  };
  const Case cases[] = {
      {"57Fe", orv::fe::OnIsotopeFe57, "FeConst.INI", true, true, {"That is your choice"}, "source line"},
      {"151Eu", orv::fe::OnIsotopeEu151, "EuConst.INI", true, false, {"That is your choice"}, "source line"},
      {"149Sm", orv::fe::OnIsotopeSm149, "SmConst.INI", true, true, {"That is your choice"}, "source line"},
      {"119Sn", orv::fe::OnIsotopeSn119, "SnConst.INI", true, true, {"That is your choice"}, "source line"},
      {"Fe missing", orv::fe::OnIsotopeFe57, "FeConst.INI", false, true,
       {"can not find file: FeConst.INI", "That is your choice"}, "old line"},
      {"Eu missing", orv::fe::OnIsotopeEu151, "EuConst.INI", false, true,
       {"can not find file: EuConst.INI", "That is your choice"}, "old line"},
      {"Sm missing", orv::fe::OnIsotopeSm149, "SmConst.INI", false, true,
       {"can not find file: SmConst.INI", "That is your choice"}, "old line"},
      {"Sn, both missing", orv::fe::OnIsotopeSn119, "SnConst.INI", false, false,
       {"can not find file: SnConst.INI", "CAN NOT FIND FILE: Tconst.INI"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEnd fe;
    if (c.sourcePresent) orvtest::writeFile(fe / c.source, "source line  \r\n14.4125 ERES\n");
    if (c.tconstPresent) orvtest::writeFile(fe / "Tconst.INI", "old line\n");
    if (c.sourcePresent && c.tconstPresent) fe.ui.answerQuestion(true);  // another Tconst.INI replaced
    c.command(fe.ctx);
    EXPECT_EQ(fe.ui.asked.size(), c.sourcePresent && c.tconstPresent ? 1u : 0u);
    EXPECT_EQ(fe.ui.messages(), c.messages);
    if (!c.caption.empty()) {
      // The first line less its line end (CR LF here), its blanks kept.
      EXPECT_EQ(fe.ui.shown.back().caption, c.caption == "source line" ? "source line  " : c.caption);
    }
    if (c.sourcePresent) {
      EXPECT_EQ(orvtest::readFile(fe / "Tconst.INI"), orvtest::readFile(fe / c.source));
    }
  }
}

TEST(SelectIsotope, EmptyFirstLineAndEmptyFile) {
  FrontEnd fe;
  orvtest::writeFile(fe / "FeConst.INI", "\n14.4125\n");
  orv::fe::OnIsotopeFe57(fe.ctx);
  ASSERT_EQ(fe.ui.shown.size(), 1u);
  fe.ui.answerQuestion(true);  // Tconst.INI, now the first file, replaced by the empty one
  EXPECT_EQ(fe.ui.shown[0].caption, "");
  // An empty one is said, and the command ends without a choice shown.
  orvtest::writeFile(fe / "FeConst.INI", "");
  fe.ui.shown.clear();
  orv::fe::OnIsotopeFe57(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), (Messages{"Invalid parameters file\nTconst.INI ends before line 1, where the description "
                                        "of the isotope is expected: what stands before it is taken, the rest keeps "
                                        "its values."}));
}

TEST(SelectIsotope, ACopyThatFailsIsSaid) {
  FrontEnd fe;
  orvtest::writeFile(fe / "FeConst.INI", "57Fe\n");
  orvtest::fs::create_directory(fe / "Tconst.INI");
  orv::fe::OnIsotopeFe57(fe.ctx);
  EXPECT_EQ(fe.ui.messages(),
            (Messages{"can not copy file FeConst.INI to Tconst.INI", "CAN NOT FIND FILE: Tconst.INI"}));
}

TEST(ExecutableFiles, NewNamesTakeEffectAtOnce) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  orvtest::writeFile(fe / "EXEC.INP", orvtest::readFile(orvtest::goldenDir() / "exec_defaults.INP"));
  orvtest::writeFile(fe / "Calcul.INP", "");
  fe.platform.onEdit = [](const path& p) {
    orvtest::setLine(p, 2, "GostrinSx");
    orvtest::setLine(p, 5, "Refl two.INP   ");
    orvtest::setLine(p, 6, "TobrikGr");
  };
  orv::fe::OnExecutableFiles(fe.ctx);
  EXPECT_EQ(fe.platform.waitedEdits, std::vector<path>{fe / "EXEC.INP"});
  EXPECT_EQ(v.g_strSpcExe, "GostrinSx");
  EXPECT_EQ(v.g_strReflInp, "Refl two.INP");
  EXPECT_EQ(v.g_strXrayExe, "TobrikGr");
  EXPECT_EQ(v.g_strNuclExe, "Pellam");
  // Each with the file and the line of EXEC.INP that names it.
  const std::string refl = "CAN NOT FIND INPUT FILE for reflectivity calcultions\nRefl two.INP (named in EXEC.INP, "
                           "line 5) cannot be opened.";
  const std::string cems = "CAN NOT FIND INPUT FILE for CEMS calcultions\nCEMS.INP (named in EXEC.INP, line 8) cannot "
                           "be opened.";
  EXPECT_EQ(fe.ui.messages(), (Messages{refl, cems}));
  // A missing option file: all three said, in order.
  orvtest::fs::remove(fe / "Calcul.INP");
  fe.ui.shown.clear();
  fe.platform.onEdit = nullptr;
  orv::fe::OnExecutableFiles(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), (Messages{"CAN NOT FIND INPUT FILE for spectrum calculations\nCalcul.INP (named in "
                                        "EXEC.INP, line 3) cannot be opened.",
                                        refl, cems}));
}

TEST(ExecutableFiles, AFileGoneOrShort) {
  FrontEnd fe;
  orv::fe::OnExecutableFiles(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{"can not find file: EXEC.INP"});
  EXPECT_EQ(fe.view->g_strSpcExe, "Gostrin");
  // Five lines: said, the four names there taken, the rest kept.
  orvtest::writeFile(fe / "EXEC.INP", "title\nA\nB\nC\nD\n");
  fe.ui.shown.clear();
  orv::fe::OnExecutableFiles(fe.ctx);
  ASSERT_FALSE(fe.ui.messages().empty());
  EXPECT_EQ(fe.ui.messages()[0], "Invalid parameters file\nEXEC.INP ends before line 6, where the name of the X-ray "
                                 "engine is expected: what stands before it is taken, the rest keeps its values.");
  EXPECT_EQ(fe.view->g_strReflInp, "D");
  EXPECT_EQ(fe.view->g_strXrayExe, "Tobrik");
}

// A fresh folder that holds only the isotope file.
struct EmptyFolder : FrontEnd {
  EmptyFolder() { orvtest::fs::copy_file(orvtest::sourceDir() / "examples" / "FeConst.INI", dir / "FeConst.INI"); }
};

void makeProgram(const path& p) {
  orvtest::writeFile(p, "#!/bin/sh\n");
  ::chmod(p.c_str(), 0755);
}

TEST(StartFromZero, TheFilesItWrites) {
  for (bool engines : {false, true}) {
    SCOPED_TRACE(engines ? "four engines in the folder" : "no engine to be found");
    EmptyFolder fe;
    if (engines)
      for (const char* e : {"Gostrin", "Tobrik", "Pellam", "Varnel"}) makeProgram(fe / e);
    fe.ui.answer(true);  // LOAD experiment
    fe.ui.answer(true);  // the query, its box not marked
    fe.ui.answer(true);  // Model of the sample
    orv::fe::OnStartFromZero(fe.ctx);
    EXPECT_TRUE(fe.ui.allAnswered());
    EXPECT_EQ(fe.ui.dialogs, (Messages{"LOAD experiment", "Dialog", "Model of the sample"}));
    Messages expected;
    // Each missing engine by its text, then its name and where it was looked for.
    const std::string where = " was looked for in " + fe.dir.path().string() + ", in /nonexistent-program-dir and on PATH.";
    if (!engines)
      expected = {"CAN NOT FIND exe FILE for spectrum calculations\nGostrin" + where,
                  "CAN NOT FIND exe FILE for X-ray refl.calcultions\nTobrik" + where,
                  "CAN NOT FIND exe FILE for nucl.refl.calcultions\nPellam" + where,
                  "CAN NOT FIND exe FILE for CEMS calcultions\nVarnel" + where};
    // The reload at the end: no isotope chosen yet, no model made.
    expected.push_back("CAN NOT FIND FILE: Tconst.INI");
    expected.push_back("CAN NOT FIND theoretical model FILE\nm.inf (named in FILEM.INP, line 1) cannot be opened.");
    EXPECT_EQ(fe.ui.messages(), expected);

    std::vector<std::string> files = {"AXISF.INP", "CEMS.INP", "Calcul.INP", "EXEC.INP", "FILEM.INP",
                                      "FIL_exp.INP", "FeConst.INI", "NEXT.INP", "Refl.INP", "STOP.INP"};
    if (engines) files.insert(files.end(), {"Gostrin", "Pellam", "Tobrik", "Varnel"});
    std::sort(files.begin(), files.end());
    EXPECT_EQ(orvtest::listFiles(fe.dir.path()), files);
    EXPECT_EQ(orvtest::readFile(fe / "EXEC.INP"), orvtest::readFile(orvtest::goldenDir() / "exec_defaults.INP"));
    EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), " 1 \n 0  0  0.00000  0 0  0.00 \n");
    EXPECT_EQ(orvtest::readFile(fe / "STOP.INP"), " 1 \n");
    EXPECT_EQ(orvtest::readFile(fe / "Calcul.INP"), orvtest::readFile(orvtest::goldenDir() / "calc_defaults.INP"));
    EXPECT_EQ(orvtest::readFile(fe / "AXISF.INP"), orvtest::readFile(orvtest::goldenDir() / "axisf_defaults.INP"));
    EXPECT_EQ(orvtest::readFile(fe / "FIL_exp.INP"), "\t 0 \n");
    EXPECT_EQ(fe.platform.currentDirs.front(), fe.dir.path());
  }
}

// Start from zero with a model made in its dialogs, then the isotope: the
// set is complete, and the real nuclear engine runs on it.
TEST(StartFromZero, ThenIsotopeThenTheEngineRuns) {
  EmptyFolder fe;
  COrvaneView& v = *fe.view;
  // The defaults as they stand: IMMR 256 (the spectra grid) is more than the
  // 201 points of Refl.INP's energy grid, which the nuclear engine then
  // integrates over whole.
  fe.ui.answer(true);                  // LOAD experiment
  fe.ui.answer(true, {{1035, "1"}});   // the query, its box marked: Create MODEL
  fe.ui.answer(true, {{1025, "film one.inf"}});  // General description: 1 layer, 1 multiplet
  fe.ui.answer(true);                  // the multiplet
  fe.ui.answer(true, {{1001, "250"}});  // the substrate
  fe.ui.answer(true, {{1034, "1"}});   // New MODEL file: go on with it
  fe.ui.answer(true);                  // Model of the sample
  orv::fe::OnStartFromZero(fe.ctx);
  EXPECT_TRUE(fe.ui.allAnswered());
  EXPECT_EQ(v.m_dlgModel.m_strModelFile, "film one.inf");
  EXPECT_EQ(v.YV[1][1], 250);
  EXPECT_EQ(orvtest::readLines(fe / "FILEM.INP").at(0), "film one.inf");

  fe.ui.shown.clear();
  orv::fe::OnIsotopeFe57(fe.ctx);
  const std::string fe57 = orvtest::readFile(fe / "FeConst.INI");
  EXPECT_EQ(orvtest::readFile(fe / "Tconst.INI"), fe57);
  ASSERT_EQ(fe.ui.shown.size(), 1u);
  EXPECT_EQ(fe.ui.shown[0].text, "That is your choice");
  EXPECT_EQ(fe.ui.shown[0].caption, fe57.substr(0, fe57.find('\n')));

  const orvtest::RunResult r = orvtest::runEngine("PellamSx", fe.dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_FALSE(orvtest::readFile(fe / "N_Refl.res").empty());
}

}  // namespace
