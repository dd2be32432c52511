// Pellam on the example working directory: the order of its phases in the
// protocol, and the parameter list that stays open during the fit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/input_lines.h"
#include "support/test_support.h"

using namespace orvtest::lines;

using orvtest::has;

using orvtest::ExampleDir;
using orvtest::RunResult;

namespace {

}  // namespace

// A plain calculation of the example: the input phases in their order, with
// the first line of NEXT.INP read after the measured curves and before the
// field distribution and the model; one pass; the end results; the time.
TEST(Pellam, PhaseOrderOfAPlainCalculation) {
  ExampleDir ex;
  std::filesystem::copy_file(ex / "NEXT_plain.INP", ex / "NEXT.INP", std::filesystem::copy_options::overwrite_existing);
  const RunResult r = orvtest::runEngine("Pellam", ex.dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "*\n");
  const std::string p = orvtest::readFile(ex / "Pellam.RES");
  const std::vector<std::string> order = {" name of MODEL file:",
                                          " Open X-refl.exp.file    ",
                                          " Open Nuclear-refl.exp.file    ",
                                          "  Jcalc= 1",
                                          " number of layers NNN = ",
                                          " for first calculation ",
                                          "START 666 !!!       JREP =    0",
                                          "   EPSSP,EPSSD,EPSSS = ",
                                          "  new parameter test ",
                                          "                        E N D  !!!",
                                          "  AcorSD =    ",
                                          "     Time of calculations  ="};
  size_t at = 0;
  for (const auto& s : order) {
    const size_t next = p.find(s, at);
    ASSERT_NE(next, std::string::npos) << "missing or out of order: " << s;
    at = next;
  }
  for (const char* f : {"PROMP2.res", "N_Refl.res", "RESULTI.res", "INT_Nucl.res", "EspcTest.res", "EL_mod.RES",
                        "MODELN.RES", "LAYSPC.RES", "rab.res"})
    EXPECT_TRUE(std::filesystem::exists(ex / f)) << f;
}

// The list is read one set at a time during the fit. A list whose file ends
// without the end set ends there as at the end set: the fit is finished and
// every result file written as with the end set, and the protocol and the
// console say that the end set was missing. A set that cannot be read is
// found when the run starts, which ends with the input error before any pass
// or result file.
TEST(Pellam, ListWithoutEndMarker) {
  struct Case {
    const char* ending;
    int status;
    const char* says;
  } cases[] = {{"", 0, " NEXT.INP ends without its end set (in1 = 0): the fit ends after the sets read\n"},
               {"2 x 1. 0 0 0.\n", 1, "input error in file 'NEXT.INP', line 3: 'x' where an integer is expected"},
               {"99 1 1. 0 0 0.\n", 1, "NEXT.INP', line 3: in1 = 99 is outside the parameter table"}};
  ExampleDir marked;
  orvtest::writeFile(marked / "NEXT.INP", "1\n2 1 -1. 0 0 0.\n0 0 0. 0 0 0.\n");
  orvtest::setLine(marked / "Calcul.INP", CALCUL_ISTOP, "3 ISTOP");
  ASSERT_EQ(orvtest::runEngine("Pellam", marked.dir.path()).status, 0);
  for (const Case& c : cases) {
    ExampleDir ex;
    orvtest::writeFile(ex / "NEXT.INP", std::string("1\n2 1 -1. 0 0 0.\n") + c.ending);
    orvtest::setLine(ex / "Calcul.INP", CALCUL_ISTOP, "3 ISTOP");
    const RunResult r = orvtest::runEngine("Pellam", ex.dir.path());
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_TRUE(has(r.output, c.says)) << r.output;
    const std::string p = orvtest::readFile(ex / "Pellam.RES");
    // A set that cannot be read is met when the run starts, before any pass.
    EXPECT_EQ(has(p, "START 666 !!!       JREP =    3"), c.status == 0);
    EXPECT_EQ(has(p, " NEXT.INP ends without its end set"), c.status == 0);
    EXPECT_EQ(has(p, "Time of calculations"), c.status == 0);
    for (const char* f : {"PROMP2.res", "N_Refl.res", "RESULTI.res", "INT_Nucl.res", "EspcTest.res", "EL_mod.RES",
                          "MODELN.RES", "LAYSPC.RES"}) {
      if (c.status == 0) EXPECT_EQ(orvtest::readFile(ex / f), orvtest::readFile(marked / f)) << c.ending << f;
      else EXPECT_FALSE(std::filesystem::exists(ex / f)) << c.ending << f;
    }
  }
}

// A missing list ends the run before the model is read.
TEST(Pellam, MissingList) {
  ExampleDir ex;
  std::filesystem::remove(ex / "NEXT.INP");
  const RunResult r = orvtest::runEngine("Pellam", ex.dir.path());
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(has(r.output, "NEXT.INP")) << r.output;
  EXPECT_FALSE(has(orvtest::readFile(ex / "Pellam.RES"), "number of layers"));
}
