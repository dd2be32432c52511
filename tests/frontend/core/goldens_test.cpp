// The files the front-end writes, byte for byte, against goldens transcribed
// by hand from the layouts (tests/data/frontend/golden), under the C locale
// and under a German one, whose printf writes "3,500000".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "frontend/core/axisfile.h"
#include "frontend/core/calcoptions.h"
#include "frontend/core/linereader.h"
#include "frontend/core/modelfile.h"
#include "frontend/core/optionfiles.h"
#include "frontend/support/frontend_fixture.h"
#include "sample_model.h"

namespace {

using orv::fe::COrvaneView;
using orvtest::FrontEnd;

// One row of the golden table. set changes the view of a front-end still at its defaults, and
// write calls the writer under test, which puts the file in that front-end's folder. lines is
// compared with the golden itself, not with the output, so a golden that lost or gained a line is
// noticed even when the output agrees with it.
struct Golden {
  const char* file;     // in tests/data/frontend/golden
  const char* written;  // the name the front-end writes it under
  int lines;            // line ends in the file
  std::function<void(COrvaneView&)> set;
  std::function<void(orv::fe::Context&)> write;
};

// The two parallel groups of fields carry different values, such as Nstepp 176 and Nstep 150, so a
// writer or reader that swaps the groups changes the bytes. The space in both file names makes a
// name cut at its first blank show up as well.
void distinctRefl(COrvaneView& v) {
  auto& d = v.m_dlgLoadExp;
  d.m_nXrayExp = 1;
  d.m_strXrayExpFile = "x ray.dat";
  d.m_nNuclExp = 1;
  d.m_strNuclExpFile = "nucl file.dat";
  v.UT0p = 1.25f;
  v.Ustepp = 0.04f;
  v.Nstepp = 176;
  v.DIV = 0.1f;
  v.ANGBEAM = 2.5f;
  v.JFITP = 1.0f;
  v.ACOMP1 = 1.5f;
  v.ACOMP2 = 7.75f;
  v.EPFINP = 0.0005f;
  v.DcorrIniP = 0.01f;
  v.UT0 = 0.75f;
  v.Ustep = 0.05f;
  v.Nstep = 150;
  v.JFITD = 12.0f;
  v.ACOMP1D = 1.25f;
  v.ACOMP2D = 6.5f;
  v.EPFIND = 0.0025f;
  v.DcorrIniD = 0.02f;
  v.FJEPP = 100.0f;
  v.FJEPD = 0.5f;
  v.EminI = -12.0f;
  v.EmaxI = 11.5f;
  v.EstepI = 0.25f;
}

void distinctCems(COrvaneView& v) {
  v.m_dlgLoadExp.m_nCemsExp = 1;
  v.GS = 0.125f;
  v.EMAX = 10.5f;
  v.IMM = 256;
  v.m_dlgLoadExp.m_strCemsExpFile = "cems run 2.dat";
  v.JEXPC = 1000;
  v.Hmms = 10.25f;
  v.Hchan = 300;
  v.chan0 = 255.5f;
  v.E1lim = -6.5f;
  v.E2lim = 8.5f;
  // The read-back case sets this same 2.0 by hand, so the two values and the golden have to change
  // together.
  v.JFITC = 2.0f;
}

// m_name has to equal the written column of the rows that use this function, because the tests
// look for the output there. A failed ASSERT leaves only this function; the caller still goes on
// to compare the file.
void writeModel(orv::fe::Context& c) {
  c.view.m_dlgNewModel.m_name = "m.inf";
  ASSERT_TRUE(orv::fe::WriteModelFile(c));
}

void writeCreateModel(orv::fe::Context& c) {
  c.view.m_dlgNewModel.m_name = "m.inf";
  ASSERT_TRUE(orv::fe::WriteModelFile(c, orv::fe::ModelText::CreateModel));
}

// The line counts follow from the values set. Calcul.INP has 25 lines at its defaults, 27 with one
// pair and 35 with all five, two for each pair. A model of 3 layers has 34 + 4 * 3 = 46 lines, or
// 11 + 3 = 14 when JMODEL is 2.
const Golden kGoldens[] = {
    {"calc_defaults.INP", "Calcul.INP", 25, [](COrvaneView&) {}, orv::fe::WriteCalcInput},
    {"calc_all_pairs.INP", "Calcul.INP", 35,
     [](COrvaneView& v) {
       // No ICORR is 0, so no pair is left out; the negative and the two-digit values bring sign
       // and column width into the comparison.
       v.m_dlgCompParams.ICORR = {2, -3, 4, 19, 13};
       v.m_dlgCompParams.IMAN = {1, 2, 3, 4, 1};
     },
     orv::fe::WriteCalcInput},
    {"calc_pair1.INP", "Calcul.INP", 27,
     [](COrvaneView& v) {
       v.m_dlgCompParams.ICORR[0] = 2;
       v.m_dlgCompParams.IMAN[0] = 1;
     },
     orv::fe::WriteCalcInput},
    // ICORR 1 = 0 and ICORR 2 not 0: pair 2 is left out, pair 3 follows pair 1.
    {"calc_gap.INP", "Calcul.INP", 27,
     [](COrvaneView& v) {
       v.m_dlgCompParams.ICORR = {0, 5, 0, 0, 0};
       v.m_dlgCompParams.IMAN = {0, 2, 4, 0, 0};
     },
     orv::fe::WriteCalcInput},
    // "%.1f" would write SD 0.04 as 0.0 and "%.5f" EPFIN 1e-6 as 0.00000.
    {"calc_coarse.INP", "Calcul.INP", 25,
     [](COrvaneView& v) {
       v.m_dlgCompParams.SD = 0.04f;
       v.m_dlgCompParams.EPFIN = 1e-6f;
     },
     orv::fe::WriteCalcInput},
    {"refl_defaults.INP", "Refl.INP", 30, [](COrvaneView&) {}, orv::fe::WriteReflInput},
    {"refl_distinct.INP", "Refl.INP", 30, distinctRefl, orv::fe::WriteReflInput},
    {"refl_jmodel2.INP", "Refl.INP", 16,
     [](COrvaneView& v) {
       distinctRefl(v);
       // With the other values unchanged, this alone shortens the file from 30 lines to 16.
       v.JMODEL = 2;
     },
     orv::fe::WriteReflInput},
    {"cems_defaults.INP", "CEMS.INP", 16, [](COrvaneView&) {}, orv::fe::WriteCemsInput},
    {"cems_distinct.INP", "CEMS.INP", 16, distinctCems, orv::fe::WriteCemsInput},
    {"axisf_defaults.INP", "AXISF.INP", 32, [](COrvaneView&) {}, orv::fe::OnSAxis},
    {"model_view.inf", "m.inf", 46, [](COrvaneView& v) { orvtest::fillSampleModel(v); }, writeModel},
    {"model_create.inf", "m.inf", 46, [](COrvaneView& v) { orvtest::fillSampleModel(v); }, writeCreateModel},
    {"model_jmodel2.inf", "m.inf", 14, [](COrvaneView& v) { orvtest::fillSampleModel(v, 2); }, writeModel},
};

class Goldens : public testing::TestWithParam<const char*> {};

TEST_P(Goldens, EveryFileIsWrittenByteForByte) {
  orvtest::LocaleScope locale(GetParam());
  ASSERT_TRUE(locale.ok()) << "the locale " << GetParam() << " is missing: scripts/deps.sh makes it";
  for (const Golden& g : kGoldens) {
    SCOPED_TRACE(g.file);
    // A new front-end for each row keeps the values and messages of one row out of the next.
    FrontEnd fe;
    g.set(*fe.view);
    g.write(fe.ctx);
    const std::string expected = orvtest::readFile(orvtest::goldenDir() / g.file);
    EXPECT_EQ(orvtest::readFile(fe / g.written), expected);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), g.lines);
    EXPECT_TRUE(fe.ui.shown.empty());
  }
}

// A golden saved with CRLF line ends, read into a front-end at its defaults
// and written again, gives the golden back: every value of the file was read
// from its place.
TEST_P(Goldens, ReadFromCrlfAndWrittenAgain) {
  orvtest::LocaleScope locale(GetParam());
  ASSERT_TRUE(locale.ok());
  using orv::fe::Context;
  // Turns a plain reader into a Case::read. The inner lambda copies the function pointer, so it
  // stays valid after readWith has returned.
  auto readWith = [](void (*reader)(orv::fe::LineReader&, COrvaneView&)) {
    return [reader](Context& c, const orvtest::fs::path& p) {
      orv::fe::LineReader in;
      ASSERT_TRUE(in.open(p));
      reader(in, c.view);
      orv::fe::markHeld(c, p.filename().string());  // read whole, as a reading of the window's own
    };
  };
  // Having no capture, this lambda converts to the function pointer that readWith takes.
  auto readRefl = [](orv::fe::LineReader& in, orv::fe::COrvaneView& v) { orv::fe::readReflInput(in, v); };
  auto readModel = [](Context& c, const auto&) {
    ASSERT_EQ(orv::fe::ReadModelFile(c, "m.inf"), orv::fe::ModelRead::Whole);
  };
  struct Case {
    const char* golden;
    const char* name;
    std::function<void(Context&, const orvtest::fs::path&)> read;
    std::function<void(Context&)> write;
    int JMODEL;
  };
  const Case cases[] = {
      {"calc_all_pairs.INP", "Calcul.INP", [](Context& c, const auto&) { orv::fe::OnReadSpectraInput(c); },
       orv::fe::WriteCalcInput, 0},
      {"calc_pair1.INP", "Calcul.INP", [](Context& c, const auto&) { orv::fe::OnReadSpectraInput(c); },
       orv::fe::WriteCalcInput, 0},
      {"calc_coarse.INP", "Calcul.INP", [](Context& c, const auto&) { orv::fe::OnReadSpectraInput(c); },
       orv::fe::WriteCalcInput, 0},
      {"refl_distinct.INP", "Refl.INP", readWith(readRefl), orv::fe::WriteReflInput, 0},
      {"refl_jmodel2.INP", "Refl.INP", readWith(readRefl), orv::fe::WriteReflInput, 2},
      {"cems_distinct.INP", "CEMS.INP", readWith(orv::fe::readCemsInput),
       [](Context& c) {
         c.view.JFITC = 2.0f;  // not read back: the front-end's own value is written
         orv::fe::WriteCemsInput(c);
       },
       0},
      {"axisf_defaults.INP", "AXISF.INP", readWith(orv::fe::readAxisFile), orv::fe::OnSAxis, 0},
      {"model_view.inf", "m.inf", readModel, writeModel, 0},
      {"model_jmodel2.inf", "m.inf", readModel, writeModel, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.golden);
    FrontEnd fe;
    fe.view->JMODEL = k.JMODEL;
    const std::string golden = orvtest::readFile(orvtest::goldenDir() / k.golden);
    orvtest::writeFile(fe / k.name, orvtest::crlf(golden));
    k.read(fe.ctx, fe / k.name);
    k.write(fe.ctx);
    // The writer replaces the CRLF copy under the same name. Had it written nothing, the carriage
    // returns left in the file would make this comparison fail.
    EXPECT_EQ(orvtest::readFile(fe / k.name), golden);
    EXPECT_TRUE(fe.ui.shown.empty());
  }
}

// The German locale is really in force while the files are written.
TEST_P(Goldens, TheLocaleIsTheOneNamed) {
  orvtest::LocaleScope locale(GetParam());
  ASSERT_TRUE(locale.ok());
  char buf[32];
  // snprintf takes its decimal sign from the C library's current locale, so this shows whether the
  // scope reached the formatting functions.
  std::snprintf(buf, sizeof buf, "%f", 3.5);
  EXPECT_EQ(std::string(buf), std::string(GetParam()) == "C" ? "3.500000" : "3,500000");
}

INSTANTIATE_TEST_SUITE_P(Locales, Goldens, testing::Values("C", orvtest::kGermanLocale),
                         [](const testing::TestParamInfo<const char*>& i) {
                           // GoogleTest allows only letters and digits in these names, which a
                           // locale name may break, so the first character picks a plain word.
                           // This relies on the German locale's name not starting with C.
                           return std::string(i.param[0] == 'C' ? "C" : "German");
                         });

}  // namespace
