// The lines a command rewrites but does not own stay as the user wrote them:
// FIL_exp.INP past its counted names, FILEM.INP's angle lines past its count,
// JFITC on line 14 of CEMS.INP, the sets of NEXT.INP behind List_par, and
// the model values List_par writes back. Each through the commands a user
// runs, with the file's bytes before and after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/commands/experiments.h"
#include "frontend/commands/listpar.h"
#include "frontend/commands/reload.h"
#include "frontend/core/modelfile.h"
#include "frontend/core/parlist.h"
#include "frontend/support/frontend_fixture.h"
#include "frontend/support/listpar_edit.h"

namespace {

using orv::fe::COrvaneView;
using orv::fe::ParamSet;
using orvtest::ExampleFrontEnd;
using orvtest::fs::path;
using Messages = std::vector<std::string>;
using Sets = std::vector<ParamSet>;

const path kFixtures = orvtest::dataDir() / "frontend" / "kept_lines";

const std::string kParked = "spc_4.0mrad.dat   a third angle, measured later\n";
const std::string kMissing = "CAN NOT FIND FILES with experimental time spectra\n";

// Get previous settings rewrites line 1 of FIL_exp.INP only; a Load exper
// OK with nothing changed then writes its own names on the counted lines
// and keeps the rest.
TEST(KeptLines, FilExpLinesAfterTheCountedNames) {
  const std::string a = "spc_2.5mrad.dat\n", b = "spc_3.5mrad.dat\n";
  struct Case {
    const char* name;
    std::string list;       // FIL_exp.INP before
    Messages said;          // by the reload
    std::string reloaded;   // FIL_exp.INP after the reload
    std::string loaded;     // after a Load exper OK with no change
  };
  const Case cases[] = {
      {"a name parked after the counted ones", orvtest::readFile(kFixtures / "FIL_exp.INP"), {},
       "\t 2 \n" + a + b + kParked, "\t 2 \n" + a + b + kParked},
      {"the count cut at a missing spectrum", "3\n" + a + "gone.dat\n" + b + kParked,
       {kMissing + "gone.dat (named in FIL_exp.INP, line 3) cannot be opened."},
       "\t 1 \n" + a + "gone.dat\n" + b + kParked, "\t 1 \n" + a + "gone.dat\n" + b + kParked},
      // The reload keeps the names' bytes; Load exper writes its own names.
      {"CRLF, a blank after a name, no last line end", "2\r\nspc_2.5mrad.dat  \r\nspc_3.5mrad.dat\r\nparked", {},
       "\t 2 \nspc_2.5mrad.dat  \r\nspc_3.5mrad.dat\r\nparked", "\t 2 \n" + a + b + "parked"},
      {"a blank line before the count", "\n 2\n" + a + b + "parked\n", {}, "\t 2 \n" + a + b + "parked\n",
       "\t 2 \n" + a + b + "parked\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExampleFrontEnd fe("spectra");
    orvtest::writeFile(fe / "FIL_exp.INP", c.list);
    orv::fe::OnGetPreviousSettings(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), c.said);
    EXPECT_EQ(orvtest::readFile(fe / "FIL_exp.INP"), c.reloaded);
    fe.ui.answer(true);
    orv::fe::OnLoadExper(fe.ctx);
    EXPECT_EQ(orvtest::readFile(fe / "FIL_exp.INP"), c.loaded);
  }
  // A smaller count typed: the name it no longer counts stays after it.
  ExampleFrontEnd fe("spectra");
  orvtest::fs::copy_file(kFixtures / "FIL_exp.INP", fe / "FIL_exp.INP", orvtest::fs::copy_options::overwrite_existing);
  orv::fe::OnGetPreviousSettings(fe.ctx);
  fe.ui.answer(true, {{1000, "1"}});
  orv::fe::OnLoadExper(fe.ctx);
  EXPECT_EQ(orvtest::readFile(fe / "FIL_exp.INP"), "\t 1 \n" + a + b + kParked);
  EXPECT_EQ(fe.view->m_dlgLoadExp.m_nExpSpectra, 1);
}

// The angle lines past the count are read into the Model of the sample
// dialog, so its OK with no change writes them back.
TEST(KeptLines, FilemAngleLinesPastTheCount) {
  struct Case {
    const char* name;
    std::string filem;    // before
    std::string written;  // after the Model file command's OK with no change
  };
  const std::string head = "fefilm.inf\n \t 2 \n";
  const Case cases[] = {
      {"the example: 3.5 and 4.0 past a count of 2", orvtest::readFile(orvtest::sourceDir() / "examples" / "spectra" /
                                                                       "FILEM.INP"),
       head + "\t 2.500000 \n\t 3.600000 \n\t 3.500000 \n\t 4.000000 \n"},
      {"a count of 1", "fefilm.inf\n1\n2.5\n3.6\n3.5\n4.0\n",
       "fefilm.inf\n \t 1 \n\t 2.500000 \n\t 3.600000 \n\t 3.500000 \n\t 4.000000 \n"},
      // No line past the count: the dialog's own values (its defaults).
      {"the file ends after the counted angles", "fefilm.inf\n2\n2.5\n3.6\n",
       head + "\t 2.500000 \n\t 3.600000 \n\t 20.000000 \n\t 25.000000 \n"},
      {"a blank line at the end", "fefilm.inf\n2\n2.5\n3.6\n3.75\n\n",
       head + "\t 2.500000 \n\t 3.600000 \n\t 3.750000 \n\t 25.000000 \n"},
      {"exact where six decimals would change it", "fefilm.inf\n2\n2.5\n3.6\n3.1234567\n4\n",
       head + "\t 2.500000 \n\t 3.600000 \n\t 3.1234567 \n\t 4.000000 \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExampleFrontEnd fe("spectra");
    orvtest::writeFile(fe / "FILEM.INP", c.filem);
    orv::fe::OnGetPreviousSettings(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{});
    fe.ui.answer(true);
    orv::fe::OnModelFile(fe.ctx);
    EXPECT_EQ(orvtest::readFile(fe / "FILEM.INP"), c.written);
    EXPECT_EQ(fe.ui.messages(), Messages{});
  }
}

// JFITC is read back with the other lines of CEMS.INP: the CEMS example's 0
// survives a Load exper OK with no change, and an edited value is kept.
TEST(KeptLines, CemsJfitc) {
  struct Case {
    const char* line14;     // nullptr: the example's own
    float JFITC;
    const char* written;    // line 14 afterwards
  };
  const Case cases[] = {{nullptr, 0.0f, "\t 0.000000 \t  \t JFITC  -   kind of MERIT function  "},
                        {"  2.5   weight power", 2.5f, "\t 2.500000 \t  \t JFITC  -   kind of MERIT function  "},
                        // exact where six decimals would change it
                        {"\t 0.0000125 \t  \t JFITC", 0.0000125f,
                         "\t 1.25e-05 \t  \t JFITC  -   kind of MERIT function  "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line14 ? c.line14 : "the example");
    ExampleFrontEnd fe("cems");
    if (c.line14) orvtest::setLine(fe / "CEMS.INP", 14, c.line14);
    const std::vector<std::string> before = orvtest::readLines(fe / "CEMS.INP");
    orv::fe::OnGetPreviousSettings(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{});
    EXPECT_EQ(fe.view->JFITC, c.JFITC);
    fe.ui.answer(true);
    orv::fe::OnLoadExper(fe.ctx);
    EXPECT_EQ(orvtest::readLines(fe / "CEMS.INP").at(13), c.written);
    if (!c.line14) {
      // Line for line as it stood (the example's trailer ends with a line end, the window's does not).
      EXPECT_EQ(orvtest::readLines(fe / "CEMS.INP"), before);
    }
  }
}

// The sets of NEXT.INP, as the engines read them.
Sets setsOf(const path& p) {
  const std::optional<orv::fe::ParamList> list = orv::fe::readParamList(p);
  return list ? list->sets : Sets{};
}

// List_par closed without an edit writes the sets NEXT.INP held, in every
// example folder, and the model's values come back unchanged.
TEST(KeptLines, ListParClosedUnchangedKeepsTheSets) {
  for (const char* folder : {"", "spectra", "cems", "xray", "joint"}) {
    SCOPED_TRACE(folder);
    ExampleFrontEnd fe(folder);
    COrvaneView& v = *fe.view;
    orv::fe::OnGetPreviousSettings(fe.ctx);
    ASSERT_EQ(fe.ui.messages(), Messages{});
    const Sets before = setsOf(fe / "NEXT.INP");
    ASSERT_FALSE(before.empty());
    const orv::fe::ParamTable YV = v.YV;
    orv::fe::OnListPar(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{});
    EXPECT_EQ(setsOf(fe / "NEXT.INP"), before);
    // The model written back reads as it was.
    for (auto& row : v.YV) row.fill(-9);
    ASSERT_EQ(orv::fe::ReadModelFile(fe.ctx, v.m_dlgModel.m_strModelFile), orv::fe::ModelRead::Whole);
    for (int N = 1; N <= v.m_dlgGeneralDescr.NNN; ++N)
      for (int col : {1, 2, 3, 17, 18, 19}) EXPECT_EQ(v.YV[N][col], YV[N][col]) << N << "," << col;
  }
  // The nuclear example's list, byte for byte: the thickness sets of the
  // cap and the film with their coefficient 0, then the end set.
  ExampleFrontEnd fe;
  orv::fe::OnGetPreviousSettings(fe.ctx);
  std::string shown;
  fe.platform.onEdit = [&shown](const path& p) { shown = orvtest::readFile(p); };
  orv::fe::OnListPar(fe.ctx);
  EXPECT_NE(shown.find("\n  1   1    30.0000    3.000     0   0    0.00 \n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\n  2   1   200.0000   -5.000     0   0    0.00 \n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\n  3   1  1000.0000    0.000     0   0    1.00 \n"), std::string::npos) << shown;
  EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"),
            "    1   \n"
            "    1     1    3.00000     0     0  0.00  \n"
            "    2     1   -5.00000     0     0  0.00  \n"
            "    0     0    0.00000     0     0  1.00   \n");
}

// A step, a tied cell and a coefficient that the list's decimals would
// change are shown exactly and come back as they were.
TEST(KeptLines, ListParShowsATiedSetExactly) {
  ExampleFrontEnd fe;
  orv::fe::OnGetPreviousSettings(fe.ctx);
  orvtest::writeFile(fe / "NEXT.INP", " 1\n 1 1 0.0005 3 1 0.333\n 0 0 0 0 0 0\n");
  std::string shown;
  fe.platform.onEdit = [&shown](const path& p) { shown = orvtest::readFile(p); };
  orv::fe::OnListPar(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_NE(shown.find("\n  1   1    30.0000    5e-04     3   1   0.333 \n"), std::string::npos) << shown;
  EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"),
            "    1   \n"
            "    1     1    0.00050     3     1 0.333  \n"
            "    0     0    0.00000     0     0  1.00   \n");
  EXPECT_EQ(setsOf(fe / "NEXT.INP"), (Sets{{1, 1, 0.0005f, 3, 1, 0.333f}}));
}

// What the list cannot show of NEXT.INP is said before the list opens; the
// list still opens, and closed unchanged it writes the sets it shows. The
// nuclear example's model: 3 layers, NM 1, IBHF 2, INORM 3.
TEST(KeptLines, ListParSaysTheSetsItCannotShow) {
  const std::string first =
      "NEXT.INP holds what the list cannot show; closing the list writes NEXT.INP from what it shows:\n";
  const ParamSet cap{1, 1, 3, 0, 0, 0}, film{2, 1, -5, 0, 0, 0};
  struct Case {
    const char* name;
    std::string next;
    std::string said;
    Sets written;
  };
  const Case cases[] = {
      {"a cell named twice", orvtest::readFile(orvtest::sourceDir() / "examples" / "NEXT_stepwise.INP"),
       first +
           "NEXT.INP, line 4: a second set of cell (1,1), thickness of layer 1 (the first is on line 2): the list "
           "shows the first.\n"
           "NEXT.INP, line 5: a second set of cell (2,1), thickness of layer 2 (the first is on line 3): the list "
           "shows the first.",
       {cap, film}},
      {"a multiplet the model does not have", " 1\n 1 1 3. 0 0 0\n 1 25 1. 0 0 0\n 0 0 0 0 0 0\n",
       first + "NEXT.INP, line 3: the set of cell (1,25), ZDV of multiplet 6 of layer 1: the list has no line for that "
               "cell.",
       {cap}},
      {"a cell outside the table", " 1\n 99 1 1. 0 0 0\n 2 1 -5. 0 0 0\n 0 0 0 0 0 0\n",
       first + "NEXT.INP, line 2: the set of cell (99,1): the list has no line for that cell.", {film}},
      {"a step of 0", " 1\n 1 1 0. 0 0 0\n 2 1 -5. 0 0 0\n 0 0 0 0 0 0\n",
       first + "NEXT.INP, line 2: the set of cell (1,1), thickness of layer 1 has step 0, which the list shows as no "
               "set.",
       {film}},
      {"HKMAX with INORM 3", " 1\n 4 9 0.1 0 0 0\n 2 1 -5. 0 0 0\n 0 0 0 0 0 0\n",
       first + "NEXT.INP, line 2: the set of cell (4,9), HKMAX is shown, but a step on its line does not reach "
               "NEXT.INP (INORM, ISQ or the layer's interface kind rules it out).",
       {film}},
      {"a list that breaks off", " 1\n 1 1 3. 0 0 0\n 2 1 abc 0 0 0\n 3 1 1. 0 0 0\n 0 0 0 0 0 0\n",
       first + "NEXT.INP, line 3: the list of sets breaks off here; the sets after it are not shown.", {cap}},
      {"another order", " 1\n 2 1 -5. 0 0 0\n 1 1 3. 0 0 0\n 0 0 0 0 0 0\n",
       first + "The list shows the sets in its own order, not in the order of NEXT.INP; closing it writes them in the "
               "list's order.",
       {cap, film}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExampleFrontEnd fe;
    orv::fe::OnGetPreviousSettings(fe.ctx);
    ASSERT_EQ(fe.ui.messages(), Messages{});
    orvtest::writeFile(fe / "NEXT.INP", c.next);
    // Sets after one that does not read were never read: writing over them
    // is asked first (here, Yes).
    const bool brokenOff = c.next.find("abc") != std::string::npos;
    if (brokenOff) fe.ui.answerQuestion(true);
    Messages beforeTheList;
    fe.platform.onEdit = [&](const path&) { beforeTheList = fe.ui.messages(); };
    orv::fe::OnListPar(fe.ctx);
    EXPECT_EQ(beforeTheList, Messages{c.said});
    EXPECT_EQ(fe.ui.messages(), Messages{c.said});
    EXPECT_EQ(fe.ui.asked.size(), brokenOff ? 1u : 0u);
    EXPECT_TRUE(fe.ui.allAnswered());
    EXPECT_EQ(setsOf(fe / "NEXT.INP"), c.written);
  }
}

// A model value typed with more decimals than its field (-5.2305 and 0.0334
// in the fixture's layer 1, or typed in the list) is written back in its
// shortest exact text; the fields the decimals hold keep their text.
TEST(KeptLines, ListParWritesModelValuesExactly) {
  ExampleFrontEnd fe("spectra");
  COrvaneView& v = *fe.view;
  orvtest::fs::copy_file(kFixtures / "fefilm.inf", fe / "fefilm.inf", orvtest::fs::copy_options::overwrite_existing);
  orv::fe::OnGetPreviousSettings(fe.ctx);
  ASSERT_EQ(fe.ui.messages(), Messages{});
  fe.platform.onEdit = [](const path& p) { orvtest::editListLine(p, 2, 3, {{2, "0.6875"}}); };
  orv::fe::OnListPar(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  const std::vector<std::string> lines = orvtest::readLines(fe / "fefilm.inf");
  EXPECT_EQ(lines.at(11), " 1    30.0000   -5.2305   0.0334      0.000    0.000    4.000      1     1     4");
  EXPECT_EQ(lines.at(12), " 2   200.0000   -14.850   0.6875      0.000    0.000    4.000      1     1     4");
  // Read back by the model's reader.
  for (auto& row : v.YV) row.fill(-9);
  ASSERT_EQ(orv::fe::ReadModelFile(fe.ctx, "fefilm.inf"), orv::fe::ModelRead::Whole);
  EXPECT_EQ(v.YV[1][2], -5.2305f);
  EXPECT_EQ(v.YV[1][3], 0.0334f);
  EXPECT_EQ(v.YV[2][3], 0.6875f);
  // Ini_mod.inf holds the model as the user wrote it.
  EXPECT_EQ(orvtest::readFile(fe / "Ini_mod.inf"), orvtest::readFile(kFixtures / "fefilm.inf"));
}

}  // namespace
