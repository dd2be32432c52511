#include "engines/common/isotope.h"

#include <string>

namespace orv {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr double HC_KEV_A = 12.398418563434495;  // h*c in keV*Angstrom: 4.13566727 * 2.99792458
constexpr double H_KEV = 4.13566727;             // h in 1e-15 eV s, with AT in 1e-11 keV per mm/s
constexpr double C_SCALED = 2.99792458;          // c in 1e11 mm/s
constexpr double HBAR_EV = 0.6582118890038642;   // hbar in 1e-15 eV s

}  // namespace

void RDCONST(InputFile& in, Protocol& pr, ConstVariant variant, ISOCONST& iso) {
  const bool nuclear = variant == ConstVariant::Nuclear;

  in.skip();  // title
  in.read("ERES (photon energy, keV)", iso.ERES);
  if (iso.ERES == 0) in.fail("ERES", "ERES = 0: the photon energy must not be zero (the wavelength divides by it)");
  if (nuclear) {
    iso.LYAMBDA = HC_KEV_A / iso.ERES;
    iso.k0 = TWO_PI / iso.LYAMBDA;
    pr.ff(" ERES(keV),LYAMBDA(A)=", iso.ERES, iso.LYAMBDA);
  }

  if (variant != ConstVariant::XRay) {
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
    in.read("line 7", iso.C7);
    in.read("line 8", iso.C8);
    in.read("ALFA (internal conversion coefficient)", iso.ALFA);
    if (static_cast<double>(iso.ALFA) + 1.0 == 0.0)
      in.fail("ALFA", "ALFA = -1: the cross-section divides by ALFA + 1");
    pr.ff(" ALFA=", iso.ALFA);
    in.read("GAMMA0 (natural line width, mm/s)", iso.GAMMA0);
    in.read("AMPF1", iso.AMPF1);
    in.read("AMPF2", iso.AMPF2);
    in.read("AMPF3", iso.AMPF3);
    in.read("line 14", iso.C14);
    in.read("XEMAX", iso.XEMAX);
    pr.ff("XEMAX", iso.XEMAX);
    in.skip();  // title
    in.read("DENOM", iso.DENOM);
    if (iso.DENOM == 0) in.fail("DENOM", "DENOM = 0: the coupling coefficients are divided by it");
    pr.ff(" DENOM", iso.DENOM);

    for (int i = 1; i <= iso.I2g + 1; ++i) {
      double row[3];
      in.readArray("a row of coupling coefficients", row, 3);
      const double mg = iso.I2g / 2.0 - (i - 1);
      pr.put(Line().A("mg").F(mg, 10, 5));
      for (int k = 1; k <= 3; ++k) {
        iso.CG(i, k) = row[k - 1] / iso.DENOM;
        pr.put(Line().I(2 - k, 3).F(iso.CG(i, k), 10, 5));
      }
    }
  }

  if (!nuclear) {
    iso.AT = iso.ERES / C_SCALED;
    iso.LYAMBDA = H_KEV / iso.AT;
    iso.k0 = TWO_PI / iso.LYAMBDA;
    pr.empty();
    pr.ff("coeff.for transform of mm/s to kev AT=ER/c = ", iso.AT, "   *10-11 keV/(mm/s)");
    pr.empty();
    pr.ff(" ERES(keV),LYAMBDA(A)=", iso.ERES, iso.LYAMBDA);
  }
  if (variant == ConstVariant::XRay) return;

  iso.SIGMA0 = ((iso.LYAMBDA * iso.LYAMBDA / TWO_PI) / (iso.ALFA + 1.0)) * (iso.I2e + 1) / (iso.I2g + 1);
  iso.HF = iso.SIGMA0 * iso.LYAMBDA * 0.5 / TWO_PI * iso.AMPF3 * iso.AMPF2 * iso.AMPF1 * iso.GAMMA0;
  pr.empty();
  if (nuclear) {
    pr.ff(" SIGMA0", iso.SIGMA0);
    pr.empty();
    pr.ff(" HF", iso.HF);
  } else {
    pr.ff(" SIGMA0", iso.SIGMA0, " A**2");
    pr.empty();
    pr.ff(" HF", iso.HF);
    pr.ff(" mean decay time ", 100 * HBAR_EV / (iso.GAMMA0 * iso.AT), "*10-9 s");
  }
}

}  // namespace orv
