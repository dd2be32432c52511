/*
 * Runs the PellamSx program whole on example inputs and judges it from outside: by its exit
 * status, its console output, the text of the protocol PellamSx.RES and the files that appear
 * beside the inputs. A test sets up its own ExampleDir, edits or removes inputs there, runs the
 * program once on that directory and then reads back what was left. Where file lists are compared,
 * the first listing has to come after the edits and before the run, or the edits would count as
 * the program's work. The broken inputs share one parameterised test, fed from a table of edits
 * and expected message parts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/input_lines.h"
#include "support/test_support.h"

using namespace orvtest::lines;

using orvtest::has;

using orvtest::ExampleDir;
using orvtest::RunResult;

namespace {

// The run left its protocol, the result files, the depth profiles, the model
// and the scratch file beside the inputs, and nothing else.
void onlyTheRunsFilesAdded(const ExampleDir& ex, const std::vector<std::string>& before) {
  // The ten names are added without looking whether they are there already. A result file present
  // before the run would therefore stand twice in the expected list and fail the comparison, so
  // the caller's listing must come from a directory without results.
  std::vector<std::string> expected = before;
  for (const char* f : {"PellamSx.RES", "EL_mod.RES", "MODELN.RES", "LAYSPC.RES", "rab.res", "PROMP2.res",
                        "N_Refl.res", "RESULTI.res", "INT_NuclAm.res", "EspcTest.res"})
    expected.push_back(f);
  // Vectors compare element by element, so the appended names have to be sorted in among the
  // inputs to match the order of the listing.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(orvtest::listFiles(ex.dir.path()), expected);
}

// Checks the protocol as a sequence of fragments rather than as a whole text, so that the order of
// the phases is fixed while values not quoted in the labels may vary.
TEST(PellamSx, ExampleRunEchoesEveryPhaseInOrder) {
  ExampleDir ex;
  // Replacing NEXT.INP before the listing keeps it among the inputs. Without overwrite_existing,
  // copy_file reports an error when the target exists.
  std::filesystem::copy_file(ex / "NEXT_plain.INP", ex / "NEXT.INP", std::filesystem::copy_options::overwrite_existing);
  const auto before = orvtest::listFiles(ex.dir.path());
  const RunResult r = orvtest::runEngine("PellamSx", ex.dir.path());
  EXPECT_EQ(r.status, 0) << r.output;
  // A normal run is silent on the console; even a harmless note printed there fails this test.
  EXPECT_EQ(r.output, "");
  onlyTheRunsFilesAdded(ex, before);

  const std::string p = orvtest::readFile(ex / "PellamSx.RES");
  // The labels stand in the order in which the program must print them, so a new one belongs at
  // its place in that order. A newline at either end ties a fragment to the start or end of a
  // line. The UT0 line is listed twice on purpose: the second entry needs a second occurrence in
  // the protocol.
  const char* labels[] = {
      // constants
      " ERES(keV),LYAMBDA(A)= 14.4125 0.86025454", " ALFA= 8.21", "XEMAX 10", " DENOM 3", "mg   0.50000",
      "\n  1   1.00000\n", "mg  -0.50000", " SIGMA0 0.02557", " HF ",
      // EXEC.INP
      "\n Calcul.INP                      \n", "\n Refl.INP                        \n",
      // reflectivity options
      " X-ray refl. exper.file existence 1", " name of X-ray refl.exp.file:     xray.dat",
      " Nucl.refl. exper.file existence 1", " name of Nucl.refl.exp.file:     nucl.dat",
      " UT0 -starting angle for integral curves (mrad) 1", " step (mrad)  0.04", " number of points for calculation  176",
      " DIV= 0.1", " ANGBEAM= 2", " JFITP =  1", " ACOMP1 =   1", " ACOMP2 =   8",
      "   EPFINP - limit for iterations of EPSS ", "  DcorrIniP - initial step for the angular scale correction",
      " UT0 -starting angle for integral curves (mrad) 1", " JFITD =  1", " ACOMP1D =   1", " ACOMP2D =   8",
      "   EPFIND - limit for iterations of EPSS ", "  DcorrIniD - initial step for the angular scale correction",
      " FJEPP =   100", " FJEPD =   100", " EminI for integration  =   -12", " EmaxI for integration =   12",
      " EstepI for integration =   0.1", " IMM,XXM(1),XXM(IMM)= 241 -12 12\n\n",
      // calculation options
      " OPEN FILINP=  Calcul.INP", " JWAY =  2", " JAV1 10", " KP =   0", " JFIT =   2",
      "   XEXP1,XEXP2 start and final values for comparison", "of the theory and the experiment",
      "   EPFIN - limit for iterations of EPSS ", " background AF =     0.0", " ISTOP =   10",
      " ICORR(I),IMAN(I) =    0    0", " IFC - number of the correlated columns 0",
      // FILEM.INP
      " name of MODEL file:     fefilm.inf                      \n",
      // measured curves
      "  Open X-ray refl.exp.file     xray.dat", "  JEXPX =    176\n", "  YEXPMAXX =    199674\n", "  Open Nucl.refl.exp.file",
      "  JEXPN =    176\n", " ACOMP1D,JZ1D= 1 1\n", " ACOMP2D,JZ2D= 7.98 176\n",
      // field distribution
      " Field distribution function\n", "\n -1 0.03425", "\n 0 0.05646876\n", "\n 1 0.03425", " SWD= 1\n",
      // model file, parameter list, sublayers, LAYSPC.RES
      "\n number of layers NNN =   3\n", " now IBHF 2\n", " SHsav (period) =    230.000\n", "    A_eta\n",
      "  OPEN next.INP", "  ITFIN= 0\n", " repeat the count with the best parameters\n", " for FIN calculation ",
      "   !!!! NEW STEPS !!!! \n", "    15             NNst\n", "\n START 666 !!!\n", " X-ray: YEN,YEMT=",
      " nucl: YEN,YEMT=", " NSPCEX,NSPCEN =    1 1\n", " NSPC,DIV,NDIV=   176 0.05 ", " JFITP,AMAXP,AFONP,EPSSP= ",
      " JFITD,AMAXD,AFOND,EPSSD= ", "   EPSSP,EPSSD,EPSSS = ", "                        E N D  !!!\n", "  AcorS =",
      "  AcorSD =",
      // time report
      "\n\n     Time of calculations  ="};
  size_t at = 0;
  for (const char* l : labels) {
    // The search starts behind the start of the previous match, so a label found earlier in the
    // text does not count.
    const size_t found = p.find(l, at);
    // Has to stop the test at the first miss: npos + 1 wraps to 0, and the search would start
    // again from the top of the protocol.
    ASSERT_NE(found, std::string::npos) << "missing or out of order: \"" << l << "\"\n" << p;
    // Steps one character on, not the length of the label, because neighbours may share a newline:
    // the one that closes the Calcul.INP line can also open the Refl.INP line. One character is
    // still enough to keep a repeated label from matching the same place twice.
    at = found + 1;
  }
  // The time report ends the protocol: 28 characters of text and an I8 field.
  const size_t last = p.rfind("     Time of calculations  =");
  // The text, the number field and the closing newline make 28 + 8 + 1 = 37 characters. The last
  // label of the loop contains this text, so rfind has a match here.
  EXPECT_EQ(p.size() - last, 28u + 8u + 1u);
}

// The constants are needed before the protocol is opened, so here the console message is the only
// trace of the failure.
TEST(PellamSx, MissingConstantsEndTheRunBeforeTheProtocolExists) {
  ExampleDir ex;
  std::filesystem::remove(ex / "Tconst.INI");
  const RunResult r = orvtest::runEngine("PellamSx", ex.dir.path());
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(has(r.output, "Tconst.INI")) << r.output;
  EXPECT_FALSE(std::filesystem::exists(ex / "PellamSx.RES"));
}

// One row of the table of broken inputs: how to spoil the example and what the console must then
// say.
struct Broken {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // characters that googletest accepts in a name.
  const char* name;
  // A plain function pointer: only lambdas without captures convert to it, so an edit must carry
  // its values in its own body.
  void (*edit)(const ExampleDir&);
  // Each part must occur somewhere in the output; their order is not checked.
  std::vector<std::string> inMessage;
};

class PellamSxEnds : public testing::TestWithParam<Broken> {};

// Each broken input ends the run with a console message naming the file and
// a non-zero status, before any result file is written.
TEST_P(PellamSxEnds, WithAMessageNamingTheFile) {
  ExampleDir ex;
  GetParam().edit(ex);
  // Taken after the edit, so that an input removed by it is missing from both lists.
  const auto before = orvtest::listFiles(ex.dir.path());
  const RunResult r = orvtest::runEngine("PellamSx", ex.dir.path());
  EXPECT_NE(r.status, 0);
  for (const auto& part : GetParam().inMessage) EXPECT_TRUE(has(r.output, part)) << r.output << " lacks " << part;
  std::vector<std::string> after = orvtest::listFiles(ex.dir.path());
  // The protocol may or may not have been started when the run ends, so it is taken out of both
  // lists; erasing an absent name changes nothing.
  after.erase(std::remove(after.begin(), after.end(), "PellamSx.RES"), after.end());
  std::vector<std::string> expected = before;
  expected.erase(std::remove(expected.begin(), expected.end(), "PellamSx.RES"), expected.end());
  EXPECT_EQ(after, expected);
  const std::string p = orvtest::readFile(ex / "PellamSx.RES");
  // The time report closes the protocol of a complete run, so its absence shows that the run broke
  // off earlier.
  EXPECT_FALSE(has(p, "Time of calculations"));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PellamSxEnds,
    testing::Values(
        Broken{"MissingExec", [](const ExampleDir& ex) { std::filesystem::remove(ex / "EXEC.INP"); }, {"EXEC.INP"}},
        Broken{"ReflWith29Lines", [](const ExampleDir& ex) { orvtest::keepLines(ex / "Refl.INP", REFL_LINES - 1); },
               {"Refl.INP", "line 30"}},
        Broken{"MissingCalcul", [](const ExampleDir& ex) { std::filesystem::remove(ex / "Calcul.INP"); },
               {"Calcul.INP"}},
        Broken{"MissingFilem", [](const ExampleDir& ex) { std::filesystem::remove(ex / "FILEM.INP"); },
               {"FILEM.INP"}},
        Broken{"EmptyLineBeforeATitle", [](const ExampleDir& ex) { orvtest::insertLine(ex / "Calcul.INP", CALCUL_SPECTRA_TITLE, ""); },
               {"Calcul.INP", "line 3"}},
        Broken{"TooManyAngles", [](const ExampleDir& ex) { orvtest::setLine(ex / "Refl.INP", REFL_NSTEP, "901 Nstep"); },
               {"Refl.INP", "901", "900"}},
        Broken{"TooManyEnergies", [](const ExampleDir& ex) { orvtest::setLine(ex / "Refl.INP", REFL_ESTEPI, "0.01 EstepI"); },
               {"Refl.INP", "512"}},
        // A duplicated line 28: -12 and 0 mm/s, no integration over lines.
        Broken{"EnergyGridOfTwoPoints",
               [](const ExampleDir& ex) { orvtest::insertLine(ex / "Refl.INP", REFL_EMINI, "-12.0     EminI"); },
               {"Refl.INP", "line 28", "EminI = -12, EmaxI = -12, EstepI = 12 mm/s", "holds 2 points", "at least 3"}},
        Broken{"IntegrationOnOnePoint",
               [](const ExampleDir& ex) { orvtest::setLine(ex / "Calcul.INP", CALCUL_IMMR, "1 IMMR"); },
               {"Calcul.INP", "IMMR = 1", "241"}},
        Broken{"TooManyDistributionPoints",
               [](const ExampleDir& ex) { orvtest::setLine(ex / "Calcul.INP", CALCUL_JAV1, "51 JAV1"); },
               {"Calcul.INP", "JAV1 = 51", "50"}},
        Broken{"DistributionOnOnePoint", [](const ExampleDir& ex) { orvtest::setLine(ex / "Calcul.INP", CALCUL_JAV1, "0 JAV1"); },
               {"Calcul.INP", "JAV1 = 0"}},
        Broken{"TooManyCorrelations",
               [](const ExampleDir& ex) {
                 for (int i = 0; i < 16; ++i) {
                   // Both insertions go to the same line, and the later one pushes the earlier
                   // down: IMAN goes in first so that each pair reads ICORR, then IMAN.
                   orvtest::insertLine(ex / "Calcul.INP", CALCUL_ICORR, "1 IMAN");
                   orvtest::insertLine(ex / "Calcul.INP", CALCUL_ICORR, "5 ICORR");
                 }
               },
               {"Calcul.INP", "16"}},
        Broken{"OtherSpins", [](const ExampleDir& ex) { orvtest::setLine(ex / "Tconst.INI", TCONST_2IE, "5"); },
               {"Tconst.INI", "2Ie = 5"}},
        Broken{"ZeroDenominator", [](const ExampleDir& ex) { orvtest::setLine(ex / "Tconst.INI", TCONST_DENOM, "0"); },
               {"Tconst.INI", "DENOM = 0"}},
        // A film of nan Angstrom used to drop out of the stack silently.
        Broken{"NanThickness",
               [](const ExampleDir& ex) {
                 // Replaces the whole row of layer 2, so the other columns must stay readable for
                 // the message to be about 'nan'.
                 orvtest::setLine(ex / "fefilm.inf", THREE_LAYERS.layer(2),
                                  "    2       nan   -14.850   0.687      0.000     0.000     4.000     1     1     4");
               },
               {"fefilm.inf", "line 13", "'nan'"}},
        Broken{"DivergenceBeyondSinglePrecision",
               [](const ExampleDir& ex) { orvtest::setLine(ex / "Refl.INP", REFL_DIV, "1e39 DIV"); },
               {"Refl.INP", "line 10", "'1e39'"}},
        // A thickness that the single-precision parameter table cannot hold.
        Broken{"ThicknessBeyondSinglePrecision",
               [](const ExampleDir& ex) {
                 // The value still fits a double, whose largest is about 1.798e308, but not a
                 // float, which ends near 3.4e38. The refusal thus comes from the narrowing and
                 // not from reading the number.
                 orvtest::setLine(ex / "fefilm.inf", THREE_LAYERS.layer(2),
                                  "    2 1.797e308   -14.850   0.687      0.000     0.000     4.000     1     1     4");
               },
               {"fefilm.inf", "line 13", "'1.797e308'", "single-precision"}},
        Broken{"LineWidthOf0", [](const ExampleDir& ex) { orvtest::setLine(ex / "Tconst.INI", 10, "0.0  GAMMA0"); },
               {"Tconst.INI", "line 10", "GAMMA0 = 0 mm/s"}},
        // A measured point without its count is refused on its own line, not
        // at the end of the file that reading on across the lines reached.
        Broken{"MeasuredPointWithoutItsCount", [](const ExampleDir& ex) { orvtest::setLine(ex / "nucl.dat", 4, "1.060"); },
               {"'nucl.dat', line 4: the line '1.060' holds 1 number (a point needs 2)"}},
        // A control byte in the model name: the message shows it escaped,
        // whole, with the line that gave the name.
        Broken{"NulInTheModelName",
               [](const ExampleDir& ex) { orvtest::setLine(ex / "FILEM.INP", 1, std::string("fefilm.i\0nf", 11)); },
               {"cannot open the file 'fefilm.i\\x00nf' (missing or unreadable), named in FILEM.INP, line 1"}}),
    [](const testing::TestParamInfo<Broken>& i) { return std::string(i.param.name); });

TEST(PellamSx, TooManyDistributionPointsAreNotedInTheProtocolFirst) {
  ExampleDir ex;
  orvtest::setLine(ex / "Calcul.INP", CALCUL_JAV1, "51 JAV1");
  // The status is not looked at here; the row TooManyDistributionPoints checks it for the same
  // edit.
  orvtest::runEngine("PellamSx", ex.dir.path());
  const std::string p = orvtest::readFile(ex / "PellamSx.RES");
  // The note must follow the heading directly, as the fragment spans both lines.
  EXPECT_TRUE(has(p, " Field distribution function\n Number of distribution points is over!\n")) << p;
}

// One Calcul.INP serves the spectra programs too, whose default spectra grid
// (IMMR 256) is longer than the default energy grid of the reflectivity
// options: the integration then runs over the whole grid, exactly as with
// IMMR equal to the grid's 241 points, and says so.
TEST(PellamSx, IntegrationPointsBeyondTheGridUseTheWholeGrid) {
  std::string curves[2];
  for (int i = 0; i < 2; ++i) {
    // A new directory for each pass, so the second run cannot pick up the curves of the first.
    ExampleDir ex;
    std::filesystem::copy_file(ex / "NEXT_plain.INP", ex / "NEXT.INP", std::filesystem::copy_options::overwrite_existing);
    orvtest::setLine(ex / "Calcul.INP", CALCUL_IMMR, i == 0 ? "241 IMMR" : "256 IMMR");
    const RunResult r = orvtest::runEngine("PellamSx", ex.dir.path());
    // Ends the test on a failed run; otherwise two runs without curves could compare as equal.
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string note = " IMMR = 256 is more than the 241 points of the energy grid: the integration runs over the whole grid";
    const std::string p = orvtest::readFile(ex / "PellamSx.RES");
    // Checks both ways: the note must be absent with 241 points and present with 256. The grid has
    // 24 / 0.1 + 1 = 241 points.
    EXPECT_EQ(has(r.output, note), i == 1) << r.output;
    EXPECT_EQ(has(p, note), i == 1);
    curves[i] = orvtest::readFile(ex / "N_Refl.res") + orvtest::readFile(ex / "PROMP2.res");
  }
  // Compares the two result files as text, so even a difference in the last printed digit fails.
  EXPECT_EQ(curves[0], curves[1]);
}

// JAV1 = 0 alone is refused, as the row DistributionOnOnePoint shows; together with IDIST = 0 it
// is a valid input.
TEST(PellamSx, RunsWithoutAFieldDistribution) {
  ExampleDir ex;
  std::filesystem::copy_file(ex / "NEXT_plain.INP", ex / "NEXT.INP", std::filesystem::copy_options::overwrite_existing);
  orvtest::setLine(ex / "Calcul.INP", CALCUL_JAV1, "0 JAV1");
  orvtest::setLine(ex / "Calcul.INP", CALCUL_IDIST, "0 IDIST");
  const RunResult r = orvtest::runEngine("PellamSx", ex.dir.path());
  EXPECT_EQ(r.status, 0) << r.output;
  const std::string p = orvtest::readFile(ex / "PellamSx.RES");
  // SWD follows the heading at once: no distribution points are listed, and it is 0 where the
  // example run prints 1.
  EXPECT_TRUE(has(p, " Field distribution function\n  SWD= 0\n")) << p;
  // A division of zero by zero would show up as nan anywhere in the protocol.
  EXPECT_FALSE(has(p, "nan"));
}

}  // namespace
