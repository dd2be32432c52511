/*
 * Turns spectra that are already computed into fixed-width text files, each one opened, filled
 * line by line and closed within a single call. The arrays arrive as pointers to element 1 and are
 * indexed from 0 here. Writing does no stretching to 0..1, so a caller that wants it runs
 * normalise01 on its arrays first. The per-angle writers take their file names from one shared
 * table.
 */
#include "engines/spectra/spectra_results.h"

#include <algorithm>
#include <cmath>

#include "core/curves.h"
#include "core/errors.h"

namespace orv {

const std::string& resultFileName(int entry) {
  static const std::string names[8] = {"BUFFEN1.RES", "BUFFEN2.RES", "BUFFEN3.RES", "BUFFEN4.RES",
                                       "BUFFsp1.RES", "BUFFsp2.RES", "BUFFsp3.RES", "BUFFsp4.RES"};
  // Entries count from 1: buffspName(2) asks for entry 6 and gets names[5], while buffspName(5)
  // asks for entry 9 and throws.
  if (entry < 1 || entry > 8) throw OutputError("no result file of entry " + std::to_string(entry));
  return names[entry - 1];
}

void normalise01(float* y, int n) {
  if (n < 1) return;
  float lo = 0, hi = 0;
  MINMAX(y, n, lo, hi);
  // A spectrum that is flat to single precision (the convolution leaves a
  // rounding ripple on a constant) has no shape to stretch.
  const float scale = std::max(std::fabs(hi), std::fabs(lo));
  // Written as a negated "greater than" so that an all-zero curve (0 > 0) and a NaN range both
  // return here, before the division. Values from 0.5 to 0.500004 span about 4e-6, below the
  // tolerance of about 5e-6, and stay unchanged.
  if (!(hi - lo > FLAT_TOLERANCE * scale)) return;
  const float range = hi - lo;
  for (int i = 0; i < n; ++i) y[i] = (y[i] - lo) / range;
}

void WRBUFFEN(int J, int IMM, const float* XXM, const float* RS, const float* RP) {
  TextOut out(buffenName(J));
  for (int i = 0; i < IMM; ++i) out.putPoint(Line().F(XXM[i], 20, 9).F(RS[i], 20, 9).F(RP[i], 20, 9));
  out.close();
}

void WRBUFFSP(int J, int n, const float* XCONV, const float* YCONV) {
  TextOut out(buffspName(J));
  // The zero stands in the measured-count column, so both forms of the file have the same three
  // columns.
  for (int i = 0; i < n; ++i) out.putPoint(Line().F(XCONV[i], 20, 9).F(0.0, 20, 9).F(YCONV[i], 20, 9));
  out.close();
}

void WRBUFFSP(int J, int n, const float* XEXP, const float* YEXP, float YMAX, const float* YTH) {
  TextOut out(buffspName(J));
  // Both curves are relative to the largest count, and one factor brings them back: with YMAX =
  // 2000, a value of 0.25 is written as 500.
  for (int i = 0; i < n; ++i)
    out.putPoint(Line().F(XEXP[i], 20, 9).F(YEXP[i] * YMAX, 20, 9).F(YTH[i] * YMAX, 20, 9));
  out.close();
}

void WRESPCN(int IMM, const float* XXM, const float* A1, const float* A2) {
  TextOut out(ESPCN_FILE);
  for (int i = 0; i < IMM; ++i) out.putPoint(Line().F(XXM[i], 11, 3).F(A1[i], 18, 12).F(A2[i], 18, 12));
  out.close();
}

void WRENERTEST(const std::string& name, int IMM, const float* XXM, const float* YTSS, const float* YTSP,
                const float* YTPS, const float* YTPP) {
  TextOut out(name);
  out.put("  Energy,    YTSS(I),    YTSP(I),   YTPS(I),   YTPP(I)");
  for (int i = 0; i < IMM; ++i)
    out.putPoint(Line().F(XXM[i], 12, 5).F(YTSS[i], 20, 9).F(YTSP[i], 20, 9).F(YTPS[i], 20, 9).F(YTPP[i], 20, 9));
  out.close();
}

Line resultLine(int J, double UTmrad, float EPSS) { return Line().I(J, 5).F(UTmrad, 10, 3).F(EPSS, 15, 8); }

Line resultTotal(float EPSSS) { return Line().F(EPSSS, 15, 8); }

void WRANGLE(int NSPC, const double* UT) {
  TextOut out(ANGLE_FILE);
  for (int J = 0; J < NSPC; ++J) out.put(Line().F(UT[J] * 1000.0, 10, 4));
  out.close();
}

}  // namespace orv
