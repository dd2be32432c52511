#include "engines/common/measured.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/textout.h"
#include "engines/common/reader.h"

namespace orv {

bool sortRising(float* X, float* Y, int n) {
  if (n < 2 || std::is_sorted(X, X + n)) return false;
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [X](int a, int b) { return X[a] < X[b]; });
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

void checkWindow(const WindowCheck& w, int points) {
  if (points >= MIN_WINDOW_POINTS) return;
  std::string m = "the comparison window " + std::string(w.name1) + " = " + fmtG(w.lo) + " to " + w.name2 + " = " +
                  fmtG(w.hi) + " " + w.unit + " (line " + std::to_string(w.line1) + " for " + w.name1 + ", line " +
                  std::to_string(w.line2) + " for " + w.name2;
  if (*w.held) m += std::string("; ") + w.held;
  m += ") holds " + std::to_string(points < 0 ? 0 : points) + " " + w.counted + " of '" + w.curveFile +
       "' (measured from " + fmtG(w.first) + " to " + fmtG(w.last) + " " + w.unit + "): at least " +
       std::to_string(MIN_WINDOW_POINTS) + " are needed";
  InputFile::failAt(w.optionFile, w.line1, std::string(w.name1) + ", " + w.name2, m);
}

}  // namespace orv
