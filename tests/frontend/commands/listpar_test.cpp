// List_par with an editor that edits LIST_PAR.txt like a user; the real
// nuclear engine as the independent reader of the NEXT.INP it makes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frontend/commands/listpar.h"
#include "frontend/commands/reload.h"
#include "frontend/core/modelfile.h"
#include "frontend/core/parlist.h"
#include "frontend/core/sample_model.h"
#include "frontend/support/engine_protocol.h"
#include "frontend/support/frontend_fixture.h"
#include "frontend/support/listpar_edit.h"

namespace {

using orv::fe::COrvaneView;
using orvtest::ExampleFrontEnd;
using orvtest::FrontEnd;
using orvtest::fs::path;
using Messages = std::vector<std::string>;

// The sample model of three layers with two multiplets, its file fefilm.inf.
void sampleModel(FrontEnd& fe) {
  COrvaneView& v = *fe.view;
  orvtest::fillSampleModel(v);
  v.m_dlgGeneralDescr.NM = 2;
  v.m_dlgModel.m_strModelFile = "fefilm.inf";
  v.m_dlgNewModel.m_name = "fefilm.inf";
  ASSERT_TRUE(orv::fe::WriteModelFile(fe.ctx));
}

TEST(ListParCommand, StepsOnTwoCellsMakeTheList) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  sampleModel(fe);
  const std::string oldModel = orvtest::readFile(fe / "fefilm.inf");
  const std::string list = orv::fe::listParText(orv::fe::listParLayout(v));
  std::string shown;
  fe.platform.onEdit = [&shown](const path& p) {
    shown = orvtest::readFile(p);
    orvtest::editListLine(p, 2, 1, {{2, "205.5"}, {3, "2"}});  // a thickness, NNN+2 = 5 is Bhf
    orvtest::setListStep(p, 5, 1, "0.5");
  };
  orv::fe::OnListPar(fe.ctx);
  EXPECT_EQ(fe.platform.waitedEdits, std::vector<path>{fe / "LIST_PAR.txt"});
  EXPECT_EQ(shown, list);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"),
            "    1   \n"
            "    2     1    2.00000     0     0  1.00  \n"
            "    5     1    0.50000     0     0  1.00   \n"
            "    0     0    0.00000     0     0  1.00   \n");
  // The model as it was is kept; the model file holds the edited value.
  EXPECT_EQ(orvtest::readFile(fe / "Ini_mod.inf"), oldModel);
  EXPECT_EQ(v.YV[2][1], 205.5f);
  FrontEnd reader;
  orvtest::fs::copy_file(fe / "fefilm.inf", reader / "fefilm.inf");
  ASSERT_EQ(orv::fe::ReadModelFile(reader.ctx, "fefilm.inf"), orv::fe::ModelRead::Whole);
  EXPECT_EQ(reader.view->YV[2][1], 205.5f);
  EXPECT_EQ(reader.view->YV[2][2], v.YV[2][2]);
  EXPECT_EQ(orvtest::readLines(fe / "fefilm.inf").at(12).substr(0, 13), " 2   205.5000");
}

TEST(ListParCommand, LineOneKeepsItsValue) {
  struct Case {
    const char* previous;  // nullptr: no NEXT.INP
    const char* line1;
  };
  const Case cases[] = {{nullptr, "    1   "},
                        {"  12          NNET, points of the grid\n 1 1 5. 0 0 0\n 0 0 0 0 0 0\n", "   12   "},
                        {" 0 \n 0  0  0.00000  0 0  0.00 \n", "    0   "},
                        // as the engines read it: a whole number written with a point, a fraction cut off
                        {" 12.0 \n 0 0 0 0 0 0\n", "   12   "},
                        {" 2.7 \n 0 0 0 0 0 0\n", "    2   "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.previous ? c.previous : "none");
    FrontEnd fe;
    sampleModel(fe);
    if (c.previous) orvtest::writeFile(fe / "NEXT.INP", c.previous);
    orv::fe::OnListPar(fe.ctx);
    EXPECT_EQ(orvtest::readLines(fe / "NEXT.INP").at(0), c.line1);
  }
}

// A line 1 of NEXT.INP that holds no whole number it could keep: said, and
// nothing changes; the list is not even written for editing.
TEST(ListParCommand, ALineOneThatCannotBeKeptChangesNothing) {
  const std::string beyond = "is beyond the range of an integer (-2147483648..2147483647)";
  const std::pair<std::string, std::string> cases[] = {
      {"Jcalc", "is not a number"}, {"nan", "is not a number"}, {"1e-999", "is not a number"},
      {"1e39", beyond},             {"-1e39", beyond},          {"99999999999", beyond}};
  for (const auto& [word, why] : cases) {
    SCOPED_TRACE(word);
    FrontEnd fe;
    sampleModel(fe);
    const std::string next = " " + word + "   Jcalc\n 1 1 5. 0 0 0\n 0 0 0 0 0 0\n";
    orvtest::writeFile(fe / "NEXT.INP", next);
    const std::string model = orvtest::readFile(fe / "fefilm.inf");
    bool edited = false;
    fe.platform.onEdit = [&edited](const path&) { edited = true; };
    orv::fe::OnListPar(fe.ctx);
    EXPECT_EQ(fe.ui.messages(),
              Messages{"NEXT.INP, line 1: \"" + word + "\" " + why + "; Jcalc keeps its value. Nothing is changed."});
    EXPECT_FALSE(edited);
    EXPECT_FALSE(orvtest::fs::exists(fe / "LIST_PAR.txt"));
    EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), next);
    EXPECT_EQ(orvtest::readFile(fe / "fefilm.inf"), model);
  }
}

// A list the front-end cannot take changes nothing: NEXT.INP, the model
// file and the view stay as they were.
TEST(ListParCommand, AListThatIsNotTakenChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(const path&)> edit;
    std::string message;
  };
  const Case cases[] = {
      {"a cell outside the table",
       [](const path& p) {
         orvtest::setListStep(p, 1, 1, "1");
         orvtest::editListLine(p, 3, 2, {{1, "28"}, {3, "1"}});
       },
       "LIST_PAR.txt, line 8: the cell (3,28) is outside the parameter table (rows 1..97, columns 1..27). Nothing is "
       "changed."},
      {"an unreadable line", [](const path& p) { orvtest::editListLine(p, 5, 2, {{2, "3O.5"}}); },
       "LIST_PAR.txt, line 34: seven numbers are expected (in1 ip1 value step in2 ip2 f2). Nothing is changed."},
      {"the list removed", [](const path& p) { orvtest::fs::remove(p); }, "can not find file: LIST_PAR.txt"},
      {"a short list",
       [](const path& p) {
         orvtest::setListStep(p, 1, 1, "1");
         orvtest::keepLines(p, 60);
       },
       "Invalid parameters file\nLIST_PAR.txt ends before line 61, where the line of a cell is expected. Nothing is "
       "changed."},
      {"a value beyond a float", [](const path& p) { orvtest::editListLine(p, 5, 2, {{2, "1e39"}}); },
       "LIST_PAR.txt, line 34: \"1e39\" is beyond the range of a single-precision number (about 3.4e38); the line of "
       "a cell keeps its values from there on. Nothing is changed."},
      // The cell numbers: whole numbers that only the front-end writes.
      {"a cell number with a fraction", [](const path& p) { orvtest::editListLine(p, 5, 2, {{1, "2.5"}}); },
       "LIST_PAR.txt, line 34: \"2.5\" is not a whole number; the line of a cell keeps its values from there on. "
       "Nothing is changed."},
      {"a cell number beyond an integer", [](const path& p) { orvtest::editListLine(p, 5, 2, {{0, "99999999999"}}); },
       "LIST_PAR.txt, line 34: \"99999999999\" is beyond the range of an integer (-2147483648..2147483647); the line "
       "of a cell keeps its values from there on. Nothing is changed."},
      {"a word for a cell number", [](const path& p) { orvtest::editListLine(p, 5, 2, {{5, "nan"}}); },
       "LIST_PAR.txt, line 34: seven numbers are expected (in1 ip1 value step in2 ip2 f2). Nothing is changed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEnd fe;
    COrvaneView& v = *fe.view;
    sampleModel(fe);
    orvtest::writeFile(fe / "NEXT.INP", " 7 \n 3 1 1.0 0 0 0\n 0 0 0 0 0 0\n");
    const std::string next = orvtest::readFile(fe / "NEXT.INP"), model = orvtest::readFile(fe / "fefilm.inf");
    const orv::fe::ParamTable YV = v.YV;
    fe.platform.onEdit = c.edit;
    orv::fe::OnListPar(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{c.message});
    EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), next);
    EXPECT_EQ(orvtest::readFile(fe / "fefilm.inf"), model);
    EXPECT_FALSE(orvtest::fs::exists(fe / "Ini_mod.inf"));
    EXPECT_EQ(v.YV, YV);
  }
}

// The sets the engine reports reading, from its protocol.
TEST(ListParCommand, TheEngineReadsExactlyTheSelectedSets) {
  ExampleFrontEnd fe;
  orv::fe::OnGetPreviousSettings(fe.ctx);
  ASSERT_EQ(fe.ui.messages(), Messages{});
  fe.platform.onEdit = [](const path& p) {
    orvtest::setListStep(p, 2, 1, "2.5");  // its set in NEXT.INP gave the coefficient 0
    orvtest::editListLine(p, 1, 1, {{3, "-1.5"}, {4, "3"}, {5, "1"}, {6, "0.25"}});  // tied to the substrate
    orvtest::setListStep(p, 5, 1, "0.125");  // Bhf
    orvtest::setListStep(p, 4, 1, "0.5");    // a weight, not fitted with ISQ 1
  };
  orv::fe::OnListPar(fe.ctx);
  ASSERT_EQ(fe.ui.messages(), Messages{});
  orvtest::writeFile(fe / "STOP.INP", " 0 \n");  // the fit ends after its first iteration
  const orvtest::RunResult r = orvtest::runEngine("PellamSx", fe.dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(orvtest::echoedSets(fe / "PellamSx.RES"), (std::vector<orv::fe::ParamSet>{{1, 1, -1.5f, 3, 1, 0.25f},
                                                                            {2, 1, 2.5f, 0, 0, 0},
                                                                            {5, 1, 0.125f, 0, 0, 1},
                                                                            {0, 0, 0, 0, 0, 1}}));
}

}  // namespace
