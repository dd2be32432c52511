// Pellam on the example working directory: the order of its phases in the
// protocol, and the parameter list that stays open during the fit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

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

// The list is read one set at a time during the fit: a list without its end
// marker ends the run with a message naming NEXT.INP once its sets are done,
// and no end result is written.
TEST(Pellam, ListWithoutEndMarker) {
  ExampleDir ex;
  orvtest::writeFile(ex / "NEXT.INP", "1\n2 1 -1. 0 0 0.\n");
  orvtest::setLine(ex / "Calcul.INP", 21, "3 ISTOP");
  const RunResult r = orvtest::runEngine("Pellam", ex.dir.path());
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(has(r.output, "NEXT.INP")) << r.output;
  const std::string p = orvtest::readFile(ex / "Pellam.RES");
  EXPECT_TRUE(has(p, "START 666 !!!       JREP =    3"));
  EXPECT_FALSE(std::filesystem::exists(ex / "LAYSPC.RES"));
  EXPECT_FALSE(std::filesystem::exists(ex / "RESULTI.res"));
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
