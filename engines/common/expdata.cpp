#include "engines/common/expdata.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/curves.h"
#include "core/scalefit.h"
#include "engines/common/angles.h"
#include "engines/common/measured.h"
#include "engines/common/reader.h"

namespace orv {

namespace {

// The names and messages of a kind of curve: the name of its count, the
// echo of its last point (nullptr: none), and the console line of a count
// beyond the capacity, after which the curve is cut to the capacity or, with
// `tooManyEnds`, the run ends (and the line below the message, 13 blanks,
// ends in "STOP!!!").
struct CurveNames {
  const char* count;
  const char* lastLabel;
  const char* tooMany;
  bool tooManyEnds;
};

const CurveNames PROMPT{"JEXPX", "JEXPX,XEXPX(JEXPX),YEXPX(JEXPX)=  ", " JEXPX should not be larger 900 !!!", false};
const CurveNames DELAYED{"JEXPN", "JEXPN,XEXPN(JEXPN),YEXPD(JEXPN)=  ", " JEXPN should not be larger 900 !!!", false};
const CurveNames XRAY_CURVE{"JEXP", nullptr, " JEXP should not be larger 3500 !!!", true};

// The echo labels of one curve in the protocol of a program (nullptr: the
// line is not written); with `withMin` the largest intensity is echoed after
// the smallest.
struct CurveTexts {
  const char* open;
  const char* count;
  const char* max;
  bool withMin;
};

// The texts of a program for its prompt and its delayed curve.
struct ExperTexts {
  CurveTexts prompt, delayed;
};

const ExperTexts SIMPLEX_NUCLEAR{{" Open X-ray refl.exp.file    ", " JEXPX =   ", " YEXPMAXX =   ", false},
                                 {" Open Nucl.refl.exp.file    ", " JEXPN =   ", " YEXPMAXN =   ", false}};
const ExperTexts STEPWISE_NUCLEAR{{" Open X-refl.exp.file    ", " JEXPX=  ", " YEXPMINX,YEXPMAXX =   ", true},
                                  {" Open Nuclear-refl.exp.file    ", " JEXPN=  ", " YEXPDMINN,YEXPDMAXN =   ", true}};

const ProgramTexts<ExperTexts> EXPER_TEXTS[] = {{Program::PellamSx, SIMPLEX_NUCLEAR},
                                                {Program::Pellam, STEPWISE_NUCLEAR}};

// The X-ray programs echo the largest intensity only.
const CurveTexts XRAY_TEXTS{nullptr, nullptr, " YEXPMAX", false};

// The calculation grid a curve is compared with: its angles UTM(1..Nstep)
// and the lines of the option file that give it (UT0 to Nstep).
struct GridRef {
  const float* UTM;
  int Nstep;
  float step;
  int line1, line2;
};

// Where one curve goes: its arrays of `capacity` points (1-based through
// X(i) = X[i-1]), its count and maximum, its comparison limits with their
// names and lines in the option file, its window, and the fit mode of its
// scale and background with its name.
struct CurveSlot {
  float* X;
  float* Y;
  int capacity;
  int& n;
  float& ymax;
  float& A1;
  float& A2;
  int& J1;
  int& J2;
  const char* name1;
  const char* name2;
  int line1, line2;
  const char* fitName;
  float J;
  int fitLine;
};

// The measured points that lie beyond the calculated angles: the comparison
// interpolates the computed curve at every measured angle and extrapolates
// its end intervals beyond the grid, so that a curve file shows there what
// the grid never computed. A point less than one grid step beyond an end is
// what a slightly shifted angle scale gives (the shift search moves the
// points by such amounts); a point farther out gives one warning, which
// counts every point beyond the grid and the largest distance.
void warnBeyondGrid(const std::string& file, const float* X, int n, const GridRef& g, const std::string& optionFile) {
  const float lo = g.UTM[0], hi = g.UTM[g.Nstep - 1];
  const double slack = g.Nstep > 1 ? 1.001 * static_cast<double>(g.step) : 0.0;
  int beyond = 0;
  double farthest = 0;
  for (int i = 0; i < n; ++i) {
    const double d = std::max(static_cast<double>(lo) - X[i], static_cast<double>(X[i]) - hi);
    if (d <= 0) continue;
    ++beyond;
    farthest = std::max(farthest, d);
  }
  if (!(farthest > slack)) return;
  char far[32];
  std::snprintf(far, sizeof far, "%.4g", farthest);  // 9.88, not the 9.879999 of 19.98 - 10.1 in floats
  inputWarning(" warning: " + std::to_string(beyond) + " of the " + std::to_string(n) + " measured points of '" + file +
               (beyond == 1 ? "' lies" : "' lie") + " beyond the calculated angles " + fmtG(lo) + " to " + fmtG(hi) +
               " mrad (" + optionFile + ", lines " + std::to_string(g.line1) + " to " + std::to_string(g.line2) +
               "), up to " + far + " mrad: the computed curve is extrapolated there from its end intervals");
}

// Reads one curve into c, puts its points in rising angle order, divides it
// by its maximum, clamps the comparison limits to the measured angles and to
// the grid UTM(1..Nstep) and finds the comparison window, which must hold at
// least MIN_WINDOW_POINTS points (optionFile: where the limits are given).
void readCurve(const FileName& name, const CurveNames& nm, const CurveTexts& t, const GridRef& g,
               const std::string& optionFile, Protocol& prot, CurveSlot c) {
  const std::string file = name.trimmed();
  InputFile in(name);
  if (t.open) prot.ff(t.open, name.padded());

  int count = 0;
  in.read(nm.count, count);
  const int countLine = in.lineNumber();
  if (t.count) prot.ff(t.count, count);
  if (count < MIN_MEASURED_POINTS)
    checkMeasuredPoints(file, in.lineNumber(),
                        std::string("the measured curve (") + nm.count + " = " + std::to_string(count) + ")", count);
  const int declared = count;
  if (count > c.capacity) {
    // A run that goes on says which file and count it cut; one that ends
    // says it in its message.
    std::string says = nm.tooMany;
    if (!nm.tooManyEnds)
      says += " (file '" + shownName(file) + "', line " + std::to_string(countLine) + ": " + nm.count + " = " +
              std::to_string(count) + "; the first " + std::to_string(c.capacity) + " points are read)";
    std::printf("\n\n%s\n%13s%s\n\n\n", says.c_str(), "", nm.tooManyEnds ? "STOP!!!" : "");
    std::fflush(stdout);
    if (nm.tooManyEnds)
      in.fail(nm.count, std::string(nm.count) + " = " + std::to_string(count) + " points: a measured curve holds " +
                            std::to_string(MIN_MEASURED_POINTS) + " to " + std::to_string(c.capacity) + " points");
    count = c.capacity;
  }
  c.n = count;
  float* X = c.X - 1;  // X[i], Y[i]: point i
  float* Y = c.Y - 1;
  DataLines lines(in, 2);
  for (int i = 1; i <= count; ++i) {
    in.readPoint("a measured point (angle, intensity)", X[i], Y[i]);
    if (!(std::fabs(X[i]) < RIGHT_ANGLE_MRAD))
      in.fail("a measured point (angle, intensity)", "the angle " + fmtG(X[i]) + " mrad" + BELOW_RIGHT_ANGLE);
    lines.note(in);
  }
  lines.check(file);
  {
    // A count below the points the file holds reads the first ones only
    // (and of a count beyond the capacity, the first `capacity`): the points
    // after the counted ones are not read.
    int first = 0;
    const int more = in.dataLinesToEnd(2, first, declared - count + 1);
    const int beyond = count + more - declared;
    if (beyond > 0)
      inputWarning(" warning: file '" + file + "' holds " + std::to_string(count + more) + " points, but line " +
                   std::to_string(countLine) + " gives " + nm.count + " = " + std::to_string(declared) + ": " +
                   (beyond == 1 ? "the point on line " + std::to_string(first) + " is"
                                : "the " + std::to_string(beyond) + " points from line " + std::to_string(first) +
                                      " on are") +
                   " not read");
  }
  if (sortRising(c.X, c.Y, count)) prot.put(risingOrderLine(file, "angle"));
  warnBeyondGrid(file, c.X, count, g, optionFile);

  float ymin = 0;
  MINMAX(c.Y, count, ymin, c.ymax);
  if (t.withMin) prot.ff(t.max, ymin, c.ymax);
  else prot.ff(t.max, c.ymax);
  if (!(c.ymax > 0))
    in.fail("", "the largest intensity of the measured curve is " + fmtG(c.ymax) +
                    ": the curve is divided by it, so it must be positive");
  for (int i = 1; i <= count; ++i) Y[i] /= c.ymax;
  if (nm.lastLabel) prot.ff(nm.lastLabel, count, X[count], Y[count]);

  // The comparison window, inside the measured angles and the grid.
  const float lo = c.A1, hi = c.A2;
  if (c.A1 < X[1]) c.A1 = X[1];
  if (c.A2 > X[count]) c.A2 = X[count];
  if (c.A1 < g.UTM[0]) c.A1 = g.UTM[0];
  if (c.A2 > g.UTM[g.Nstep - 1]) c.A2 = g.UTM[g.Nstep - 1];
  c.J1 = 1;
  c.J2 = 0;
  for (int i = 1; i <= count; ++i) {
    if (X[i] <= c.A1) c.J1 = i;
    if (X[i] <= c.A2) c.J2 = i;
  }
  checkWindow({.optionFile = optionFile,
               .line1 = c.line1,
               .line2 = c.line2,
               .name1 = c.name1,
               .name2 = c.name2,
               .lo = lo,
               .hi = hi,
               .held = "points counted within the measured and the calculation angles",
               .curveFile = file,
               .first = X[1],
               .last = X[count]},
              c.J2 - c.J1 + 1);
  warnCountsLeftOut(file, c.Y, c.J1, c.J2, c.fitName, c.J);
  if (fitKind(c.J) == FitKind::Linear) checkWeightPower(file, c.Y, c.J1, c.J2, c.fitName, c.J, optionFile, c.fitLine);
}

}  // namespace

void RDEXPER(const FileName& reflName, RUNOPTS& o, const AGRID& grid, Protocol& prot, Program program,
             EXPDATA& ex) {
  const ExperTexts& t = textsOf(EXPER_TEXTS, program, "RDEXPER");
  const std::string optionFile = reflName.trimmed();
  const GridRef g{grid.UTM.data(), o.Nstep, o.Ustep, o.lines.UT0, o.lines.Nstep};
  if (o.NSPCEX != 0)
    readCurve(o.xrayFile, PROMPT, t.prompt, g, optionFile, prot,
              {ex.XEXPX.data(), ex.YEXPX.data(), MAXANG, ex.JEXPX, ex.YEXPMAXX, o.ACOMP1, o.ACOMP2, ex.JZ1, ex.JZ2,
               "ACOMP1", "ACOMP2", o.lines.ACOMP1, o.lines.ACOMP2, "JFITP", o.JFITP, o.lines.JFITP});
  if (o.NSPCEN != 0) {
    readCurve(o.nuclFile, DELAYED, t.delayed, g, optionFile, prot,
              {ex.XEXPN.data(), ex.YEXPD.data(), MAXANG, ex.JEXPN, ex.YEXPMAXN, o.ACOMP1D, o.ACOMP2D, ex.JZ1D,
               ex.JZ2D, "ACOMP1D", "ACOMP2D", o.lines.ACOMP1D, o.lines.ACOMP2D, "JFITD", o.JFITD, o.lines.JFITD});
    prot.ff("ACOMP1D,JZ1D=", o.ACOMP1D, ex.JZ1D);
    prot.ff("ACOMP2D,JZ2D=", o.ACOMP2D, ex.JZ2D);
  }
}

void RDEXPERX(const FileName& reflName, RUNOPTS& o, const XGRID& grid, Protocol& prot, XEXPDATA& ex) {
  readCurve(o.xrayFile, XRAY_CURVE, XRAY_TEXTS, {grid.UTM.data(), o.Nstep, o.Ustep, o.lines.UT0, o.lines.Nstep},
            reflName.trimmed(), prot,
            {ex.XEXP.data(), ex.YEXP.data(), MAXXRAY, ex.JEXP, ex.YEXPMAX, o.ACOMP1, o.ACOMP2, ex.JZ1, ex.JZ2,
             "ACOMP1", "ACOMP2", o.lines.ACOMP1, o.lines.ACOMP2, "JFITP", o.JFITP, o.lines.JFITP});
}

void gridWindow(RUNOPTS& o, const XGRID& grid, XEXPDATA& ex) {
  if (o.ACOMP1 < grid.UTM(1)) o.ACOMP1 = grid.UTM(1);
  if (o.ACOMP2 > grid.UTM(o.Nstep)) o.ACOMP2 = grid.UTM(o.Nstep);
  ex.JZ1 = 1;
}

void echoWindow(const RUNOPTS& o, const XEXPDATA& ex, Protocol& prot) {
  prot.ff("ACOMP1,JZ1=", o.ACOMP1, ex.JZ1);
  prot.ff("ACOMP2,JZ2=", o.ACOMP2, ex.JZ2);
}

}  // namespace orv
