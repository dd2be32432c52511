/*
 * Checks the reading of the two option files, Refl.INP and Calcul.INP, and the energy and angle
 * grids made from them. A fixture sets up a working directory and opens the protocol; a test then
 * edits single lines by their named numbers, reads, and compares the values, the echo or the error
 * message that inputError returns. The nuclear form of Calcul.INP works on the energy grid that
 * Refl.INP has filled, so readRefl comes before readCalc there. The protocol text is fetched last,
 * since that closes it. The final test ties the named line numbers to the files themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "engines/common/options.h"
#include "support/input_lines.h"
#include "support/test_support.h"

using namespace orvtest::lines;

using orvtest::has;
using orvtest::inputError;

using namespace orv;
using orvtest::CwdGuard;
using orvtest::ExampleDir;

namespace {

// The example working directory as the current one, with a protocol.
struct Options {
  // The order of the members matters: cwd is initialised from ex, so ex comes first. On
  // destruction the order is reversed, and the protocol goes before the directory it was opened
  // in.
  ExampleDir ex;
  CwdGuard cwd{ex.dir.path()};
  Protocol pr;
  RUNOPTS opts;
  EGRID grid;
  CALCPARAMS calc;
  // The name is relative and lands in the example directory, because cwd is already in place when
  // the constructor body runs.
  Options() { pr.open("T.RES"); }
  void readRefl(Program l = Program::PellamSx) { RDOPTS(FileName("Refl.INP"), pr, l, opts, grid); }
  // Just the nuclear variant is given the grid, whose count it may reduce; it therefore needs
  // readRefl first. The spectra variant gets a null pointer and can be read on its own.
  void readCalc(ParamVariant v = ParamVariant::Nuclear) {
    RDPARAM(FileName("Calcul.INP"), pr, v, calc, v == ParamVariant::Nuclear ? &grid : nullptr);
  }
  // Edits the file in the working directory and does not touch the grid: it takes effect with the
  // next readRefl.
  void setEnergies(const char* emin, const char* emax, const char* estep) {
    orvtest::setLine("Refl.INP", REFL_EMINI, emin);
    orvtest::setLine("Refl.INP", REFL_EMAXI, emax);
    orvtest::setLine("Refl.INP", REFL_ESTEPI, estep);
  }
  // Closes the protocol so that the file is complete before it is read; call it after the last
  // reading that should be echoed.
  std::string protocol() {
    pr.close();
    return orvtest::readFile("T.RES");
  }
};

TEST(ReflOptions, ExampleFileValuesAndGrid) {
  Options o;
  o.readRefl();
  EXPECT_EQ(o.opts.NSPCEX, 1);
  EXPECT_EQ(o.opts.xrayFile.trimmed(), "xray.dat");
  EXPECT_EQ(o.opts.NSPCEN, 1);
  EXPECT_EQ(o.opts.JFITD, 1.0f);
  EXPECT_EQ(o.opts.FJEPP, 100.0f);
  EXPECT_EQ(o.opts.Nstep, 176);
  // Half of the DIV = 0.1 in the file, which is how the protocol still echoes it.
  EXPECT_FLOAT_EQ(o.opts.DIV, 0.05f);
  EXPECT_EQ(o.opts.NDIV, 11);
  // A grid goes on after a point equal to EmaxI, so ending at 241 means that this point already
  // counts as above 12: the step 0.1 has no exact binary form. The step 0.5 of the next test is
  // exact and gives one point more.
  EXPECT_EQ(o.grid.IMM, 241);
  EXPECT_FLOAT_EQ(o.grid.XXM(1), -12.0f);
  EXPECT_FLOAT_EQ(o.grid.XXM(241), 12.0f);
}

TEST(ReflOptions, EnergyGridEndsWithTheFirstPointAboveEmaxI) {
  Options o;
  o.setEnergies("-10", "10", "0.5");
  o.readRefl();
  // From -10 to 10 in steps of 0.5 there are 40 steps, hence 41 points, and one more to pass
  // EmaxI.
  EXPECT_EQ(o.grid.IMM, 42);
  EXPECT_EQ(o.grid.XXM(41), 10.0f);  // equal to EmaxI: the grid goes on
  EXPECT_EQ(o.grid.XXM(42), 10.5f);
  EXPECT_TRUE(has(o.protocol(), " IMM,XXM(1),XXM(IMM)= 42 -10 10.5\n\n"));
}

TEST(ReflOptions, EnergyGridOfOnePointWhenEminIIsAboveEmaxI) {
  Options o;
  o.setEnergies("5", "-5", "0.5");
  o.readRefl();
  // The first point, 5, already lies above -5 and ends the grid. Reading Refl.INP accepts this;
  // the refusal comes from the calculation options.
  EXPECT_EQ(o.grid.IMM, 1);
  // No calculation option can make an integration of it: the message names
  // the grid's file and values, and the count of the calculation options.
  const std::string m = inputError([&] { o.readCalc(); });
  EXPECT_TRUE(has(m, "the energy grid EminI = 5, EmaxI = -5, EstepI = 0.5 mm/s")) << m;
  EXPECT_TRUE(has(m, "holds 1 point, but the IMMR = ")) << m;
  EXPECT_TRUE(has(m, "need at least 2")) << m;
}

TEST(ReflOptions, EnergyGridBeyond512PointsEndsTheRun) {
  // The step 0.01 would need about 2000 points. With 0 or a negative step the grid never gets
  // above EmaxI, so the point limit is what stops it.
  for (const char* step : {"0.01", "0", "-0.5"}) {
    Options o;
    o.setEnergies("-10", "10", step);
    const std::string m = inputError([&] { o.readRefl(); });
    EXPECT_TRUE(has(m, "Refl.INP") && has(m, "512")) << step << ": " << m;
  }
}

TEST(ReflOptions, DivergenceIsHalvedAfterItsEcho) {
  Options o;
  orvtest::setLine("Refl.INP", REFL_DIV, "0.3  DIV");
  // Written with decimals to show that the echo drops them: the protocol has 12.
  orvtest::setLine("Refl.INP", REFL_JFITP, "12.000000  JFITP");
  o.readRefl();
  EXPECT_FLOAT_EQ(o.opts.DIV, 0.15f);
  EXPECT_EQ(o.opts.JFITP, 12.0f);
  const std::string p = o.protocol();
  EXPECT_TRUE(has(p, "  DIV= 0.3\n"));
  EXPECT_TRUE(has(p, "  JFITP =  12\n"));
}

TEST(ReflOptions, CalculationGridLimits) {
  {
    // The X-ray programs' grid of lines 7-9 is not limited here.
    Options o;
    orvtest::setLine("Refl.INP", REFL_XRAY_NSTEP, "3000");
    o.readRefl();
    EXPECT_EQ(o.opts.Nstep, 176);
  }
  {
    Options o;
    orvtest::setLine("Refl.INP", REFL_NSTEP, "900");
    o.readRefl();
    EXPECT_EQ(o.opts.Nstep, 900);
  }
  // The neighbours of the accepted range: 900 itself passes above, 901 and 0 do not.
  for (const char* n : {"901", "0"}) {
    Options o;
    orvtest::setLine("Refl.INP", REFL_NSTEP, n);
    const std::string m = inputError([&] { o.readRefl(); });
    EXPECT_TRUE(has(m, "Refl.INP', line 20") && has(m, std::string("Nstep = ") + n) && has(m, "900")) << m;
  }
  // More than one angle must rise: a step of 0 divides, a falling grid
  // breaks the averaging and the interpolation. One angle needs no step.
  for (const char* step : {"0", "-0.01"}) {
    Options o;
    orvtest::setLine("Refl.INP", REFL_USTEP, step);
    const std::string m = inputError([&] { o.readRefl(); });
    EXPECT_TRUE(has(m, "Refl.INP', line 19") && has(m, std::string("Ustep = ") + step) && has(m, "must rise")) << m;
  }
  // The step of 0 refused above is accepted once there is a single angle, since nothing is then
  // divided by it.
  Options one;
  orvtest::setLine("Refl.INP", REFL_USTEP, "0");
  orvtest::setLine("Refl.INP", REFL_NSTEP, "1");
  one.readRefl();
  EXPECT_EQ(one.opts.Nstep, 1);
  // Besides the values, opts keeps the file lines on which they stood.
  EXPECT_EQ(one.opts.lines.ACOMP1D, 22);
  EXPECT_EQ(one.opts.lines.ACOMP2D, 23);
}

TEST(ReflOptions, StepwiseLabelsAndTheFullEchoOrder) {
  Options o;
  o.readRefl(Program::Pellam);
  const std::string p = o.protocol();
  // Listed in the order of the echo. The UT0 label stands here twice and so must be found twice,
  // the second time after the values of the first curve.
  const char* labels[] = {" X-refl.exper.file existance 1",
                          " name of X-refl.exp.file:     xray.dat",
                          " Nuclear refl.exper.file existance 1",
                          " name of Nuclear refl.exp. file:     nucl.dat",
                          " UT0 -starting angle for integral curves (mrad) 1",
                          " step (mrad)  0.04",
                          " number of points for calculation  176",
                          " DIV= 0.1",
                          " ANGBEAM= 2",
                          " JFITP =  1",
                          " ACOMP1 =   1",
                          " ACOMP2 =   8",
                          "   EPFINP - limit for iterations of EPSS    0.0010000\n\n",
                          "  DcorrIniP - initial step for the angular scale correction   0.0100000\n\n",
                          " UT0 -starting angle for integral curves (mrad) 1",
                          " JFITD =  1",
                          " ACOMP1D =   1",
                          " ACOMP2D =   8",
                          "   EPFIND - limit for iterations of EPSS    0.0010000\n\n",
                          "  DcorrIniD - initial step for the angular scale correction   0.0100000\n\n",
                          " FJEPP =   100",
                          " FJEPD =   100",
                          " EminI for integration  =   -12",
                          " EmaxI for integration =   12",
                          " EstepI for integration =   0.1",
                          " IMM,XXM(1),XXM(IMM)= 241 -12 12"};
  size_t at = 0;
  for (const char* l : labels) {
    // The search starts behind the previous hit, so a label that is present but too early counts
    // as missing. Text between the labels is not checked. The assertion ends the test at the first
    // miss, as the next search would have no valid start.
    const size_t found = p.find(l, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << l << "\n" << p;
    at = found + 1;
  }
}

TEST(ReflOptions, FileOf29LinesEndsTheRun) {
  Options o;
  orvtest::keepLines("Refl.INP", REFL_LINES - 1);
  const std::string m = inputError([&] { o.readRefl(); });
  EXPECT_TRUE(has(m, "Refl.INP") && has(m, "line 30")) << m;
}

TEST(CalcOptions, ExampleFileAndEcho) {
  Options o;
  o.readRefl();
  o.readCalc();
  EXPECT_EQ(o.calc.JWAY, 2);
  EXPECT_EQ(o.calc.JAV1, 10);
  EXPECT_FLOAT_EQ(o.calc.SD, 0.1f);
  EXPECT_EQ(o.calc.IDIST, 1);
  EXPECT_EQ(o.calc.JFIT, 2.0f);
  EXPECT_EQ(o.calc.WEIGHT(4), 1.0f);
  EXPECT_EQ(o.calc.ISTOP, 10);
  // The list of the example ends with its first pair, 0 and 0, so no correlated column is counted
  // although the pair is echoed.
  EXPECT_EQ(o.calc.IFC, 0);
  EXPECT_EQ(o.grid.IMM, 241);
  const std::string p = o.protocol();
  const std::string expected =
      "\n"
      "  OPEN FILINP=  Calcul.INP                      \n"
      "  JWAY =  2\n"
      "  JAV1 10\n"
      "  KP =   0\n"
      "  JFIT =   2\n"
      "    -12.00     12.00   XEXP1,XEXP2 start and final values for comparison\n"
      "                        of the theory and the experiment\n"
      "   EPFIN - limit for iterations of EPSS   0.001000\n"
      "\n"
      " background AF =     0.0\n"
      "\n"
      "  ISTOP =   10\n"
      " ICORR(I),IMAN(I) =    0    0\n"
      " IFC - number of the correlated columns 0\n";
  // The echo of Refl.INP comes first in the same protocol, so just the end is compared. Without
  // this check a shorter protocol would make the unsigned difference below wrap round and substr
  // throw.
  ASSERT_GE(p.size(), expected.size());
  EXPECT_EQ(p.substr(p.size() - expected.size()), expected);
}

TEST(CalcOptions, JfitIsAnIntegerForTheNuclearProgramsOnly) {
  Options o;
  orvtest::setLine("Calcul.INP", CALCUL_JFIT, "2.7  JFIT");
  // The spectra variant takes no grid and can be read before Refl.INP. The nuclear reading
  // afterwards needs readRefl and overwrites the same calc, where 2.7 becomes 2: cut off, not
  // rounded to 3.
  o.readCalc(ParamVariant::Spectra);
  EXPECT_FLOAT_EQ(o.calc.JFIT, 2.7f);
  o.readRefl();
  o.readCalc(ParamVariant::Nuclear);
  EXPECT_EQ(o.calc.JFIT, 2.0f);
}

// A count beyond the grid integrates over the whole grid (the same Calcul.INP
// gives the spectra programs their grid size); below 2 is refused.
TEST(CalcOptions, IntegrationPointsReplaceTheGridCount) {
  // The energies set below give a grid of 42 points. Counts from 2 to 42 are taken as they are, 43
  // and 1024 come down to 42, and 1 and 0 are refused.
  struct {
    const char* immr;
    int imm;  // 0: refused
  } cases[] = {{"42", 42}, {"30", 30}, {"2", 2}, {"43", 42}, {"1024", 42}, {"1", 0}, {"0", 0}};
  for (const auto& c : cases) {
    Options o;
    o.setEnergies("-10", "10", "0.5");
    orvtest::setLine("Calcul.INP", CALCUL_IMMR, c.immr);
    o.readRefl();
    const std::string m = inputError([&] { o.readCalc(); });
    if (c.imm) {
      EXPECT_EQ(m, "");
      EXPECT_EQ(o.grid.IMM, c.imm);
      // A smaller count keeps the start of the grid and drops its end: with 30 points the last
      // energy is -10 + 0.5 * 29 = 4.5.
      EXPECT_EQ(o.grid.XXM(o.grid.IMM), -10.0f + 0.5f * (c.imm - 1));
    } else {
      EXPECT_TRUE(has(m, "Calcul.INP") && has(m, std::string("IMMR = ") + c.immr) && has(m, "42")) << m;
    }
  }
}

// The grid built from lines 28 to 30, once IMMR has set its count: fewer
// than 3 points are refused naming the file and its lines; a step wider than
// twice the natural line width is warned of (compared as the step is read:
// 0.2 is twice 0.1), whatever IMMR integrates over; a width of 0 or less
// (refused with the isotope constants) gives no warning here.
TEST(ReflOptions, EnergyGridAgainstTheNaturalLineWidth) {
  // One grid with its width and the expected outcome. The count named in a warning is the one left
  // after IMMR: the step 1 from -12 to 12 gives 26 points, the last at 13, and an IMMR of 241
  // cannot raise that. In the refused case the points are -12 and 0, and 0 is already above -1.
  struct Case {
    const char *emin, *emax, *estep, *immr;
    double GAMMA0;
    const char* says;  // "" quiet; "refused" the message below
  } cases[] = {
      {"-1", "1", "0.2", "11", 0.1, ""},
      {"-1", "1", "0.21", "11", 0.1,
       " warning: the energy grid EminI = -1, EmaxI = 1, EstepI = 0.21 mm/s (lines 28 to 30) of 'Refl.INP' steps by "
       "more than twice the natural line width GAMMA0 = 0.1 mm/s of Tconst.INI: the delayed curve is integrated over "
       "11 energies, too far apart to follow a resonance line\n"},
      {"-1", "1", "0.21", "5", 0.1, "integrated over 5 energies"},
      {"-12", "12", "1", "241", 0.0971, "integrated over 26 energies"},
      {"-12", "12", "1", "241", 0, ""},
      {"-12", "12", "0.1", "241", 0.0971, ""},
      {"-12", "-1", "12", "2", 0.0971, "refused"},
      {"-12", "0", "12", "3", 1e3, ""},  // -12, 0 and 12: three points
  };
  for (const Case& c : cases) {
    Options o;
    o.setEnergies(c.emin, c.emax, c.estep);
    orvtest::setLine("Calcul.INP", CALCUL_IMMR, c.immr);
    o.readRefl();
    // Must precede the check, because this call sets the number of points that the warning
    // reports.
    o.readCalc();
    // The capture covers the check alone. inputError hands a refusal back as text, so the capture
    // is also ended in the refused case; left open, it would be in the way of the next case, as
    // only one capture of stdout can run at a time.
    testing::internal::CaptureStdout();
    const std::string m = inputError([&] { checkEnergyGrid(o.grid, o.opts, c.GAMMA0); });
    const std::string out = testing::internal::GetCapturedStdout();
    if (std::string(c.says) == "refused") {
      EXPECT_EQ(m, "input error in file 'Refl.INP', line 28: the energy grid EminI = -12, EmaxI = -1, EstepI = 12 mm/s "
                   "(lines 28 to 30) holds 2 points: the delayed curve is integrated over it, which needs at least 3 "
                   "(the grid runs from EminI up to the first point above EmaxI) (reading EminI, EmaxI, EstepI)");
      continue;
    }
    EXPECT_EQ(m, "") << c.estep;
    if (*c.says == 0) EXPECT_EQ(out, "") << c.estep << " " << c.GAMMA0;
    else EXPECT_TRUE(has(out, c.says)) << c.estep << ": " << out;
  }
}

TEST(CalcOptions, SpectraProgramsKeepTheirOwnPointCount) {
  Options o;
  orvtest::setLine("Calcul.INP", CALCUL_IMMR, "1024");
  o.readCalc(ParamVariant::Spectra);
  // There is no grid to limit the count here, so 1024 stays, while the nuclear variant brings the
  // same line down to its grid size.
  EXPECT_EQ(o.calc.IMMR, 1024);
}

// Writes a correlation list of `pairs` pairs (the last one ending it).
void writeCorrelations(int pairs) {
  // Cuts the file before the first ICORR line and adds the pairs behind it, so the fixture must
  // already have made its directory the current one. Pair l holds l + 3 and l % 3, the last pair 0
  // as its ICORR: 7 pairs give the columns 4 to 9 and then the end.
  orvtest::keepLines("Calcul.INP", CALCUL_ICORR - 1);
  auto lines = orvtest::readLines("Calcul.INP");
  for (int l = 1; l <= pairs; ++l) {
    lines.push_back(l < pairs ? std::to_string(l + 3) + "  ICORR" : "0  ICORR");
    lines.push_back(std::to_string(l % 3) + "  IMAN");
  }
  orvtest::writeLines("Calcul.INP", lines);
}

TEST(CalcOptions, CorrelationList) {
  {
    Options o;
    writeCorrelations(7);
    o.readCalc(ParamVariant::Spectra);
    // The ending pair is not counted in IFC, but it is stored: ICORR(7) below is its 0.
    EXPECT_EQ(o.calc.IFC, 6);
    EXPECT_EQ(o.calc.ICORR(6), 9);
    EXPECT_EQ(o.calc.IMAN(6), 0);
    EXPECT_EQ(o.calc.ICORR(7), 0);
    const std::string p = o.protocol();
    size_t n = 0;
    // Counts the echoed pairs; the ending one is echoed too, which makes 7 and not 6.
    for (size_t at = p.find("ICORR(I),IMAN(I) ="); at != std::string::npos; at = p.find("ICORR(I),IMAN(I) =", at + 1)) ++n;
    EXPECT_EQ(n, 7u);
    EXPECT_TRUE(has(p, " ICORR(I),IMAN(I) =    4    1\n"));
  }
  {
    Options o;
    // The longest list accepted: 15 correlated columns and the ending pair. With 17 pairs the next
    // block is refused.
    writeCorrelations(16);
    o.readCalc(ParamVariant::Spectra);
    EXPECT_EQ(o.calc.IFC, 15);
  }
  {
    Options o;
    writeCorrelations(17);
    const std::string m = inputError([&] { o.readCalc(ParamVariant::Spectra); });
    EXPECT_TRUE(has(m, "Calcul.INP") && has(m, "16")) << m;
  }
  {
    // The ending pair needs its IMAN line.
    Options o;
    orvtest::keepLines("Calcul.INP", CALCUL_ICORR);
    const std::string m = inputError([&] { o.readCalc(ParamVariant::Spectra); });
    EXPECT_TRUE(has(m, "Calcul.INP") && has(m, "line 25")) << m;
  }
}

TEST(CalcOptions, EmptyLinesBeforeValuesAndBeforeTitles) {
  {
    // Before a value line: passed over, every value keeps its meaning.
    Options o;
    orvtest::insertLine("Calcul.INP", CALCUL_JAV1, "");
    // IDIST and IFC come later in the file, so their values show that the readings after the empty
    // line have not slipped by one.
    o.readCalc(ParamVariant::Spectra);
    EXPECT_EQ(o.calc.JAV1, 10);
    EXPECT_EQ(o.calc.IDIST, 1);
    EXPECT_EQ(o.calc.IFC, 0);
  }
  {
    // Before the title of line 6: the title is read where JAV1 should be.
    Options o;
    orvtest::insertLine("Calcul.INP", CALCUL_DIST_TITLE, "");
    const std::string m = inputError([&] { o.readCalc(ParamVariant::Spectra); });
    EXPECT_TRUE(has(m, "Calcul.INP") && has(m, "line 7") && has(m, "JAV1")) << m;
  }
}

TEST(AngleGrid, StepsFromTheFirstAngle) {
  RUNOPTS o;
  o.UT0 = 1.0f;
  o.Ustep = 0.04f;
  o.Nstep = 176;
  AGRID g;
  makeAngleGrid(o, g);
  EXPECT_EQ(g.UTM(1), 1.0f);
  // 175 steps of 0.04 from 1 give 8.
  EXPECT_NEAR(g.UTM(176), 8.0f, 1e-5);
  for (int j : {1, 2, 100, 176}) {
    // The float 0.04f is widened, not replaced by the double 0.04, which is a different number:
    // the comparisons below are exact. The radians come from the angle in double precision, before
    // it is rounded to float for UTM.
    const double u = (j - 1) * static_cast<double>(0.04f) + 1.0;
    EXPECT_EQ(g.UTMR(j), u / 1000.0);
    EXPECT_EQ(g.UTM(j), static_cast<float>(u));
  }
  // Entries beyond Nstep stay 0.
  EXPECT_EQ(g.UTM(177), 0.0f);
}

// The X-ray programs' form of the reflectivity options: 16 lines, the X-ray
// flag echoed as the number of experimental files, lines 4 to 6 not read.
struct XrayOptions {
  // As in Options, the directory is declared before the guard that enters it and outlives it.
  orvtest::TempDir dir;
  CwdGuard cwd{dir.path()};
  Protocol pr;
  RUNOPTS opts;
  XrayOptions() {
    // The tests edit the copy, so the fixture files stay as they are for the next test.
    orvtest::copyTree(orvtest::dataDir() / "xray", dir.path());
    pr.open("T.RES");
  }
  void read() { RDOPTSX(FileName("Refl.INP"), pr, opts); }
  std::string protocol() {
    pr.close();
    return orvtest::readFile("T.RES");
  }
};

TEST(ReflOptions, XrayFormReadsSixteenLines) {
  XrayOptions o;
  // Text that could not be read as a number stands on the first nuclear line; the reading succeeds
  // only if that line is passed over.
  orvtest::setLine("Refl.INP", REFL_NSPCEN, "not a number: the nuclear lines are not read");
  o.read();
  EXPECT_EQ(o.opts.NSPCEX, 1);
  EXPECT_EQ(o.opts.xrayFile.trimmed(), "curve.dat");
  EXPECT_EQ(o.opts.Nstep, 41);
  EXPECT_FLOAT_EQ(o.opts.Ustep, 0.25f);
  EXPECT_FLOAT_EQ(o.opts.DIV, 0.05f);
  EXPECT_EQ(o.opts.NDIV, 11);
  EXPECT_FLOAT_EQ(o.opts.DcorrIniP, 0.01f);
  EXPECT_EQ(o.opts.lines.ACOMP1, REFL_ACOMP1);
  EXPECT_EQ(o.opts.lines.ACOMP2, REFL_ACOMP2);
  // Nothing else has written to this protocol, so the whole text can be compared. DIV appears as
  // 0.1, the value before it is halved.
  EXPECT_EQ(o.protocol(),
            "  number of experimental files 1\n"
            "  name of X-ray refl.exp.file:     curve.dat                       \n"
            "  UT0 -starting angle for integral curves (mrad) 2\n  step (mrad)  0.25\n"
            "  number of points for calculation  41\n  DIV= 0.1\n  ANGBEAM= 3\n  JFITP =  1\n"
            "  ACOMP1 =   2.5\n  ACOMP2 =   11.5\n   EPFINP - limit for iterations of EPSS    0.0100000\n\n"
            "  DcorrIniP - initial step for the angular scale correction   0.0100000\n\n");
}

TEST(ReflOptions, XrayGridLimits) {
  struct Case {
    int line;
    const char* value;
    const char* inMessage;  // "" when the grid is accepted
  };
  // The X-ray grid holds more angles than the nuclear one: 3500 is accepted, 3501 is not. The
  // steps are refused because the file asks for 41 angles, which need a rising grid.
  const Case cases[] = {{REFL_XRAY_NSTEP, "3500", ""},
                        {REFL_XRAY_NSTEP, "3501", "Nstep = 3501 angles: the calculation grid holds 1 to 3500"},
                        {REFL_XRAY_NSTEP, "0", "Nstep = 0 angles"},
                        {REFL_XRAY_USTEP, "0", "Ustep = 0 mrad with Nstep = 41"},
                        {REFL_XRAY_USTEP, "-0.1", "Ustep = -0.1 mrad"}};
  for (const Case& c : cases) {
    XrayOptions o;
    orvtest::setLine("Refl.INP", c.line, c.value);
    const std::string m = inputError([&] { o.read(); });
    if (*c.inMessage == 0) {
      EXPECT_EQ(m, "") << c.value;
    } else {
      EXPECT_TRUE(has(m, "Refl.INP") && has(m, "line " + std::to_string(c.line)) && has(m, c.inMessage)) << m;
    }
  }
  // One angle needs no step.
  XrayOptions one;
  orvtest::setLine("Refl.INP", REFL_XRAY_NSTEP, "1");
  orvtest::setLine("Refl.INP", REFL_XRAY_USTEP, "0");
  EXPECT_EQ(inputError([&] { one.read(); }), "");
}

// The X-ray grid is computed in single precision and its radians are the
// angles as written, divided by 1000.
TEST(AngleGrid, XrayGridInSinglePrecision) {
  RUNOPTS o;
  o.UT0 = 0.5f;
  o.Ustep = 0.017f;
  o.Nstep = 3500;
  XGRID g;
  // The type of the grid selects the overload: with an XGRID the angles are computed in float,
  // with an AGRID in double.
  makeAngleGrid(o, g);
  for (int j : {1, 2, 1000, 3500}) {
    // The product is kept in a float variable so that it is rounded before the addition, as the
    // exact comparison requires. The radians then start from the rounded UTM, unlike in the other
    // grid.
    const float step = static_cast<float>(j - 1) * 0.017f;
    EXPECT_EQ(g.UTM(j), step + 0.5f);
    EXPECT_EQ(g.UTMR(j), static_cast<double>(g.UTM(j)) / 1000.0);
  }
}

}  // namespace

namespace {

// The line names the tests use stand where the files the tests edit (those of
// examples/ and of the fixtures) hold those values: each such line carries its
// name in its comment.
TEST(OptionFiles, NamedLinesHoldTheirValues) {
  namespace fs = orvtest::fs;
  // A file, a line counted from 1, and a text that line must contain. If a line is added to or
  // taken from one of the files, this test reports the names that no longer fit, where other tests
  // would edit the wrong value.
  struct Named {
    const char* file;
    int line;
    const char* name;
  } named[] = {{"Calcul.INP", CALCUL_JWAY, "JWAY"},     {"Calcul.INP", CALCUL_EMAXR, "EMAXR"},
               {"Calcul.INP", CALCUL_IMMR, "IMMR"},     {"Calcul.INP", CALCUL_JAV1, "JAV1"},
               {"Calcul.INP", CALCUL_IDIST, "IDIST"},   {"Calcul.INP", CALCUL_SIG, "SIG"},
               {"Calcul.INP", CALCUL_JFIT, "JFIT"},     {"Calcul.INP", CALCUL_ITEST, "ITEST"},
               {"Calcul.INP", CALCUL_ISTOP, "ISTOP"},   {"Calcul.INP", CALCUL_ICORR, "ICORR"},
               {"Calcul.INP", CALCUL_IMAN, "IMAN"},     {"Refl.INP", REFL_NSPCEX, "NSPCEX"},
               {"Refl.INP", REFL_NSPCEN, "NSPCEN"},     {"Refl.INP", REFL_XRAY_NSTEP, "Nstep"},
               {"Refl.INP", REFL_DIV, "DIV"},           {"Refl.INP", REFL_ANGBEAM, "ANGBEAM"},
               {"Refl.INP", REFL_JFITP, "JFITP"},       {"Refl.INP", REFL_ACOMP2, "ACOMP2"},
               {"Refl.INP", REFL_NSTEP, "Nstep"},       {"Refl.INP", REFL_ACOMP2D, "ACOMP2D"},
               {"Refl.INP", REFL_FJEPP, "FJEPP"},       {"Refl.INP", REFL_FJEPD, "FJEPD"},
               {"Refl.INP", REFL_EMINI, "EminI"},       {"Refl.INP", REFL_EMAXI, "EmaxI"},
               {"Refl.INP", REFL_ESTEPI, "EstepI"},     {"Tconst.INI", TCONST_2IE, "2Ie"},
               {"Tconst.INI", TCONST_DENOM, "DENOM"},   {"fefilm.inf", MODEL_NNN, "NNN"},
               {"fefilm.inf", MODEL_BLOCK, "N1N,N2N"},  {"fefilm.inf", THREE_LAYERS.hyperfine(0), "Bhf"},
               {"fefilm.inf", THREE_LAYERS.orientation(4), "WID"}};
  for (const fs::path& dir : {orvtest::sourceDir() / "examples", orvtest::dataDir() / "pellamsx",
                             orvtest::dataDir() / "spectra"}) {
    for (const Named& n : named) {
      const fs::path f = dir / n.file;
      // Not every directory has to hold every file of the list; one that is absent is passed over.
      if (!fs::exists(f)) continue;
      const auto lines = orvtest::readLines(f);
      // Ends the test when the file is too short, before the line is used as an index.
      ASSERT_GE(static_cast<int>(lines.size()), n.line) << f;
      EXPECT_TRUE(has(lines[static_cast<size_t>(n.line - 1)], n.name)) << f << " line " << n.line << ": " << n.name;
    }
    // rfind with position 0 looks at the start of the line alone, so the title has to begin with
    // "Spectra".
    EXPECT_EQ(orvtest::readLines(dir / "Calcul.INP")[CALCUL_SPECTRA_TITLE - 1].rfind("Spectra", 0), 0u) << dir;
  }
  // The exact length matters as well: the test of the shortened file removes the last line by this
  // count.
  EXPECT_EQ(orvtest::readLines(orvtest::sourceDir() / "examples" / "Refl.INP").size(), static_cast<size_t>(REFL_LINES));
  EXPECT_EQ(orvtest::readLines(orvtest::sourceDir() / "examples" / "FILEM.INP")[FILEM_MODEL - 1], "fefilm.inf");
  const auto film = orvtest::readLines(orvtest::dataDir() / "pellamsx" / "film.inf");
  // The line of a layer starts with its number in a field of five characters, which shows that the
  // computed line belongs to layer 2.
  EXPECT_EQ(film[static_cast<size_t>(THREE_LAYERS.layer(2) - 1)].substr(0, 5), "    2");
  EXPECT_EQ(film[static_cast<size_t>(THREE_LAYERS.density(3) - 1)].substr(0, 5), "    3");

  // The X-ray programs' files: 16 lines of reflectivity options.
  const Named xray[] = {{"Refl.INP", REFL_NSPCEX, "NSPCE"},       {"Refl.INP", REFL_XRAY_UT0, "UT0"},
                        {"Refl.INP", REFL_XRAY_USTEP, "Ustep"},   {"Refl.INP", REFL_XRAY_NSTEP, "Nstep"},
                        {"Refl.INP", REFL_DIV, "DIV"},            {"Refl.INP", REFL_ANGBEAM, "ANGBEAM"},
                        {"Refl.INP", REFL_JFITP, "JFITP"},        {"Refl.INP", REFL_ACOMP1, "ACOMP1"},
                        {"Refl.INP", REFL_ACOMP2, "ACOMP2"},      {"Refl.INP", REFL_EPFINP, "EPFINP"},
                        {"Refl.INP", REFL_DCORRINIP, "DcorrIniP"}, {"Calcul.INP", CALCUL_ITEST, "ITEST"},
                        {"Calcul.INP", CALCUL_ISTOP, "ISTOP"},    {"Calcul.INP", CALCUL_ICORR, "ICORR"},
                        {"Calcul.INP", CALCUL_IMAN, "IMAN"},      {"stack.inf", MODEL_JMODEL, "LAYSPC.INF"},
                        {"film.inf", MODEL_JMODEL, "LAYSPC.INF"}, {"stack.inf", MODEL_NNN, "NNN"}};
  // The same check for the X-ray directories, with their own list because their Refl.INP has the
  // shorter form.
  for (const fs::path& dir : {orvtest::sourceDir() / "examples" / "xray", orvtest::dataDir() / "xray"}) {
    for (const Named& n : xray) {
      const fs::path f = dir / n.file;
      if (!fs::exists(f)) continue;
      const auto lines = orvtest::readLines(f);
      ASSERT_GE(static_cast<int>(lines.size()), n.line) << f;
      EXPECT_TRUE(has(lines[static_cast<size_t>(n.line - 1)], n.name)) << f << " line " << n.line << ": " << n.name;
    }
    // Unlike the files of the list, Refl.INP must be in both directories, and with exactly the
    // lines of the X-ray form.
    EXPECT_EQ(orvtest::readLines(dir / "Refl.INP").size(), static_cast<size_t>(REFL_XRAY_LINES)) << dir;
  }
  const auto stack = orvtest::readLines(orvtest::dataDir() / "xray" / "stack.inf");
  EXPECT_EQ(stack[static_cast<size_t>(THREE_LAYERS.layer(2) - 1)].substr(0, 5), "    2");
}

}  // namespace
