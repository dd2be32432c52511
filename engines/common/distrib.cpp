#include "engines/common/distrib.h"

#include <cmath>
#include <string>

#include "core/errors.h"
#include "engines/common/reader.h"

namespace orv {

namespace {

[[noreturn]] void refuse(const FileName& file, int line, const char* what, const std::string& message) {
  InputFile::failAt(file.trimmed(), line, what, message);
}

}  // namespace

void MKDISTR(const CALCPARAMS& c, const FileName& FILINP, Protocol& pr, DistLabels labels, DISTRIB& d) {
  pr.ff(labels == DistLabels::Simplex ? " Field distribution function" : " Field distrinution function");
  if (c.JAV1 > MAXJAV1) {
    pr.ff("Number of distribution points is over!");
    refuse(FILINP, c.lines.JAV1, "JAV1", "JAV1 = " + std::to_string(c.JAV1) + " is above the limit of " + std::to_string(MAXJAV1) +
                       " (the distribution holds at most " + std::to_string(2 * MAXJAV1 + 1) + " points)");
  }
  if (c.JAV1 < 0) refuse(FILINP, c.lines.JAV1, "JAV1", "JAV1 = " + std::to_string(c.JAV1) + " is negative; it must lie between 0 and " +
                                     std::to_string(MAXJAV1));
  if (c.IDIST < 0 || c.IDIST > 3)
    refuse(FILINP, c.lines.IDIST, "IDIST", "IDIST = " + std::to_string(c.IDIST) +
                       " is not a distribution kind (0 none, 1 Gaussian, 2 Lorentzian, 3 table of DISTR.inf)");
  if (c.IDIST != 0 && c.JAV1 == 0)
    refuse(FILINP, c.lines.JAV1, "JAV1", "JAV1 = 0 with IDIST = " + std::to_string(c.IDIST) +
                       ": a field distribution needs JAV1 >= 1 (use IDIST = 0 for a single field)");

  d.JAV1 = c.JAV1;
  d.IDIST = c.IDIST;
  d.P.fill(0.0f);
  const int n = 2 * c.JAV1 + 1;

  if (c.IDIST == 3) {
    InputFile in(DISTR_FILE);
    float x = 0;
    for (int i = 1; i <= n; ++i) {
      in.read("a point of the field distribution (position, weight)", x, d.P(i));
      pr.ff("", x, d.P(i));
    }
    d.SWD = x;
  } else if (c.IDIST == 0) {
    d.SWD = static_cast<float>(c.JAV1) * c.SD;
  } else {
    float sum = 0;
    for (int i = 1; i <= n; ++i) {
      const float x = static_cast<float>(i - c.JAV1 - 1) * c.SD;
      d.P(i) = c.IDIST == 1 ? std::exp(-x * x * 0.5f) : 1.0f / (x * x + 1.0f);
      sum += d.P(i);
    }
    for (int i = 1; i <= n; ++i) {
      d.P(i) /= sum;
      pr.ff("", static_cast<float>(i - c.JAV1 - 1) * c.SD, d.P(i));
    }
    d.SWD = static_cast<float>(c.JAV1) * c.SD;
  }

  if (labels == DistLabels::Spectra) pr.ff(" IDIST,SWD=", d.IDIST, d.SWD);
  else pr.ff(" SWD=", d.SWD);
}

}  // namespace orv
