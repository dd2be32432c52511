/*
 * Turns finished CEMS curves into fixed-width text files, one line per grid point or channel. The
 * caller computes the curves; the only arithmetic here is the rescaling from normalised counts
 * back to multiples of the lowest live count. The curves arrive as plain pointers, so point i sits
 * at index i - 1, while the table of partials is addressed directly as (i, K).
 */
#include "engines/cems/cems_results.h"

#include <cmath>

#include "core/textout.h"

namespace orv {

std::string theoryFileName(const std::string& program) { return program + "t.res"; }

void WRTHEORY(const std::string& name, int IMM, const float* XXM, const float* total, const PARTIALS& partial,
              int NM) {
  TextOut out(name);
  for (int i = 1; i <= IMM; ++i) {
    Line l;
    l.F(XXM[i - 1], 12, 5).F(total[i - 1], 15, 7);
    for (int K = 1; K <= NM; ++K) l.F(partial(i, K), 15, 7);
    out.putPoint(l);
  }
  out.close();
}

void WRCEMFIT(int IMM, const float* XXM, const float* total, const PARTIALS& partial, int NM) {
  TextOut out(CEMFIT_FILE);
  for (int i = 1; i <= IMM; ++i) {
    Line l;
    l.F(XXM[i - 1], 11, 3).F(0.0, 11, 6).F(total[i - 1], 11, 6);
    for (int K = 1; K <= NM; ++K) l.F(partial(i, K), 11, 6);
    out.putPoint(l);
  }
  out.close();
}

void WRCEMFIT(int n, const float* X, const float* Y, const float* fitted, const PARTIALS& partial, int NM) {
  TextOut out(CEMFIT_FILE);
  for (int i = 1; i <= n; ++i) {
    Line l;
    l.F(X[i - 1], 11, 3).F(Y[i - 1], 11, 6).F(fitted[i - 1], 11, 6);
    for (int K = 1; K <= NM; ++K) l.F(partial(i, K), 11, 6);
    out.putPoint(l);
  }
  out.close();
}

void WRCEMORIG(int n, const float* X, const float* Y, const float* fitted, const bool* dead, float YEN, float YEM) {
  // Undoes the normalisation relative to the lowest count: with YEN = 200 and YEM = 250, R is
  // 0.25, so Y = 0 gives 1 and Y = 1 gives 1.25, which is 250/200.
  const float R = (YEM - YEN) / YEN;
  // A smallest count near the bottom of single precision (1e-38) takes the
  // scale beyond it: the whole file in double precision then.
  const double RD = static_cast<double>(YEM - YEN) / YEN;
  // The scan finishes before the first line is written, so one file never mixes precisions. Dead
  // channels are passed over because they are not written.
  bool single = std::isfinite(R);
  for (int i = 0; single && i < n; ++i)
    single = dead[i] || (std::isfinite(1.0f + R * Y[i]) && std::isfinite(1.0f + R * fitted[i]));
  TextOut out(CEMORIG_FILE);
  for (int i = 0; i < n; ++i) {
    if (dead[i]) continue;
    if (single)
      out.putPoint(Line().F(X[i], 11, 3).F(1.0f + R * Y[i], 11, 6).F(1.0f + R * fitted[i], 11, 6));
    else
      out.putPoint(Line().F(X[i], 11, 3).F(1.0 + RD * Y[i], 11, 6).F(1.0 + RD * fitted[i], 11, 6));
  }
  out.close();
}

void WREPSCEM(float merit) {
  TextOut out(EPSCEM_FILE);
  out.putFiniteLine(Line().F(merit, 10, 4));
  out.close();
}

}  // namespace orv
