#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engines/common/isotope.h"
#include "support/test_support.h"

using namespace orv;

namespace {

constexpr double PI = 3.141592653589793;

struct Read {
  ISOCONST iso;
  std::string protocol;
};

Read readConstants(const std::filesystem::path& file, Program v) {
  orvtest::TempDir d;
  Read r;
  Protocol pr;
  pr.open((d / "T.RES").string());
  InputFile in(file.string());
  RDCONST(in, pr, v, r.iso);
  pr.close();
  r.protocol = orvtest::readFile(d / "T.RES");
  return r;
}

std::filesystem::path example(const char* name) { return orvtest::sourceDir() / "examples" / name; }

TEST(IsotopeConstants, Fe57WavelengthWaveNumberAndCrossSection) {
  const Read r = readConstants(example("FeConst.INI"), Program::PellamSx);
  const ISOCONST& c = r.iso;
  EXPECT_EQ(c.ERES, 14.4125);
  EXPECT_NEAR(c.LYAMBDA, 0.8602545, 1e-7);
  EXPECT_NEAR(c.k0, 7.303868, 1e-6);
  EXPECT_EQ(c.I2g, 1);
  EXPECT_EQ(c.I2e, 3);
  // sigma0 = lambda^2/(2 pi) (2Ie+1)/(2Ig+1)/(1+alpha): 2.56e-18 cm^2 = 0.0256 A^2.
  EXPECT_NEAR(c.SIGMA0, 0.0256, 0.0256 * 0.01);
  EXPECT_NEAR(c.SIGMA0, c.LYAMBDA * c.LYAMBDA / (2 * PI) * 2.0 / (1.0 + 8.21), 1e-9);
  EXPECT_NEAR(c.HF, c.SIGMA0 * c.LYAMBDA / (4 * PI) * 1.0 * 0.80 * 0.08491 * 0.0971, 1e-12);
  // Squared Clebsch-Gordan coefficients: each ground sublevel's lines add up
  // to 2, the two sublevels mirror each other.
  for (int i = 1; i <= 2; ++i) EXPECT_NEAR(c.CG(i, 1) + c.CG(i, 2) + c.CG(i, 3), 2.0, 1e-12);
  EXPECT_NEAR(c.CG(1, 1), 1.0, 1e-12);
  EXPECT_NEAR(c.CG(1, 3), 1.0 / 3.0, 1e-12);
  EXPECT_NEAR(c.CG(2, 1), c.CG(1, 3), 1e-12);
  EXPECT_NEAR(c.CG(2, 2), 2.0 / 3.0, 1e-12);
}

TEST(IsotopeConstants, NuclearEchoInOrder) {
  const Read r = readConstants(example("FeConst.INI"), Program::PellamSx);
  EXPECT_EQ(r.protocol,
            "  ERES(keV),LYAMBDA(A)= 14.4125 " + fmtG(r.iso.LYAMBDA) + "\n"
            "  ALFA= 8.21\n"
            " XEMAX 10\n"
            "  DENOM 3\n"
            "mg   0.50000\n"
            "  1   1.00000\n"
            "  0   0.66667\n"
            " -1   0.33333\n"
            "mg  -0.50000\n"
            "  1   0.33333\n"
            "  0   0.66667\n"
            " -1   1.00000\n"
            "\n"
            "  SIGMA0 " + fmtG(r.iso.SIGMA0) + "\n"
            "\n"
            "  HF " + fmtG(r.iso.HF) + "\n");
}

double decayTimeEcho(const std::string& protocol) {
  const std::string label = " mean decay time  ";
  const size_t at = protocol.find(label);
  EXPECT_NE(at, std::string::npos) << protocol;
  if (at == std::string::npos) return 0;
  EXPECT_NE(protocol.find("*10-9 s", at), std::string::npos);
  return std::stod(protocol.substr(at + label.size()));
}

TEST(IsotopeConstants, MoessbauerFormAgreesAndEchoesTheLifetime) {
  const Read n = readConstants(example("FeConst.INI"), Program::PellamSx);
  const Read m = readConstants(example("FeConst.INI"), Program::VarnelSx);
  EXPECT_NEAR(m.iso.AT, 14.4125 / 2.99792458, 1e-15);
  EXPECT_NEAR(m.iso.LYAMBDA, n.iso.LYAMBDA, 1e-14);
  EXPECT_NEAR(m.iso.k0, n.iso.k0, 1e-13);
  EXPECT_NEAR(decayTimeEcho(m.protocol), 141.0, 0.5);
  EXPECT_EQ(m.protocol.find("ERES(keV)"), m.protocol.rfind("ERES(keV)"));
  EXPECT_LT(m.protocol.find("coeff.for transform of mm/s to kev AT=ER/c ="), m.protocol.find("ERES(keV)"));
  EXPECT_NE(m.protocol.find("  SIGMA0 " + fmtG(m.iso.SIGMA0) + "  A**2\n"), std::string::npos) << m.protocol;

  const Read sn = readConstants(example("SnConst.INI"), Program::VarnelSx);
  EXPECT_NEAR(sn.iso.LYAMBDA, 0.5191968, 1e-6);
  EXPECT_NEAR(decayTimeEcho(sn.protocol), 25.6, 0.1);
}

TEST(IsotopeConstants, XRayFormReadsOnlyThePhotonEnergy) {
  orvtest::TempDir d;
  orvtest::writeFile(d / "x.INI", "151Eu, or anything\n21.54\n7\n");
  const Read r = readConstants(d / "x.INI", Program::Tobrik);
  EXPECT_NEAR(r.iso.LYAMBDA, 12.398418563434495 / 21.54, 1e-12);
  EXPECT_EQ(r.iso.I2g, 0);
  EXPECT_EQ(r.protocol.find("SIGMA0"), std::string::npos);
  // AT below its label, an empty line before and after the energy line.
  EXPECT_EQ(r.protocol, " coeff.for transform of mm/s to kev AT=ER/c = \n " + orv::fmtG(r.iso.AT) +
                            "    *10-11 keV/(mm/s)\n\n  ERES(keV),LYAMBDA(A)= 21.54 " + orv::fmtG(r.iso.LYAMBDA) +
                            "\n\n");
}

struct Refusal {
  int line;
  const char* value;
  Program variant;
  const char* inMessage;
};

TEST(IsotopeConstants, RefusesWhatTheKernelsCannotUse) {
  const Refusal cases[] = {
      {3, "3", Program::PellamSx, "2Ig = 3 and 2Ie = 3"},
      {4, "5", Program::VarnelSx, "2Ig = 1 and 2Ie = 5"},
      {3, "11", Program::PellamSx, "2Ig = 11 is outside 0..9"},
      {2, "0.0", Program::PellamSx, "ERES = 0"},
      {2, "0", Program::Tobrik, "ERES = 0"},
      {17, "0.", Program::PellamSx, "DENOM = 0"},
      {9, "-1.0", Program::VarnelSx, "ALFA = -1"},
      // Values no isotope has: the file, the line and the value.
      {2, "-14.4125", Program::Gostrin, "line 2: ERES = -14.4125 keV"},
      {2, "1000.5", Program::TobrikGr, "line 2: ERES = 1000.5 keV"},
      {17, "-3.0", Program::Pellam, "line 17: DENOM = -3"},
      {18, "3.0 -2.0 1.0", Program::PellamSx, "line 18: the coupling coefficient -2 (mg = 0.5, dm = 0)"},
      {19, "1.0 2.0 301", Program::GostrinSx, "line 19: the coupling coefficient 301 (mg = -0.5, dm = -1)"},
      {19, "1e308 2.0 3.0", Program::Varnel, "line 19: the coupling coefficient 1e+308"},
      // A line width of 0 or less, a negative conversion coefficient, a
      // negative number of resonant atoms, a Lamb-Moessbauer factor or an
      // abundance outside 0..1.
      {10, "0.0", Program::PellamSx, "line 10: GAMMA0 = 0 mm/s: the natural line width must be positive"},
      {10, "-0.0971", Program::GostrinSx, "line 10: GAMMA0 = -0.0971 mm/s"},
      {9, "-0.5", Program::Varnel, "line 9: ALFA = -0.5: an internal conversion coefficient is not negative"},
      {11, "-0.08491", Program::Pellam, "line 11: AMPF1 = -0.08491: a number of resonant atoms per A^3"},
      {12, "1.2", Program::VarnelSx, "line 12: AMPF2 = 1.2: the Lamb-Moessbauer factor lies between 0 and 1"},
      {12, "-0.8", Program::Gostrin, "line 12: AMPF2 = -0.8"},
      {13, "1.01", Program::PellamSx, "line 13: AMPF3 = 1.01: an isotopic abundance lies between 0 and 1"},
      {13, "-1", Program::Varnel, "line 13: AMPF3 = -1"},
      // Just above 1, and printed as 1 in single precision: quoted as written.
      {13, "1.0000001", Program::PellamSx, "line 13: AMPF3 = 1.0000001: an isotopic abundance lies between 0 and 1"},
      {12, "1.0000002 f", Program::GostrinSx, "line 12: AMPF2 = 1.0000002: the Lamb-Moessbauer factor"},
  };
  for (const auto& c : cases) {
    orvtest::TempDir d;
    orvtest::copyTree(orvtest::sourceDir() / "examples", d.path());
    orvtest::setLine(d / "FeConst.INI", c.line, c.value);
    try {
      readConstants(d / "FeConst.INI", c.variant);
      ADD_FAILURE() << "accepted line " << c.line << " = " << c.value;
    } catch (const InputError& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find(c.inMessage), std::string::npos) << m;
      EXPECT_NE(m.find("FeConst.INI"), std::string::npos) << m;
    }
  }
}

struct Derived {
  int line;
  const char* value;
  std::vector<Program> programs;
  const char* message;  // the whole message after the file's name
};

// A constant that passes its own range but gives a derived value that is not
// a finite number (or 0 where the engines divide by it) is refused as it is
// derived, naming the file, the line, the constant as written and the
// derived value. The bounds: h*c/ERES overflows below ERES = 12.398 keV*A /
// 1.797e308 A = 6.9e-308 keV; (lambda^2/2pi)/(1 + ALFA) * 2 overflows below
// about 1e-154 keV; the amplitude of one atom, sigma0*lambda/4pi, grows as
// 1/ERES^3 and overflows below about 1e-103 keV; the half-width squared
// overflows above GAMMA0 = 2*sqrt(1.797e308) = 2.7e154 mm/s and is 0 below
// about 1e-162; the line width in single precision lies between 1.2e-38 and
// 3.4e38.
TEST(IsotopeConstants, RefusesConstantsWhoseDerivedValuesAreNotUsable) {
  const std::vector<Program> all = {Program::PellamSx, Program::Pellam,   Program::GostrinSx,
                                    Program::Gostrin,  Program::VarnelSx, Program::Varnel,
                                    Program::TobrikGr, Program::TobrikSx, Program::Tobrik};
  const std::vector<Program> resonant(all.begin(), all.begin() + 6);
  const Derived cases[] = {
      {2, "1e-320", all,
       "line 2: ERES = 1e-320 keV gives the wavelength LYAMBDA = inf, which is not a finite number: the wave "
       "number is 2*pi/LYAMBDA (a photon energy too small for the computation) (reading ERES)"},
      {2, "6e-308", all, "line 2: ERES = 6e-308 keV gives the wavelength LYAMBDA = inf"},
      {2, "1e-200", resonant,
       "line 2: ERES = 1e-200 keV (with ALFA = 8.21, line 9) gives the resonant cross-section SIGMA0 = inf, which "
       "is not a finite number: the resonant susceptibility is proportional to it (reading ERES)"},
      {2, "1e-110", resonant,
       "line 2: ERES = 1e-110 keV gives the amplitude factor of one resonant atom, SIGMA0*LYAMBDA/(4*pi) = inf"},
      {10, "1.7976931348623157e308", resonant,
       "line 10: GAMMA0 = 1.7976931348623157e308 mm/s gives the square of the half-width GAMMA0/2 = inf, which is "
       "not a finite number: every resonance line is a Lorentzian divided by it at its centre (reading "
       "GAMMA0)"},
      {10, "3e154", resonant, "line 10: GAMMA0 = 3e154 mm/s gives the square of the half-width GAMMA0/2 = inf"},
      {10, "1e-320", resonant,
       "line 10: GAMMA0 = 1e-320 mm/s gives the square of the half-width GAMMA0/2 = 0, which is not above 0"},
      {10, "3.5e38", resonant,
       "line 10: GAMMA0 = 3.5e38 mm/s gives the line width in single precision = inf, which is not a finite "
       "number: the lines widened by a field width are computed with it (reading GAMMA0)"},
      {6, "0.0", resonant,
       "line 6: gE = 0.0 mm/s per tesla gives the reciprocal 1/gE = inf, which is not a finite number: the quadrupole "
       "splitting of a multiplet with a field is taken in units of the magnetic one, EFG/(Bhf*gE) (reading gE)"},
      {10, "1e-100", resonant,
       "line 10: GAMMA0 = 1e-100 mm/s gives the line width in single precision = 0, which is not above 0"},
      {10, "1e-160", resonant,
       "line 10: GAMMA0 = 1e-160 mm/s gives the square of the half-width GAMMA0/2 = 2.49997216795671e-321, which is "
       "below the smallest number held with full precision"},
  };
  for (const auto& c : cases) {
    orvtest::TempDir d;
    orvtest::copyTree(orvtest::sourceDir() / "examples", d.path());
    orvtest::setLine(d / "FeConst.INI", c.line, std::string(c.value) + "   the constant");
    for (Program p : c.programs) {
      SCOPED_TRACE(std::string(programName(p)) + " line " + std::to_string(c.line) + " = " + c.value);
      orvtest::TempDir out;
      Protocol pr;
      pr.open((out / "T.RES").string());
      ISOCONST iso;
      InputFile in((d / "FeConst.INI").string());
      try {
        RDCONST(in, pr, p, iso);
        ADD_FAILURE() << "accepted";
      } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find("FeConst.INI', " + std::string(c.message)), std::string::npos)
            << e.what();
      }
      pr.close();
      // The protocol never shows the value refused.
      const std::string prot = orvtest::readFile(out / "T.RES");
      EXPECT_EQ(prot.find("inf"), std::string::npos) << prot;
    }
  }
  // The amplitude factor of the material names the larger of the line width
  // and the number of atoms with the others it comes from.
  orvtest::TempDir d;
  orvtest::copyTree(orvtest::sourceDir() / "examples", d.path());
  orvtest::setLine(d / "FeConst.INI", 2, "1e-100");
  orvtest::setLine(d / "FeConst.INI", 11, "1e30");
  try {
    readConstants(d / "FeConst.INI", Program::Varnel);
    ADD_FAILURE() << "accepted";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("line 11: AMPF1 = 1e30 (with GAMMA0 = 0.0971 mm/s, line 10, and ERES = "
                                         "1e-100 keV, line 2) gives the amplitude factor of the resonant "
                                         "susceptibility HF = inf"),
              std::string::npos)
        << e.what();
  }
  // Just inside the bounds: the X-ray programs take the photon energy whose
  // wavelength 12.398/1e-307 = 1.24e308 A is still a number, the resonant
  // programs the widths whose square and single-precision form are numbers.
  for (Program p : {Program::TobrikGr, Program::TobrikSx, Program::Tobrik}) {
    orvtest::writeFile(d / "x.INI", "resonance\n1e-307\n");
    EXPECT_NEAR(readConstants(d / "x.INI", p).iso.LYAMBDA, 12.398418563434495e307, 1e295);
  }
  orvtest::copyTree(orvtest::sourceDir() / "examples", d.path());
  for (const char* width : {"3.4e38", "1e-37"}) {
    orvtest::setLine(d / "FeConst.INI", 10, width);
    for (Program p : resonant) EXPECT_NO_THROW(readConstants(d / "FeConst.INI", p)) << width;
  }
}

// The bounds of the checks keep every real isotope file: the isotope files
// of the examples in every program, strengths kept with a common factor
// (DENOM = 1), a forbidden line (strength 0), the highest photon energy
// allowed, and for the X-ray programs the resonances of 151Eu and 149Sm.
TEST(IsotopeConstants, AcceptsEveryRealIsotope) {
  const Program all[] = {Program::PellamSx, Program::Pellam,   Program::GostrinSx, Program::Gostrin, Program::VarnelSx,
                         Program::Varnel,   Program::TobrikGr, Program::TobrikSx,  Program::Tobrik};
  for (const char* file : {"FeConst.INI", "SnConst.INI"})
    for (Program p : all) EXPECT_NO_THROW(readConstants(example(file), p)) << file;
  orvtest::TempDir d;
  orvtest::copyTree(orvtest::sourceDir() / "examples", d.path());
  orvtest::setLine(d / "FeConst.INI", 17, "1.0");
  orvtest::setLine(d / "FeConst.INI", 18, "3.0 0.0 1.0");
  EXPECT_FLOAT_EQ(readConstants(d / "FeConst.INI", Program::PellamSx).iso.CG(1, 1), 3.0);
  orvtest::setLine(d / "FeConst.INI", 18, "100.0 0.0 1.0");
  EXPECT_NO_THROW(readConstants(d / "FeConst.INI", Program::VarnelSx));
  orvtest::setLine(d / "FeConst.INI", 2, "1000");
  EXPECT_NO_THROW(readConstants(d / "FeConst.INI", Program::Gostrin));
  for (const char* eres : {"21.5414", "22.494"}) {
    orvtest::writeFile(d / "x.INI", std::string("resonance\n") + eres + "\n");
    EXPECT_NO_THROW(readConstants(d / "x.INI", Program::TobrikSx)) << eres;
  }
  // The ends of the ranges of the conversion coefficient, the atoms per
  // A^3, the Lamb-Moessbauer factor and the abundance.
  const struct {
    int line;
    const char* value;
  } ends[] = {{9, "0"}, {11, "0"}, {12, "0"}, {12, "1"}, {13, "0"}, {13, "1.0"}};
  for (const auto& e : ends) {
    orvtest::TempDir t;
    orvtest::copyTree(orvtest::sourceDir() / "examples", t.path());
    orvtest::setLine(t / "FeConst.INI", e.line, e.value);
    EXPECT_NO_THROW(readConstants(t / "FeConst.INI", Program::Gostrin)) << e.line << " " << e.value;
  }
  // The X-ray programs read the photon energy alone: a line width of 0 in
  // the rest of the file is no concern of theirs.
  orvtest::setLine(d / "FeConst.INI", 10, "0.0");
  EXPECT_NO_THROW(readConstants(d / "FeConst.INI", Program::TobrikGr));
}

// Every isotope file of the examples and of the tests' working directories
// passes the checks of every program.
TEST(IsotopeConstants, AcceptsEveryIsotopeFileOfTheProject) {
  const Program all[] = {Program::PellamSx, Program::Pellam,   Program::GostrinSx, Program::Gostrin, Program::VarnelSx,
                         Program::Varnel,   Program::TobrikGr, Program::TobrikSx,  Program::Tobrik};
  int files = 0;
  for (const char* top : {"examples", "tests/data"}) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(orvtest::sourceDir() / top)) {
      const std::string name = e.path().filename().string();
      const bool isotope =
          name == "Tconst.INI" || (name.size() > 9 && name.compare(name.size() - 9, 9, "Const.INI") == 0);
      if (!e.is_regular_file() || !isotope) continue;
      ++files;
      for (Program p : all) EXPECT_NO_THROW(readConstants(e.path(), p)) << e.path();
    }
  }
  EXPECT_GE(files, 20);
}

TEST(IsotopeConstants, FileEndingBeforeTheLastCoefficientRow) {
  orvtest::TempDir d;
  orvtest::copyTree(orvtest::sourceDir() / "examples", d.path());
  orvtest::keepLines(d / "FeConst.INI", 18);
  EXPECT_THROW(readConstants(d / "FeConst.INI", Program::PellamSx), InputError);
}

}  // namespace
