/*
 * Puts measured points into rising order and tests whether enough of them, with usable counts, are
 * there for the later fit. The functions keep no state between calls and work on the caller's
 * arrays and numbers. What cannot be used ends the run through InputFile::failAt; what is only
 * doubtful goes to inputWarning and the run continues. The window tests take first as the lowest
 * abscissa and last as the highest, so the points have to be sorted before these are filled in.
 */
#include "engines/common/measured.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/scalefit.h"
#include "core/textout.h"
#include "engines/common/reader.h"

namespace orv {

bool sortRising(float* X, float* Y, int n) {
  // Equal neighbours count as sorted, so a curve with repeated abscissae but no descent is left
  // untouched and gives false.
  if (n < 2 || std::is_sorted(X, X + n)) return false;
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  // Indices are sorted instead of values, so that one permutation serves both arrays: X = 3, 1, 2
  // gives order 1, 2, 0.
  std::stable_sort(order.begin(), order.end(), [X](int a, int b) { return X[a] < X[b]; });
  // The copies are needed because the loop writes X and Y in place and would otherwise read values
  // it has already replaced.
  const std::vector<float> x(X, X + n), y(Y, Y + n);
  for (int i = 0; i < n; ++i) {
    X[i] = x[static_cast<size_t>(order[static_cast<size_t>(i)])];
    Y[i] = y[static_cast<size_t>(order[static_cast<size_t>(i)])];
  }
  return true;
}

std::string risingOrderLine(const std::string& file, const char* abscissa) {
  return " " + file + ": the points do not rise in " + abscissa + "; sorted by rising " + abscissa;
}

void checkMeasuredPoints(const std::string& file, int line, std::string_view what, int n) {
  if (n >= MIN_MEASURED_POINTS) return;
  InputFile::failAt(file, line, "",
                    std::string(what) + " holds " + std::to_string(n) + (n == 1 ? " point" : " points") +
                        ": a measured curve or spectrum needs at least " + std::to_string(MIN_MEASURED_POINTS) +
                        " points (it is interpolated between its points)");
}

namespace {

// "the comparison window ACOMP1 = 1 to ACOMP2 = 8 mrad"
std::string windowText(const WindowCheck& w) {
  return "the comparison window " + std::string(w.name1) + " = " + fmtG(w.lo) + " to " + w.name2 + " = " +
         fmtG(w.hi) + " " + w.unit;
}

// "'nucl.dat' (measured from 1 to 6 mrad)"
std::string rangeText(const WindowCheck& w) {
  return "'" + w.curveFile + "' (measured from " + fmtG(w.first) + " to " + fmtG(w.last) + " " + w.unit + ")";
}

}  // namespace

void checkWindow(const WindowCheck& w, int points) {
  if (points >= MIN_WINDOW_POINTS) {
    // A window that reaches far beyond the measured data, on one side or on
    // both, is cut to them in silence: most likely the file's abscissae are
    // in other units than the window's (angles in degrees), or the limits
    // are not what was meant (-90 to 90 mm/s on a spectrum of +-10).
    const double width = static_cast<double>(w.hi) - w.lo;
    // Each overhang is held at 0, so data reaching past one limit cannot offset a gap at the
    // other. For -90 to 90 on data from -10 to 10 the overhangs are 80 + 80 = 160, above half the
    // width of 180, and the warning is given.
    const double below = std::max(0.0, static_cast<double>(w.first) - w.lo);
    const double above = std::max(0.0, w.hi - static_cast<double>(w.last));
    if (width > 0 && below + above > width / 2)
      inputWarning(" warning: " + windowText(w) + " (" + w.optionFile + ", lines " + std::to_string(w.line1) +
                   " and " + std::to_string(w.line2) + ") reaches beyond the data of " + rangeText(w) +
                   " by more than half its width: are the file's values in " + w.unit + "?");
    return;
  }
  std::string m = windowText(w) + " (line " + std::to_string(w.line1) + " for " + w.name1 + ", line " +
                  std::to_string(w.line2) + " for " + w.name2;
  // held is dereferenced here, so it must point to a string, if only an empty one, and never be
  // null.
  if (*w.held) m += std::string("; ") + w.held;
  // A negative count is shown as 0.
  m += ") holds " + std::to_string(points < 0 ? 0 : points) + " " + w.counted + " of " + rangeText(w) +
       ": at least " + std::to_string(MIN_WINDOW_POINTS) + " are needed";
  InputFile::failAt(w.optionFile, w.line1, std::string(w.name1) + ", " + w.name2, m);
}

void warnCountsLeftOut(const std::string& file, const float* Y, int JZ1, int JZ2, const char* mode, float J) {
  const FitKind kind = fitKind(J);
  if (kind == FitKind::Simplex) return;
  int left = 0;
  // Points are numbered from 1, so the lower clamp keeps Y[i - 1] inside the array. The negated
  // test also counts a NaN as left out, which Y <= 0 would miss.
  for (int i = std::max(JZ1, 1); i <= JZ2; ++i)
    if (!(Y[i - 1] > 0.0f)) ++left;
  if (left == 0) return;
  // The simplex kind has already returned, so whatever is not linear here is the logarithmic fit.
  const std::string fit = kind == FitKind::Linear
                              ? "the weighted fit of scale and background (" + std::string(mode) + " = " + fmtG(J) +
                                    ": weights 1/count^" + fmtG(J) + ")"
                              : "the logarithmic fit of the scale (" + std::string(mode) + " = 0)";
  inputWarning(" warning: " + std::to_string(left) + " of the " + std::to_string(JZ2 - JZ1 + 1) +
               " measured points in the comparison window of '" + file + (left == 1 ? "' has" : "' have") +
               " a count of 0 or less: " + fit + (left == 1 ? " leaves it out" : " leaves them out"));
}

void checkWeightPower(const std::string& file, const float* Y, int JZ1, int JZ2, const char* mode, float P,
                      const std::string& optionFile, int line) {
  // The result is a point number counted from 1, with 0 meaning that the weights hold; the message
  // therefore reads the count at Y[at - 1].
  const int at = pointBeyondWeightRange(Y, std::max(JZ1, 1), JZ2, P);
  if (at == 0) return;
  const std::string power = fmtG(P);
  InputFile::failAt(optionFile, line, mode,
                    std::string(mode) + " = " + power + ": the weights 1/count^" + power +
                        " of the fit of scale and background on '" + file +
                        "', whose smallest normalised count used in the comparison window is " + fmtG(Y[at - 1]) +
                        ", go beyond the range of the numbers or leave a single point that counts: no merit could "
                        "be finite; a weight power nearer 0 is needed");
}

}  // namespace orv
