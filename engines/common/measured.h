// What every reader of a measured curve or spectrum checks the same way,
// whatever its file layout: the order of its points, their number, and the
// comparison window of the merit.
//
//  - The comparison and the interpolation walk the abscissa (glancing angle
//    or velocity) upwards; a file may run the other way. sortRising puts the
//    points in rising order once, at read time; the reader writes one
//    protocol line when it did (risingOrderLine).
//  - A curve of one point cannot be interpolated or averaged over the beam
//    divergence: at least MIN_MEASURED_POINTS are needed.
//  - A comparison window fits a scale and a background to its points: with
//    none or one the fit divides by zero, and two are fitted exactly by any
//    trial, so that a fit cannot tell one model from another. A window of
//    fewer than MIN_WINDOW_POINTS points is refused at read time, whatever
//    made it so (limits the wrong way round, off the data, an end at -1); a
//    window far wider than the data is warned of (data in other units).
//  - A weighted fit of scale and background (weights 1/count^J) and the
//    logarithmic one leave out the points whose count is 0 or less; the
//    reader of the file says how many of its window's points that are.
#pragma once

#include <string>
#include <string_view>

namespace orv {

inline constexpr int MIN_MEASURED_POINTS = 2;
inline constexpr int MIN_WINDOW_POINTS = 3;

// Sorts the points (X[i], Y[i]), i = 0..n-1, by rising X; points of equal X
// keep their file order. True when the order was changed.
bool sortRising(float* X, float* Y, int n);

// The protocol line of a file whose points were sorted: `abscissa` names
// what they were sorted by ("angle", "velocity").
std::string risingOrderLine(const std::string& file, const char* abscissa);

// Ends the run with an InputError naming `file` and `line` (where the count
// was read, or the last line of the points) unless n is at least
// MIN_MEASURED_POINTS; `what` names the curve ("the measured curve").
void checkMeasuredPoints(const std::string& file, int line, std::string_view what, int n);

// The comparison window of one measured curve: the option file and the lines
// of its two limits, their names and values, and the measured curve it is
// applied to with its first and last abscissa.
struct WindowCheck {
  std::string optionFile;
  int line1 = 0, line2 = 0;
  const char* name1 = "";
  const char* name2 = "";
  float lo = 0, hi = 0;
  const char* unit = "mrad";
  const char* held = "";     // how the limits were held before the points were counted ("": not at all)
  std::string curveFile;     // the measured curve
  float first = 0, last = 0;  // its abscissa range
  const char* counted = "measured points";  // what the window counts
};

// Ends the run with an InputError naming the option file, the lines and the
// limits, the curve and its range, unless `points` is at least
// MIN_WINDOW_POINTS. A window that passes, but whose parts beyond the
// measured range (below its first and above its last abscissa, together)
// are more than half its width (lo, hi as given, before any clamping), gets
// a warning with the same names and values (inputWarning: the console and
// the protocol): the data cover less than half of it.
void checkWindow(const WindowCheck& w, int points);

// The points of a comparison window that the fit of scale and background by
// the fit mode J (named `mode` in its option file: "JFITD") leaves out: with
// a weighted fit (LINFIT, weights 1/count^J) or the logarithmic one (J = 0),
// those of Y(JZ1..JZ2) (Y[i-1] for point i, the counts divided by their
// maximum) whose count is 0 or less; the simplex fits (J >= 10) use every
// point. When there are such points, one warning (inputWarning) names the
// measured file, their number and the fit mode.
void warnCountsLeftOut(const std::string& file, const float* Y, int JZ1, int JZ2, const char* mode, float J);

// The weight power P of the weighted fit of scale and background (LINFIT;
// named `mode`, read from `optionFile`, line `line`) on the normalised counts
// Y(JZ1..JZ2) of the measured `file`: where the weights 1/count^P or the sums
// of the fit go beyond the range of the numbers (pointBeyondWeightRange), no
// merit of the run could be finite, and the run ends with an InputError naming
// the option file, the line and the value, the measured file and its smallest
// count used. A fit mode that selects among the fits is a weight power only
// when fitKind gives FitKind::Linear.
void checkWeightPower(const std::string& file, const float* Y, int JZ1, int JZ2, const char* mode, float P,
                      const std::string& optionFile, int line);

}  // namespace orv
