/*
 * Loads the measured spectra and builds the two velocity grids of the computed ones. RDEXPLIST has
 * to come before RDSPECTRA, which loops over the count and file names left in SPEXPDATA. Each
 * spectrum is read, sorted, windowed and normalised in place in its own column, and each step
 * relies on the one before. Both grids start at -EMAXR, and makeReflGrid depends on the range
 * checks made in makeConvGrid.
 */
#include "engines/spectra/spectra_inputs.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/curves.h"
#include "core/errors.h"
#include "core/scalefit.h"
#include "engines/common/measured.h"
#include "engines/common/run_frame.h"

namespace orv {

namespace {

std::string num(float v) { return fmtG(v); }

}  // namespace

void RDEXPLIST(Protocol& pr, SPEXPDATA& exp) {
  InputFile in(EXPLIST_FILE);
  in.read("NEXP (the number of measured spectrum files)", exp.NEXP);
  exp.lineNEXP = in.lineNumber();
  pr.ff(" number of experimental files", exp.NEXP);
  if (exp.NEXP < 0 || exp.NEXP > MAXNSPC)
    in.fail("NEXP", "NEXP = " + std::to_string(exp.NEXP) + " measured spectrum files: at most " +
                        std::to_string(MAXNSPC) + " can be compared (0 = none)");
  for (int J = 1; J <= exp.NEXP; ++J) {
    exp.names(J) = in.fixedName("the name of a measured spectrum file");
    pr.put(" " + exp.names(J).padded());
  }
}

void WROLDANG(const SPANGLES& ang) {
  // The angles are written times 1000, so UT = 0.0038 appears as 3.8000.
  TextOut out(OLDANG_FILE);
  for (int J = 1; J <= ang.NSPC; ++J) out.put(Line().F(ang.UT(J) * 1000.0, 10, 4));
}

void makeConvGrid(const CALCPARAMS& calc, const FileName& FILINP, Protocol& pr, SPECTRA& spc) {
  if (!(calc.EMAXR > 0))
    InputFile::failAt(FILINP.trimmed(), calc.lines.EMAXR, "EMAXR",
                      "EMAXR = " + num(calc.EMAXR) + ": the half-range of the velocity scale must be positive");
  if (calc.IMMR < 2 || calc.IMMR > MAXSPC)
    InputFile::failAt(FILINP.trimmed(), calc.lines.IMMR, "IMMR",
                      "IMMR = " + std::to_string(calc.IMMR) + " points of the velocity grid: it must lie between 2 and " +
                          std::to_string(MAXSPC));
  // 1023 steps: the grid holds both ends, -EMAXR and +EMAXR.
  spc.DS = static_cast<double>(calc.EMAXR) * 2.0 / 1023.0;
  pr.ff(" DS=", spc.DS);
  // With EMAXR = 10.23 the step is 0.02, and points 512 and 513 fall at -0.01 and +0.01: zero
  // velocity lies between two points.
  for (int k = 1; k <= NCONV; ++k) spc.XCONV(k) = static_cast<float>((k - 1) * spc.DS - calc.EMAXR);
}

void makeReflGrid(const CALCPARAMS& calc, Protocol& pr, SPECTRA& spc) {
  spc.IMM = calc.IMMR;
  // IMMR = 1 would divide by zero here; makeConvGrid rejects it. EMAXR = 10 with 201 points gives
  // a step of 0.1.
  const float step = static_cast<float>(2.0 * calc.EMAXR / (spc.IMM - 1));
  for (int i = 1; i <= spc.IMM; ++i) spc.XXM(i) = static_cast<float>(i - 1) * step - calc.EMAXR;
  pr.ff("IMM,XXM(1),XXM(IMM)=", spc.IMM, spc.XXM(1), spc.XXM(spc.IMM));
}

// Gives 1-based indices of the last points strictly below each limit, so x must be rising. For x =
// -2, -1, 0, 1, 2 and limits -1 and 1 the window is 1..3: it starts one point before the lower
// limit and leaves out a point equal to the upper one.
void findWindow(const float* x, int n, float XEXP1, float XEXP2, int& JZ1, int& JZ2) {
  JZ1 = 0;
  JZ2 = 0;
  for (int i = 1; i <= n; ++i) {
    if (x[i - 1] < XEXP1) JZ1 = i;
    if (x[i - 1] < XEXP2) JZ2 = i;
  }
  // If no point lies below XEXP2, JZ2 stays 0 while JZ1 becomes 1, and the caller's count JZ2 -
  // JZ1 + 1 is 0.
  if (JZ1 < 1) JZ1 = 1;
}

void RDSPECTRA(const CALCPARAMS& calc, const FileName& FILINP, Protocol& pr, SPEXPDATA& exp) {
  exp.JEXP = 0;
  for (int J = 1; J <= exp.NEXP; ++J) {
    const std::string name = exp.names(J).trimmed();
    InputFile in(exp.names(J));
    pr.ff(" Open exp.file", exp.names(J).padded());

    float* X = exp.XEXPJ.column(J);
    float* Y = exp.YEXPJ.column(J);
    int n = 0;
    float x = 0, y = 0;
    DataLines lines(in, 2);
    const char* point = "a point of the measured spectrum (velocity, count)";
    while (in.readPointUnlessEnd(point, x, y)) {
      // Tested after a further point has been read, so a file with exactly MAXSPC points gives no
      // message.
      if (n == MAXSPC) {
        // The points beyond the capacity are not compared.
        std::printf("\n\n JEXP should not be larger %d !!!\n%13s\n\n\n", MAXSPC, "");
        std::fflush(stdout);
        break;
      }
      lines.note(in);
      X[n] = x;
      Y[n] = y;
      ++n;
    }
    if (n == 0) in.fail("", "the measured spectrum holds no point (velocity and count)");
    lines.check(name);
    checkMeasuredPoints(name, in.lineNumber(), "the measured spectrum", n);
    pr.ff("JSPC=", J);
    pr.ff("JEXP,XEXPJ(JEXP,JSPC),YEXP(JEXP)=", n, X[n - 1], Y[n - 1]);

    // The comparison and the interpolation walk the velocities upwards; the
    // file may run the other way.
    if (sortRising(X, Y, n)) pr.put(risingOrderLine(name, "velocity"));
    // Clears the tail of the column, so that nothing but zeros follows the n points.
    for (int i = n; i < MAXSPC; ++i) X[i] = Y[i] = 0.0f;
    exp.NPT(J) = n;
    // Overwritten by each spectrum, so after the loop it holds the length of the last one; NPT
    // keeps them all.
    exp.JEXP = n;

    findWindow(exp.XEXPJ.column(J), n, calc.XEXP1, calc.XEXP2, exp.JZ1(J), exp.JZ2(J));
    pr.put(Line().A(" JZ1,JZ2 - points for comparison exp. with theor.").I(exp.JZ1(J), 5).I(exp.JZ2(J), 5));
    checkWindow({.optionFile = FILINP.trimmed(),
                 .line1 = calc.lines.XEXP1,
                 .line2 = calc.lines.XEXP2,
                 .name1 = "XEXP1",
                 .name2 = "XEXP2",
                 .lo = calc.XEXP1,
                 .hi = calc.XEXP2,
                 .unit = "mm/s",
                 .curveFile = name,
                 .first = X[0],
                 .last = X[n - 1]},
                exp.JZ2(J) - exp.JZ1(J) + 1);

    float ymin = 0, ymax = 0;
    // The maximum is taken over the whole spectrum, not just the comparison window, so the largest
    // value inside the window can be below 1.
    MINMAX(exp.YEXPJ.column(J), n, ymin, ymax);
    if (!(ymax > 0)) in.fail("", "the largest count of the measured spectrum is " + num(ymax) + ": it cannot be normalised");
    // Stored before the division, because the original count scale is lost from YEXPJ afterwards.
    exp.YMAX(J) = ymax;
    for (int i = 1; i <= n; ++i) exp.YEXPJ(i, J) /= ymax;
    warnCountsLeftOut(name, exp.YEXPJ.column(J), exp.JZ1(J), exp.JZ2(J), "JFIT", calc.JFIT);
    if (fitKind(calc.JFIT) == FitKind::Linear)
      checkWeightPower(name, exp.YEXPJ.column(J), exp.JZ1(J), exp.JZ2(J), "JFIT", calc.JFIT, FILINP.trimmed(),
                       calc.lines.JFIT);
  }
}

}  // namespace orv
