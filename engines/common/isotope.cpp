#include "engines/common/isotope.h"

#include <cmath>
#include <string>

namespace orv {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr double HC_KEV_A = 12.398418563434495;  // h*c in keV*Angstrom: 4.13566727 * 2.99792458
constexpr double H_KEV = 4.13566727;             // h in 1e-15 eV s, with AT in 1e-11 keV per mm/s
constexpr double C_SCALED = 2.99792458;          // c in 1e11 mm/s
constexpr double HBAR_EV = 0.6582118890038642;   // hbar in 1e-15 eV s

// The photon energies of the Moessbauer resonances lie between 6 keV (181Ta)
// and about 200 keV; X-ray reflectometry works well below 100 keV. Above
// 1000 keV a value is a slip (a missing decimal point, eV for keV).
constexpr double ERES_MAX_KEV = 1000.0;

// A coupling coefficient divided by DENOM is a relative line strength, a
// squared Clebsch-Gordan coefficient: from 0 to 1 when normalised. Files
// that keep a common factor in them (DENOM = 1 with the strengths 3, 2, 1)
// are accepted; above this bound a value is a slip.
constexpr double CG_MAX = 100.0;

// How a program reads the constants file and what its echo shows; a text
// left empty (nullptr) is a line the program does not write.
struct ConstReading {
  bool wavelengthFromEnergy;  // LYAMBDA = hc/ERES, echoed right after ERES; otherwise from AT
  bool wholeFile;             // the isotope lines after ERES (all but the X-ray programs)
  const char* heading;        // the first line of the echo
  const char* couplingRows;   // the coupling coefficients once more, two rows under this title
  bool atLabelApart;          // the label of AT on a line of its own, the value and unit below
  bool emptyAroundSigma;      // an empty line before SIGMA0 and one before HF
  const char* sigmaUnit;      // after SIGMA0
  bool decayTime;             // the mean decay time of the excited level
  const char* fullWidth;      // the full line width GE*AT under this label
  bool emptyAtEnd;
  bool emptyBeforeAT = true;  // an empty line before the AT label
};

const ConstReading NUCLEAR{true, true, nullptr, nullptr, false, true, nullptr, false, nullptr, false};
const ConstReading MOESSBAUER{false, true, nullptr, nullptr, false, true, " A**2", true, nullptr, false};
const ConstReading XRAY{false, false, nullptr, nullptr, true, false, nullptr, false, nullptr, true, false};
const ConstReading SPECTRA_SIMPLEX{false, true, "data from Tconst.INI", "CLEB2", true, false, " A**2", true, nullptr,
                                   true};
const ConstReading SPECTRA_STEPWISE{false, true, "data from Tconst.INI", nullptr, true, false, " A**2", true,
                                    " GE*AT -full width in eV *10-9", true};

// Where a constant stood in the file and how it was written, for the message
// about a value derived from it.
struct Written {
  int line = 0;
  std::string text;
};

Written written(const InputFile& in) { return {in.lineNumber(), in.lastValue()}; }

// A value derived from the isotope constants is used as it comes: it must be
// a finite number and, where `positive`, a normal number above 0 (the engines
// divide by it, or scale every thickness by it). Otherwise the run is
// refused, naming the file, the line and the value of the constant it comes
// from (`source`, e.g. "ERES = 1e-320 keV"), the derived value and its use.
void requireUsable(const InputFile& in, const Written& at, const std::string& source, const std::string& derived,
                   double value, bool positive, const std::string& use) {
  if (positive ? std::isnormal(value) && value > 0 : std::isfinite(value)) return;
  const char* why = !std::isfinite(value) ? "which is not a finite number"
                    : !(value > 0)        ? "which is not above 0"
                                          : "which is below the smallest number held with full precision";
  InputFile::failAt(in.name(), at.line, source.substr(0, source.find(" =")),
                    source + " gives " + derived + " = " + fmtG(value) + ", " + why + ": " + use);
}

// The wavelength, the wave number and, where the program derives it, the
// mm/s-to-keV factor AT of the photon energy.
void checkWavelength(const InputFile& in, const Written& eres, const ISOCONST& iso, bool withAT) {
  const std::string source = "ERES = " + eres.text + " keV";
  requireUsable(in, eres, source, "the wavelength LYAMBDA", iso.LYAMBDA, true,
                "the wave number is 2*pi/LYAMBDA (a photon energy too small for the computation)");
  requireUsable(in, eres, source, "the wave number k0", iso.k0, true, "every thickness of the stack is scaled by it");
  if (withAT)
    requireUsable(in, eres, source, "the factor AT = ERES/c", iso.AT, true, "the wavelength is derived from it");
}

const ProgramTexts<ConstReading> READING[] = {
    {Program::PellamSx, NUCLEAR},  {Program::Pellam, NUCLEAR},     {Program::GostrinSx, SPECTRA_SIMPLEX},
    {Program::Gostrin, SPECTRA_STEPWISE}, {Program::VarnelSx, MOESSBAUER}, {Program::Varnel, MOESSBAUER},
    {Program::TobrikGr, XRAY},     {Program::TobrikSx, XRAY},      {Program::Tobrik, XRAY}};

// The values the resonant programs derive from the constants of the
// resonance: the cross-section, the amplitude factor of one atom and of the
// material, the line shapes' width, and the lifetime and the full line width
// that the protocol shows.
void checkResonance(const InputFile& in, const ConstReading& r, const ISOCONST& iso, const Written& eres,
                    const Written& alfa, const Written& gamma0, const Written& ampf1, double perAtom) {
  const std::string energy = "ERES = " + eres.text + " keV";
  const std::string width = "GAMMA0 = " + gamma0.text + " mm/s";
  requireUsable(in, eres, energy + " (with ALFA = " + alfa.text + ", line " + std::to_string(alfa.line) + ")",
                "the resonant cross-section SIGMA0", iso.SIGMA0, false,
                "the resonant susceptibility is proportional to it");
  requireUsable(in, eres, energy, "the amplitude factor of one resonant atom, SIGMA0*LYAMBDA/(4*pi)", perAtom,
                false, "the resonant susceptibility is proportional to it");
  const double half = iso.GAMMA0 / 2;
  requireUsable(in, gamma0, width, "the square of the half-width GAMMA0/2", half * half, true,
                "every resonance line is a Lorentzian divided by it at its centre");
  requireUsable(in, gamma0, width, "the line width in single precision", static_cast<float>(iso.GAMMA0), true,
                "the lines widened by a field width are computed with it");
  // The amplitude grows with the line width, the number of resonant atoms
  // and the wavelength: the larger of the first two is named first.
  const bool byWidth = std::fabs(iso.GAMMA0) >= std::fabs(static_cast<double>(iso.AMPF1));
  const std::string atoms = "AMPF1 = " + ampf1.text;
  const std::string others = byWidth ? atoms + ", line " + std::to_string(ampf1.line)
                                     : width + ", line " + std::to_string(gamma0.line);
  requireUsable(in, byWidth ? gamma0 : ampf1,
                (byWidth ? width : atoms) + " (with " + others + ", and " + energy + ", line " +
                    std::to_string(eres.line) + ")",
                "the amplitude factor of the resonant susceptibility HF", iso.HF, false,
                "the resonant susceptibility is proportional to it");
  if (r.decayTime)
    requireUsable(in, gamma0, width, "the mean decay time hbar/(GAMMA0*AT)", 100 * HBAR_EV / (iso.GAMMA0 * iso.AT),
                  false, "the lifetime of the excited level");
  if (r.fullWidth)
    requireUsable(in, gamma0, width, "the full line width GAMMA0*AT", iso.AT * iso.GAMMA0 * 10, false,
                  "the line width in energy");
}

}  // namespace

void RDCONST(InputFile& in, Protocol& pr, Program program, ISOCONST& iso) {
  const ConstReading& r = textsOf(READING, program, "RDCONST");

  if (r.heading) pr.ff(r.heading);
  in.skip();  // title
  in.read("ERES (photon energy, keV)", iso.ERES);
  const Written eres = written(in);
  if (!(iso.ERES > 0 && iso.ERES <= ERES_MAX_KEV))
    in.fail("ERES", "ERES = " + fmtG(iso.ERES) + " keV: the photon energy must be positive and at most " +
                        fmtG(ERES_MAX_KEV) + " keV (the wavelength divides by it)");
  if (r.wavelengthFromEnergy) {
    iso.LYAMBDA = HC_KEV_A / iso.ERES;
    iso.k0 = TWO_PI / iso.LYAMBDA;
    checkWavelength(in, eres, iso, false);
    pr.ff(" ERES(keV),LYAMBDA(A)=", iso.ERES, iso.LYAMBDA);
  }

  Written alfa, gamma0, ampf1;
  if (r.wholeFile) {
    in.read("2Ig (twice the ground-level spin)", iso.I2g);
    if (iso.I2g < 0 || iso.I2g > MAXCG - 1)
      in.fail("2Ig", "2Ig = " + std::to_string(iso.I2g) + " is outside 0.." + std::to_string(MAXCG - 1) +
                         ", the ground sublevels the coupling table holds");
    in.read("2Ie (twice the excited-level spin)", iso.I2e);
    if (iso.I2g != 1 || iso.I2e != 3)
      in.fail("2Ig, 2Ie", "2Ig = " + std::to_string(iso.I2g) + " and 2Ie = " + std::to_string(iso.I2e) +
                              ": the resonance lines are computed for the transition from spin 1/2 to spin "
                              "3/2 only (2Ig = 1, 2Ie = 3)");
    in.read("gG", iso.gG);
    in.read("gE", iso.gE);
    // The quadrupole splitting of a multiplet with a field is taken in units
    // of its magnetic one, EFG/(Bhf*gE).
    requireUsable(in, written(in), "gE = " + in.lastValue() + " mm/s per tesla", "the reciprocal 1/gE", 1.0 / iso.gE,
                  false, "the quadrupole splitting of a multiplet with a field is taken in units of the magnetic one, "
                         "EFG/(Bhf*gE)");
    in.read("line 7", iso.C7);
    in.read("line 8", iso.C8);
    in.read("ALFA (internal conversion coefficient)", iso.ALFA);
    alfa = written(in);
    if (!(iso.ALFA >= 0))
      in.fail("ALFA", "ALFA = " + fmtG(iso.ALFA) +
                          ": an internal conversion coefficient is not negative (the cross-section divides by "
                          "ALFA + 1)");
    pr.ff(" ALFA=", iso.ALFA);
    in.read("GAMMA0 (natural line width, mm/s)", iso.GAMMA0);
    gamma0 = written(in);
    if (!(iso.GAMMA0 > 0))
      in.fail("GAMMA0", "GAMMA0 = " + fmtG(iso.GAMMA0) +
                            " mm/s: the natural line width must be positive (the lines and the lifetime divide "
                            "by it)");
    // The three factors of the resonant amplitude, as the isotope files give
    // them: the resonant atoms per A^3, the Lamb-Moessbauer factor and the
    // isotopic abundance.
    in.read("AMPF1 (resonant atoms per A^3)", iso.AMPF1);
    ampf1 = written(in);
    if (!(iso.AMPF1 >= 0))
      in.fail("AMPF1", "AMPF1 = " + fmtG(iso.AMPF1) + ": a number of resonant atoms per A^3 is not negative");
    // A fraction is quoted as written: 1.0000001 is above 1 in single
    // precision, but printed as 1.
    in.read("AMPF2 (Lamb-Moessbauer factor)", iso.AMPF2);
    if (!(iso.AMPF2 >= 0 && iso.AMPF2 <= 1))
      in.fail("AMPF2", "AMPF2 = " + in.lastValue() + ": the Lamb-Moessbauer factor lies between 0 and 1");
    in.read("AMPF3 (isotopic abundance)", iso.AMPF3);
    if (!(iso.AMPF3 >= 0 && iso.AMPF3 <= 1))
      in.fail("AMPF3", "AMPF3 = " + in.lastValue() + ": an isotopic abundance lies between 0 and 1");
    in.read("line 14", iso.C14);
    in.read("XEMAX", iso.XEMAX);
    pr.ff("XEMAX", iso.XEMAX);
    in.skip();  // title
    in.read("DENOM", iso.DENOM);
    if (!(iso.DENOM > 0))
      in.fail("DENOM", "DENOM = " + fmtG(iso.DENOM) +
                           ": the coupling coefficients are divided by it, so it must be positive");
    pr.ff(" DENOM", iso.DENOM);

    for (int i = 1; i <= iso.I2g + 1; ++i) {
      double row[3];
      in.readArray("a row of coupling coefficients", row, 3);
      const double mg = iso.I2g / 2.0 - (i - 1);
      pr.put(Line().A("mg").F(mg, 10, 5));
      for (int k = 1; k <= 3; ++k) {
        iso.CG(i, k) = row[k - 1] / iso.DENOM;
        if (!(iso.CG(i, k) >= 0 && iso.CG(i, k) <= CG_MAX))
          in.fail("a row of coupling coefficients",
                  "the coupling coefficient " + fmtG(row[k - 1]) + " (mg = " + fmtG(mg) + ", dm = " +
                      std::to_string(2 - k) + ") divided by DENOM = " + fmtG(iso.DENOM) + " is " +
                      fmtG(iso.CG(i, k)) + ": a relative line strength lies between 0 and " + fmtG(CG_MAX));
        pr.put(Line().I(2 - k, 3).F(iso.CG(i, k), 10, 5));
      }
    }
    if (r.couplingRows) {
      pr.ff(r.couplingRows);
      for (int i = 1; i <= 2; ++i) pr.ff("", iso.CG(i, 1), iso.CG(i, 2), iso.CG(i, 3));
    }
  }

  if (!r.wavelengthFromEnergy) {
    iso.AT = iso.ERES / C_SCALED;
    iso.LYAMBDA = H_KEV / iso.AT;
    iso.k0 = TWO_PI / iso.LYAMBDA;
    checkWavelength(in, eres, iso, true);
    if (r.emptyBeforeAT) pr.empty();
    if (r.atLabelApart) {
      pr.ff("coeff.for transform of mm/s to kev AT=ER/c = ");
      pr.ff("", iso.AT, "   *10-11 keV/(mm/s)");
    } else {
      pr.ff("coeff.for transform of mm/s to kev AT=ER/c = ", iso.AT, "   *10-11 keV/(mm/s)");
    }
    pr.empty();
    pr.ff(" ERES(keV),LYAMBDA(A)=", iso.ERES, iso.LYAMBDA);
  }
  if (!r.wholeFile) {
    if (r.emptyAtEnd) pr.empty();
    return;
  }

  iso.SIGMA0 = ((iso.LYAMBDA * iso.LYAMBDA / TWO_PI) / (iso.ALFA + 1.0)) * (iso.I2e + 1) / (iso.I2g + 1);
  const double perAtom = iso.SIGMA0 * iso.LYAMBDA * 0.5 / TWO_PI;  // the amplitude factor of one atom per unit width
  iso.HF = perAtom * iso.AMPF3 * iso.AMPF2 * iso.AMPF1 * iso.GAMMA0;
  checkResonance(in, r, iso, eres, alfa, gamma0, ampf1, perAtom);
  if (r.emptyAroundSigma) pr.empty();
  if (r.sigmaUnit) pr.ff(" SIGMA0", iso.SIGMA0, r.sigmaUnit);
  else pr.ff(" SIGMA0", iso.SIGMA0);
  if (r.emptyAroundSigma) pr.empty();
  pr.ff(" HF", iso.HF);
  if (r.decayTime) pr.ff(" mean decay time ", 100 * HBAR_EV / (iso.GAMMA0 * iso.AT), "*10-9 s");
  if (r.fullWidth) pr.ff(r.fullWidth, iso.AT * iso.GAMMA0 * 10);
  if (r.emptyAtEnd) pr.empty();
}

}  // namespace orv
