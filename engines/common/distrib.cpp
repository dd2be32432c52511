/*
 * Turns the distribution options of a run into weights P(1..2*JAV1+1) and a half-range SWD,
 * writing a protocol echo along the way. The options are checked before anything is stored, so a
 * refused run leaves the result record untouched. After that, one of three branches fills the
 * record: a table read from a file, no distribution, or a computed curve normalised to sum 1. The
 * program selects echo texts only and has no influence on the numbers.
 */
#include "engines/common/distrib.h"

#include <cmath>
#include <string>

#include "core/errors.h"
#include "engines/common/reader.h"

namespace orv {

namespace {

// The echo of a program: the title line and the label of the closing line,
// which shows IDIST before SWD with `withIDIST`.
struct DistTexts {
  const char* title;
  const char* closing;
  bool withIDIST;
};

const DistTexts SIMPLEX_NUCLEAR{" Field distribution function", " SWD=", false};
// "distrinution" is the spelling of these programs' protocols; kept on purpose.
const DistTexts STEPWISE_NUCLEAR{" Field distrinution function", " SWD=", false};
const DistTexts SPECTRA{" Field distrinution function", " IDIST,SWD=", true};

const ProgramTexts<DistTexts> DIST_TEXTS[] = {{Program::PellamSx, SIMPLEX_NUCLEAR},
                                              {Program::Pellam, STEPWISE_NUCLEAR},
                                              {Program::GostrinSx, SPECTRA},
                                              {Program::Gostrin, SPECTRA},
                                              {Program::VarnelSx, STEPWISE_NUCLEAR},
                                              {Program::Varnel, STEPWISE_NUCLEAR}};

[[noreturn]] void refuse(const FileName& file, int line, const char* what, const std::string& message) {
  InputFile::failAt(file.trimmed(), line, what, message);
}

}  // namespace

void MKDISTR(const CALCPARAMS& c, const FileName& FILINP, Protocol& pr, Program program, DISTRIB& d) {
  const DistTexts& t = textsOf(DIST_TEXTS, program, "MKDISTR");
  pr.ff(t.title);
  // This upper bound must hold before P is indexed, since the loops below run to 2*JAV1+1.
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
  // Clears weights left beyond point n by an earlier call, and is all that IDIST = 0 gets.
  d.P.fill(0.0f);
  // The count is odd, so point JAV1+1 is the centre, at position 0 in the computed curves.
  const int n = 2 * c.JAV1 + 1;

  if (c.IDIST == 3) {
    InputFile in(DISTR_FILE);
    in.noteAtEnd("JAV1 = " + std::to_string(c.JAV1) + " of '" + FILINP.trimmed() + "', line " +
                 std::to_string(c.lines.JAV1) + " asks for 2*JAV1+1 = " + std::to_string(n) + " points");
    float x = 0;
    for (int i = 1; i <= n; ++i) {
      in.read("a point of the field distribution (position, weight)", x, d.P(i));
      // The weights are used as they stand, unnormalised: a negative one
      // subtracts lines from the spectra, which then leave the range of any
      // intensity.
      if (d.P(i) < 0)
        in.fail("", "the weight " + fmtG(d.P(i)) + " of point " + std::to_string(i) + " (position " + fmtG(x) +
                        ") is negative: the weights of a field distribution must not be negative");
      pr.ff("", x, d.P(i));
    }
    // x still holds the last position read. The other positions are echoed but not stored, so the
    // order of the table decides SWD.
    d.SWD = x;
  } else if (c.IDIST == 0) {
    d.SWD = static_cast<float>(c.JAV1) * c.SD;
  } else {
    // The centre point adds exactly 1, so the sum cannot be zero.
    float sum = 0;
    for (int i = 1; i <= n; ++i) {
      // SD is only the step; the curve widths are fixed. With JAV1 = 2 and SD = 0.5, x runs -1,
      // -0.5, 0, 0.5, 1, and the Lorentzian gives 0.5, 0.8, 1, 0.8, 0.5, sum 3.6, so the centre
      // weight becomes 0.278 and SWD 1.
      const float x = static_cast<float>(i - c.JAV1 - 1) * c.SD;
      d.P(i) = c.IDIST == 1 ? std::exp(-x * x * 0.5f) : 1.0f / (x * x + 1.0f);
      sum += d.P(i);
    }
    // A second pass, because the full sum is needed before a weight can be divided and echoed.
    for (int i = 1; i <= n; ++i) {
      d.P(i) /= sum;
      pr.ff("", static_cast<float>(i - c.JAV1 - 1) * c.SD, d.P(i));
    }
    d.SWD = static_cast<float>(c.JAV1) * c.SD;
  }

  if (t.withIDIST) pr.ff(t.closing, d.IDIST, d.SWD);
  else pr.ff(t.closing, d.SWD);
}

}  // namespace orv
