/*
 * Writes the curves, merits and integrals of a reflectivity run as fixed-width text, each file
 * opened, filled and closed by its own TextOut within one call. The writers keep no state and
 * leave the curves unchanged; only echoExtremes stores results, in CURVES, and it has to see the
 * curves before they are normalised. Curves passed as plain pointers are indexed from 0, those in
 * AGRID, EGRID and CURVES from 1.
 */
#include "engines/common/reflfiles.h"

#include "core/curves.h"

namespace orv {

namespace {

}  // namespace

void writeComputedCurve(const std::string& file, const float* UTM, const float* Y, int Nstep, bool normalise,
                        CurveFields f) {
  float ymin = 0, ymax = 1;
  if (normalise && Nstep > 0) MINMAX(Y, Nstep, ymin, ymax);
  // A maximum of 0 would make every point 0/0, so such a curve is written undivided. Otherwise
  // values 2, 4, 1 become 0.5, 1, 0.25.
  const bool divide = normalise && ymax > 0;
  TextOut out(file);
  for (int j = 0; j < Nstep; ++j) {
    const float y = divide ? Y[j] / ymax : Y[j];
    out.putPoint(Line().F(UTM[j], 11, 3).F(0.0, f.w, f.d).F(y, f.w, f.d));
  }
  out.close();
}

void writeComparedCurve(const std::string& file, const float* XSH, const float* Ynorm, float ymax,
                        const float* YFIT, int n, CurveFields f) {
  TextOut out(file);
  // Multiplying by ymax undoes the normalisation: 0.25 with ymax = 800 is written as 200.
  for (int i = 0; i < n; ++i) out.putPoint(Line().F(XSH[i], 11, 3).F(Ynorm[i] * ymax, f.w, f.d).F(YFIT[i], f.w, f.d));
  out.close();
}

void WRRESULTI(float EPSSP, float EPSSD, float EPSSS) {
  TextOut out(RESULTI_FILE);
  out.putFiniteLine(Line().F(EPSSP, 15, 8).F(EPSSD, 15, 8).F(EPSSS, 15, 8));
  out.close();
}

void writeIntegrals(const std::string& file, const AGRID& g, int Nstep, const CURVES& c) {
  TextOut out(file);
  out.put(" UTM(JSPC),SUMeSs(JSPC),SUMeSp(JSPC),SUMePs(JSPC),SUMePp(JSPC),   YRELAY(JSPC)");
  for (int j = 1; j <= Nstep; ++j) {
    const float v[8] = {g.UTM(j),    c.SUMeSs(j), c.SUMeSp(j), c.SUMePs(j),
                        c.SUMePp(j), c.YRELAY(j), c.RE1(j),    c.YTX(j)};
    out.putPoint(Line().Fs(v, v + 8, 14, 8));
  }
  out.close();
}

void WRESPCTEST(const EGRID& e, const CURVES& c) {
  TextOut out(ESPCTEST_FILE);
  for (int k = 1; k <= e.IMM; ++k) out.putPoint(Line().F(e.XXM(k), 12, 5).F(c.RS1(k), 20, 9).F(c.RP1(k), 20, 9));
  out.close();
}

void echoExtremes(CURVES& c, int Nstep, Protocol& prot) {
  MINMAX(c.YTX.data(), Nstep, c.YENX, c.YEMTX);
  MINMAX(c.YRELAY.data(), Nstep, c.YEND, c.YEMTD);
  prot.ff("X-ray: YEN,YEMT=", c.YENX, c.YEMTX);
  prot.ff("nucl: YEN,YEMT=", c.YEND, c.YEMTD);
}

void echoFlags(const RUNOPTS& o, Protocol& prot) { prot.ff("NSPCEX,NSPCEN =   ", o.NSPCEX, o.NSPCEN); }

}  // namespace orv
