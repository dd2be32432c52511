// The display commands on what the engines wrote in their own tests
// (tests/data/spectra_golden, pellamsx_golden, xray_golden, cems_golden):
// counts, columns, scaling and merits, measured curves, missing files and
// S-Gr. The expected values are taken from the files themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frontend/core/cformat.h"
#include "frontend/runs/display.h"
#include "frontend/runs/runs_fixture.h"

namespace {

namespace fs = std::filesystem;
using orv::fe::COrvaneView;
using orvtest::FrontEnd;
using Messages = std::vector<std::string>;
using Table = orvtest::Table;

// The copies go into the front-end's own folder, so a test may damage or replace them without
// touching the golden files. copy_file is called without an error code and therefore throws when a
// source is missing, which fails the test here instead of later through a message about a missing
// file.
void put(const FrontEnd& fe, const fs::path& from, const std::vector<std::string>& names) {
  for (const std::string& n : names) fs::copy_file(from / n, fe / n, fs::copy_options::overwrite_existing);
}

// A complete set for a run of two spectra. EL_mod.RES and MODELN.RES come with it, so a test that
// calls this can also read the profiles or use S-Gr without further files.
void putSpectra(const FrontEnd& fe) {
  put(fe, orvtest::spectraGolden(),
      {"BUFFsp1.RES", "BUFFsp2.RES", "BUFFEN1.RES", "BUFFEN2.RES", "E_spcN.res", "ANGLE.RES", "RESULT.res",
       "EL_mod.RES", "MODELN.RES"});
}

// The file without its final line end.
void dropFinalLineEnd(const fs::path& p) {
  std::string t = orvtest::readFile(p);
  // A fatal assertion leaves this helper but not the test that called it. A file that does not end
  // in a line end is then left as it was, and the test goes on with the failure recorded.
  ASSERT_EQ(t.back(), '\n');
  t.pop_back();
  orvtest::writeFile(p, t);
}

// n must be at least 1: for an empty range max_element returns its end, which may not be
// dereferenced. Callers that may have no points check the count first.
float largest(const float* begin, int n) { return *std::max_element(begin, begin + n); }

// The view's spectra arrays are indexed by point first and spectrum second, so one spectrum is not
// contiguous and cannot be handed to min_element or max_element directly. This gathers the first n
// points of spectrum k, counted from 0.
template <class T>
std::vector<float> column(const T& table, int n, size_t k) {
  std::vector<float> c;
  for (int i = 0; i < n; ++i) c.push_back(table[static_cast<size_t>(i)][k]);
  return c;
}

// The values are narrowed to float as the view stores them. Without this an exact comparison with
// the view's arrays would fail on the digits that a float cannot hold.
std::vector<float> fileColumn(const Table& t, size_t k) {
  std::vector<float> c;
  for (const auto& row : t) c.push_back(static_cast<float>(row[k]));
  return c;
}

// Gr-SPC at a first run: the curves named with a 0 and those of the latest run must come out
// alike, with the point counts taken from the files. The second pass repeats it with the last line
// unterminated, where a reader counting line ends would find 255 points instead of 256.
TEST(GrSpc, TheGoldenSpectraWithTheirOwnCountsAlsoWithoutAFinalLineEnd) {
  for (bool lineEnd : {true, false}) {
    SCOPED_TRACE(lineEnd ? "with the final line end" : "without it");
    FrontEnd fe;
    COrvaneView& v = *fe.view;
    putSpectra(fe);
    if (!lineEnd) {
      for (const char* f : {"BUFFsp1.RES", "BUFFsp2.RES", "BUFFEN1.RES", "BUFFEN2.RES", "E_spcN.res"})
        dropFinalLineEnd(fe / f);
    }
    // Two spectra are both measured and computed, so the middle column of the BUFFsp files counts
    // as a measurement and sets the scale. With no measured spectra the computed column would set
    // it.
    v.m_dlgLoadExp.m_nExpSpectra = 2;
    v.m_dlgModel.m_nRefSpectra = 2;
    v.g_nSpcRuns = 1;
    orv::fe::OnGrSpc(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{});
    EXPECT_EQ(v.m_nGraph, 1);
    EXPECT_EQ(v.g_nShown, 2);
    // The two spectra have different lengths, so a count carried over from one to the other would
    // show.
    const int counts[2] = {256, 205};
    for (size_t k = 0; k < 2; ++k) {
      SCOPED_TRACE(k + 1);
      const int n = counts[k];
      EXPECT_EQ(v.m_nSpcTh0[k], n);
      EXPECT_EQ(v.m_nSpcTh[k], n);
      EXPECT_EQ(v.m_nSpcExp[k], n);
      // Both columns are normalised with the measured column's extremes.
      const Table file = orvtest::numbers(fe / ("BUFFsp" + std::to_string(k + 1) + ".RES"));
      // Fatal, because the loops below index the file's columns with n.
      ASSERT_EQ(file.size(), static_cast<size_t>(n));
      const std::vector<float> x = fileColumn(file, 0), e = fileColumn(file, 1), t = fileColumn(file, 2);
      const float lo = *std::min_element(e.begin(), e.end()), hi = *std::max_element(e.begin(), e.end());
      const std::vector<float> exp = column(v.m_SpcExpY, n, k), th0 = column(v.m_SpcTh0Y, n, k);
      // The exact comparison holds in floats: the lowest point gives (lo - lo) / (hi - lo) = 0,
      // and the highest divides a number by itself.
      EXPECT_EQ(*std::min_element(exp.begin(), exp.end()), 0.0f);
      EXPECT_EQ(*std::max_element(exp.begin(), exp.end()), 1.0f);
      for (int i = 0; i < n; ++i) {
        const size_t u = static_cast<size_t>(i);
        EXPECT_EQ(v.m_SpcExpX[u][k], x[u]);
        EXPECT_EQ(v.m_SpcThX[u][k], x[u]);
        // The computed curve takes the measured extremes, not its own, so that the two stay
        // comparable on one axis; it may pass below 0 or above 1. The order of the float
        // operations may differ from the reader's, hence the tolerance.
        EXPECT_FLOAT_EQ(th0[u], (t[u] - lo) / (hi - lo));
        EXPECT_EQ(v.m_SpcThY[u][k], th0[u]);
      }
    }
    // At the first run the merit goes to both the initial and the latest value.
    EXPECT_EQ(v.eps0, 0.00253172f);
    EXPECT_EQ(v.epsn, 0.00253172f);
    // The angles come from ANGLE.RES and are written back into the model dialog's fields.
    EXPECT_EQ(v.m_dlgModel.m_fAngle1, 3.0f);
    EXPECT_EQ(v.m_dlgModel.m_fAngle2, 4.0f);
    EXPECT_EQ(v.g_nEner, 256);
    EXPECT_EQ(v.g_nAbs, 256);
  }
}

TEST(GrSpc, ResultResIsReadByItsLines) {
  // Three spectra shown, two compared: the total is still the line of one
  // number.
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  putSpectra(fe);
  // The third spectrum is a copy of the second, which is why 205 points are expected at index 2
  // below. RESULT.res stays as it was, with its two compared spectra.
  fs::copy_file(fe / "BUFFsp2.RES", fe / "BUFFsp3.RES");
  fs::copy_file(fe / "BUFFEN2.RES", fe / "BUFFEN3.RES");
  orvtest::writeFile(fe / "ANGLE.RES", "    3.0000\n    4.0000\n    4.0000\n");  // the three spectra's angles
  v.m_dlgLoadExp.m_nExpSpectra = 3;
  v.m_dlgModel.m_nRefSpectra = 3;
  v.g_nSpcRuns = 1;
  orv::fe::OnGrSpc(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(v.g_nShown, 3);
  EXPECT_EQ(v.eps0, 0.00253172f);
  EXPECT_EQ(v.m_nSpcTh0[2], 205);

  // The empty file of a run that compared no spectrum: present, nothing to
  // say, and no merit (not the earlier run's).
  orvtest::writeFile(fe / "RESULT.res", "");
  // As the second run, only the latest merit is at stake. The 7 marks a value of an earlier run:
  // if the empty file were simply skipped, it would still stand and be taken for this run's.
  v.g_nSpcRuns = 2;
  v.epsn = 7;
  orv::fe::OnGrSpc(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_TRUE(std::isnan(v.epsn));
}

// The number of measured spectra is left unset, so the computed column is scaled by its own
// extremes. What belongs to measurements, that is counts, curve and merit, must be left alone.
TEST(GrSpc, WithoutMeasuredSpectraTheComputedOneSpansZeroToOne) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  putSpectra(fe);
  orvtest::writeFile(fe / "RESULT.res", "");
  v.m_dlgModel.m_nRefSpectra = 2;
  // Marker values that no file here would give. They show afterwards whether the command wrote to
  // the measured arrays or the merit.
  v.m_nSpcExp = {7, 7, 7, 7};
  v.m_SpcExpY[0][0] = 0.5f;
  v.eps0 = 3;
  v.g_nSpcRuns = 1;
  orv::fe::OnGrSpc(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  for (size_t k = 0; k < 2; ++k) {
    const int n = v.m_nSpcTh0[k];
    const std::vector<float> th = column(v.m_SpcTh0Y, n, k);
    EXPECT_EQ(*std::min_element(th.begin(), th.end()), 0.0f);
    EXPECT_EQ(*std::max_element(th.begin(), th.end()), 1.0f);
  }
  EXPECT_EQ(v.m_nSpcExp, (std::array<int, 4>{7, 7, 7, 7}));
  EXPECT_EQ(v.m_SpcExpY[0][0], 0.5f);
  // Unlike the run with measured spectra, where an empty RESULT.res turns the merit into NaN, here
  // no merit is wanted and the old value stays.
  EXPECT_EQ(v.eps0, 3.0f);
}

// The point count must follow the file and not stop at the 256 of the golden files. The values are
// made so that a swap of the two absorption columns, or scaling each by its own maximum, would be
// seen.
TEST(GrSpc, EnergySpectraAndAbsorptionOf1024Points) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  putSpectra(fe);
  orvtest::writeFile(fe / "RESULT.res", "");
  // The layouts the engines write: BUFFEN (3F20.9), E_spcN.res (F11.3,2F18.12)
  // with the p absorption before the s absorption.
  std::string buffen, abs, buffsp;
  for (int i = 0; i < 1024; ++i) {
    // 1023 steps between 1024 points, so the range runs from -10 to 10 with both ends included.
    const double x = -10 + 20.0 * i / 1023;
    char line[128];
    std::snprintf(line, sizeof line, "%20.9f%20.9f%20.9f\n", x, 0.5 + 0.0001 * i, 0.25 + 0.0002 * i);
    buffen += line;
    // The first absorption column rises from 0.00001 to 0.01024 while the second falls from
    // 0.02048 to 0.00002. The common maximum is thus in the second column at the first point, and
    // the first column never gets above one half after scaling.
    std::snprintf(line, sizeof line, "%11.3f%18.12f%18.12f\n", x, 1e-5 * (i + 1), 2e-5 * (1024 - i));
    abs += line;
    // The measured column is zero, as in a run without measured spectra.
    std::snprintf(line, sizeof line, "%20.9f%20.9f%20.9f\n", x, 0.0, 1.0 + std::sin(i * 0.01));
    buffsp += line;
  }
  for (const char* f : {"BUFFEN1.RES", "BUFFEN2.RES"}) orvtest::writeFile(fe / f, buffen);
  orvtest::writeFile(fe / "E_spcN.res", abs);
  orvtest::writeFile(fe / "BUFFsp1.RES", buffsp);
  v.m_dlgModel.m_nRefSpectra = 2;
  v.g_nSpcRuns = 1;
  orv::fe::OnGrSpc(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(v.m_nSpcTh0[0], 1024);
  EXPECT_EQ(v.g_nEner, 1024);
  EXPECT_EQ(v.g_nAbs, 1024);
  const Table en = orvtest::numbers(fe / "BUFFEN1.RES"), ab = orvtest::numbers(fe / "E_spcN.res");
  const float top = 2e-5f * 1024;  // the largest of both absorption columns
  EXPECT_FLOAT_EQ(v.g_fAbsMax, top);
  // The first, a middle and the last point. The energy spectra are expected as in the file, while
  // both absorptions are divided by the one common maximum.
  for (size_t i : {size_t{0}, size_t{511}, size_t{1023}}) {
    EXPECT_EQ(v.g_EnerV[i], static_cast<float>(en[i][0]));
    EXPECT_EQ(v.g_EnerRS[i][1], static_cast<float>(en[i][1]));
    EXPECT_EQ(v.g_EnerRP[i][1], static_cast<float>(en[i][2]));
    EXPECT_EQ(v.g_AbsV[i], static_cast<float>(ab[i][0]));
    EXPECT_FLOAT_EQ(v.g_AbsP[i], static_cast<float>(ab[i][1]) / v.g_fAbsMax);  // column 2
    EXPECT_FLOAT_EQ(v.g_AbsS[i], static_cast<float>(ab[i][2]) / v.g_fAbsMax);  // column 3
  }
  // The largest value divided by itself, hence exactly 1.
  EXPECT_EQ(v.g_AbsS[0], 1.0f);
}

// The run count is 0 and the folder has no result files, yet nothing is said: the files are not
// looked for before a run. Graph number, pressed state, number of spectra shown, angles and labels
// are still brought up to date from the dialogs.
TEST(GrSpc, BeforeAnyRunOnlyTheGraphAndLabelsChange) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  v.m_nPressSpc = 1;
  v.m_nGraph = 3;
  v.m_dlgModel.m_nRefSpectra = 3;
  v.m_dlgModel.m_fAngle3 = 9.5f;
  orv::fe::OnGrSpc(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(v.m_nGraph, 1);
  EXPECT_EQ(v.m_nPressSpc, 0);
  EXPECT_EQ(v.g_nShown, 3);
  // The third angle of the dialog sits at index 2, and in the same way index 3 of the file names
  // below gives the name ending in 4.
  EXPECT_EQ(v.g_fAngle[2], 9.5f);
  EXPECT_EQ(v.Acorr.Xfin, v.S1.Xfin);
  EXPECT_EQ(v.m_strBuffSp[3], "BUFFsp4.RES");
  EXPECT_GT(fe.ui.invalidations, 0);
}

// Nuclear and X-ray curves share one graph but not one scale: the largest measured value becomes
// 0.01 for the nuclear curve and 1 for the X-ray curve. The second half then checks what a later
// run may change and what it must keep.
TEST(GrNucl, NuclearCurvesReachOneHundredthAndXrayCurvesOne) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  put(fe, orvtest::nuclearGolden(), {"N_Refl.res", "PROMP2.res", "RESULTI.res"});
  v.IntexpP = v.IntexpD = 1;
  v.g_nNuclRuns = v.g_nXrayRuns = 1;
  orv::fe::OnGrNucl(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(v.m_nGraph, 2);
  const Table n = orvtest::numbers(fe / "N_Refl.res"), p = orvtest::numbers(fe / "PROMP2.res");
  const Table r = orvtest::numbers(fe / "RESULTI.res");
  ASSERT_EQ(v.m_nNuTh, static_cast<int>(n.size()));
  ASSERT_EQ(v.m_nXrTh, static_cast<int>(p.size()));
  EXPECT_EQ(largest(v.m_NuExpY.data(), v.m_nNuExp), 0.01f);
  EXPECT_EQ(largest(v.m_XrExpY.data(), v.m_nXrExp), 1.0f);
  const std::vector<float> ne = fileColumn(n, 1), pe = fileColumn(p, 1);
  const float nmax = *std::max_element(ne.begin(), ne.end()), pmax = *std::max_element(pe.begin(), pe.end());
  for (size_t i = 0; i < n.size(); ++i) {
    EXPECT_EQ(v.m_NuThX[i], static_cast<float>(n[i][0]));
    // Divided by the measured maximum and then by 100: a computed value half as large as the
    // highest measured one lands at 0.005.
    EXPECT_FLOAT_EQ(v.m_NuThY[i], static_cast<float>(n[i][2]) / nmax / 100);
    EXPECT_EQ(v.m_NuTh0Y[i], v.m_NuThY[i]);
  }
  for (size_t i = 0; i < p.size(); ++i) EXPECT_FLOAT_EQ(v.m_XrThY[i], static_cast<float>(p[i][2]) / pmax);
  EXPECT_EQ(v.m_nNuTh0, v.m_nNuTh);
  EXPECT_EQ(v.m_nXrTh0, v.m_nXrTh);
  // RESULTI.res holds the prompt merit first and the nuclear merit third. At a first run both also
  // become the initial merits.
  EXPECT_EQ(v.epsnp, static_cast<float>(r[0][0]));
  EXPECT_EQ(v.epsni, static_cast<float>(r[0][2]));
  EXPECT_EQ(v.eps0i, v.epsni);
  EXPECT_EQ(v.eps0p, v.epsnp);

  // A later run whose RESULTI.res an X-ray engine wrote (first value =
  // third): the prompt merit changes, the nuclear one stays; the curves keep
  // the first run's scale.
  const float epsni = v.epsni;
  fs::copy_file(orvtest::xrayGolden() / "RESULTI.res", fe / "RESULTI.res", fs::copy_options::overwrite_existing);
  const Table x = orvtest::numbers(fe / "RESULTI.res");
  // The two preconditions of what follows. Equal first and third values are what mark the file as
  // an X-ray engine's, and the third must differ from the nuclear merit on screen, or "it stays"
  // would prove nothing.
  ASSERT_EQ(x[0][0], x[0][2]);
  ASSERT_NE(static_cast<float>(x[0][2]), epsni);
  // Now a later nuclear run, so the initial merits must not move.
  v.g_nNuclRuns = 2;
  orv::fe::OnGrNucl(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(v.epsni, epsni);
  EXPECT_EQ(v.epsnp, static_cast<float>(x[0][0]));
  EXPECT_EQ(v.eps0i, epsni);
  EXPECT_EQ(largest(v.m_NuExpY.data(), v.m_nNuExp), 0.01f);
}

// With no measured curve the computed one sets its own scale, again to 0.01 and 1. Only the
// nuclear run count is set here, and PROMP2.res is still read and scaled, since Gr-Nucl draws both
// curves.
TEST(GrNucl, WithoutMeasuredCurvesTheComputedMaximumScales) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  put(fe, orvtest::dataDir() / "pellamsx_golden" / "x0n0", {"N_Refl.res", "PROMP2.res"});
  v.m_NuExpY[0] = 0.5f;  // a measured curve of earlier, not drawn: left alone
  v.g_nNuclRuns = 1;
  orv::fe::OnGrNucl(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});  // no RESULTI.res read
  EXPECT_EQ(largest(v.m_NuThY.data(), v.m_nNuTh), 0.01f);
  EXPECT_EQ(largest(v.m_XrThY.data(), v.m_nXrTh), 1.0f);
  EXPECT_EQ(v.m_NuExpY[0], 0.5f);
}

TEST(GrXray, CurvesOfTheFirstRunReachOne) {
  // TobrikGr's files with a measured curve, and without one: then PROMP2.res
  // has a zero middle column and RESULTI.res is not written, which is no
  // fault (its merit is not wanted).
  for (bool measured : {true, false}) {
    SCOPED_TRACE(measured ? "measured" : "no measured curve");
    FrontEnd fe;
    COrvaneView& v = *fe.view;
    if (measured) put(fe, orvtest::xrayGolden(), {"PROMP2.res", "RESULTI.res"});
    else put(fe, orvtest::xrayGolden("TobrikGr_plain"), {"PROMP2.res"});
    // The flag is 1 or 0. It decides which column sets the scale and whether a merit is looked
    // for.
    v.IntexpP = measured;
    // A marker. With a measured curve both merits must be replaced from RESULTI.res; without one
    // they must still be 5.
    v.eps0p = v.epsnp = 5;
    v.g_nXrayRuns = 1;
    orv::fe::OnGrXray(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{});
    EXPECT_EQ(v.m_nGraph, 3);
    const Table p = orvtest::numbers(fe / "PROMP2.res");
    const int n = static_cast<int>(p.size());
    ASSERT_GT(n, 30);
    EXPECT_EQ(v.m_nXrTh0, n);
    EXPECT_EQ(v.m_nXrTh, n);
    EXPECT_EQ(v.m_nXrExp, n);
    // The column that sets the scale: the measured one if there is one, else the computed one.
    // Dividing by the zero middle column of the plain run would spoil the curve.
    const std::vector<float> ref = fileColumn(p, measured ? 1 : 2);
    const float top = *std::max_element(ref.begin(), ref.end());
    // Both arrays have the same type, so the conditional yields the view's own array and not a
    // copy, and the pointer stays valid for the call.
    EXPECT_EQ(largest((measured ? v.m_XrExpY : v.m_XrTh0Y).data(), n), 1.0f);
    for (size_t i = 0; i < p.size(); ++i) {
      ASSERT_EQ(p[i].size(), 3u);
      EXPECT_EQ(v.m_XrTh0X[i], static_cast<float>(p[i][0]));
      EXPECT_FLOAT_EQ(v.m_XrTh0Y[i], static_cast<float>(p[i][2]) / top);
      EXPECT_EQ(v.m_XrThY[i], v.m_XrTh0Y[i]);
      if (measured) {
        EXPECT_FLOAT_EQ(v.m_XrExpY[i], static_cast<float>(p[i][1]) / top);
      }
    }
    const float merit = measured ? static_cast<float>(orvtest::numbers(fe / "RESULTI.res")[0][0]) : 5.0f;
    EXPECT_EQ(v.eps0p, merit);
    EXPECT_EQ(v.epsnp, merit);
  }
}

// No run has been made, so the commands load only the measured curve file, whose first line gives
// the number of points. The table covers counts above the arrays' capacity, counts that do not
// match the lines present, and files that give no curve at all.
TEST(MeasuredCurves, CountsCapacitiesAndFilesThatEndEarly) {
  // The announced count and the number of lines written are separate, so that a file can promise
  // more than it holds. Angles start at 1.00 in steps of 0.01 and the values rise from 100, which
  // makes the last point read the largest.
  auto lines = [](int count, int n) {
    std::string t = std::to_string(count) + "   points: angle, counts\n";
    for (int i = 0; i < n; ++i) t += std::to_string(1.0 + 0.01 * i) + " " + std::to_string(100 + i) + "\n";
    return t;
  };
  struct Case {
    const char* name;
    bool nuclear;         // Gr-Nucl's nuclear curve; else Gr-Xray's X-ray curve
    std::string text;     // "" for no file
    int points;           // -1: not loaded
    Messages said;
  };
  const std::string invalid =
      "Invalid parameters file\ncurve.dat holds no number of points on its line 1, or no point after it; nothing of "
      "it is drawn.";
  // The smaller of the announced count, the lines present and the capacity wins: 1000 points
  // become 900 for the nuclear curve, 4000 become 3500 for the X-ray curve, and 10 announced with
  // 4 present give 4. A file shorter than its count is not reported here, since points were still
  // read.
  const Case cases[] = {
      {"nuclear, as counted", true, lines(5, 5), 5, {}},
      {"nuclear, above the capacity", true, lines(1000, 1000), 900, {}},
      {"nuclear, fewer lines than counted", true, lines(10, 4), 4, {}},
      {"nuclear, ends after its count line", true, "5   points\n", -1, {invalid}},
      {"nuclear, the count line alone", true, "5", -1, {invalid}},
      {"nuclear, no count", true, "points\n1 2\n", -1, {invalid}},
      // A byte-order mark before the count is passed over.
      {"nuclear, a byte-order mark", true, "\xEF\xBB\xBF" + lines(5, 5), 5, {}},
      // A count beyond a float is no number: its line is passed over, and said.
      {"nuclear, a count of 1e39", true, "3\n1.0 100\n1.5 1e39\n2.0 101\n", 2,
       {"curve.dat, line 3: \"1.5 1e39\" holds 1 number, then \"1e39\", which is beyond the range of a "
        "single-precision number (a point needs 2); 1 line passed over, 2 points are drawn."}},
      {"nuclear, missing", true, "", -1, {"CAN NOT FIND FILE with exper.nuclear refl. data: curve.dat (Refl.INP is missing)"}},
      {"X-ray, above the capacity", false, lines(4000, 4000), 3500, {}},
      {"X-ray, the example's", false, orvtest::readFile(orvtest::sourceDir() / "examples" / "xray.dat"), 176, {}},
      {"X-ray, missing", false, "", -1, {"CAN NOT FIND FILE with exper.X-ray refl. data: curve.dat (Refl.INP is missing)"}},
  };
  // A fresh front-end for each case, since the counts and scales of one file would otherwise
  // remain for the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEnd fe;
    COrvaneView& v = *fe.view;
    if (!c.text.empty()) orvtest::writeFile(fe / "curve.dat", c.text);
    v.m_strNuExp = v.m_strXrExp = "curve.dat";
    // Both counts start at -1, which no file can give. A count still at -1 afterwards means the
    // load was given up before it touched the curve.
    v.m_nNuExp = v.m_nXrExp = -1;
    if (c.nuclear) {
      v.IntexpD = 1;
      orv::fe::OnGrNucl(fe.ctx);
    } else {
      v.IntexpP = 1;
      orv::fe::OnGrXray(fe.ctx);
    }
    EXPECT_EQ(fe.ui.messages(), c.said);
    const int n = c.nuclear ? v.m_nNuExp : v.m_nXrExp;
    EXPECT_EQ(n, c.points);
    if (n > 0) {
      const float* y = c.nuclear ? v.m_NuExpY.data() : v.m_XrExpY.data();
      EXPECT_EQ(largest(y, n), c.nuclear ? 0.01f : 1.0f);
      // The made files start at angle 1.0. The example file starts at 0.98 and is recognised here
      // by its 176 points.
      EXPECT_EQ((c.nuclear ? v.m_NuExpX : v.m_XrExpX)[0], c.points == 176 ? 0.98f : 1.0f);
    }
    if (!c.nuclear && n > 0) {
      // The largest of the points read (the first 3500 of 4000).
      Table t = orvtest::numbers(fe / "curve.dat");
      // The count line is not a point. Of the 4000 values from 100 upwards only the first 3500 may
      // take part, so the expected maximum is 3599 and not 4099.
      t.erase(t.begin());
      const std::vector<float> y = fileColumn(Table(t.begin(), t.begin() + n), 1);
      EXPECT_EQ(v.m_fXrExpMax0, *std::max_element(y.begin(), y.end()));
    }
  }
}

TEST(GrCem, TheRunsMultipletsWhateverTheDialogSays) {
  // VarnelSx's files of two multiplets, with a measured spectrum (one line
  // per channel) and without one (one line per grid point, 0 as the measured
  // value, the normalised total as the fitted curve).
  for (const char* run : {"VarnelSx", "VarnelSx_theory"}) {
    SCOPED_TRACE(run);
    FrontEnd fe;
    COrvaneView& v = *fe.view;
    put(fe, orvtest::cemsGolden(run), {"CEMfit.res", "EpsCEM.res"});
    // The number of partial spectra has to come from the width of the file. If the dialog were
    // followed, the second partial spectrum would be lost.
    v.m_dlgGeneralDescr.NM = 1;  // the file holds two partial spectra
    v.m_strCemModel = "cems.inf";
    // Leftovers of an earlier, wider run in one row. Columns beyond the file's two partial spectra
    // must be cleared to 0, which the loop below checks on index 3.
    for (size_t k = 1; k <= 8; ++k) v.m_CemPart[3][k] = 9;
    v.g_nCemsRuns = 1;
    orv::fe::OnGrCem(fe.ctx);
    // Without a measured spectrum the engine computes no merit: EpsCEM.res is empty.
    const bool theory = std::string(run) == "VarnelSx_theory";
    EXPECT_EQ(fe.ui.messages(), theory ? Messages{"EpsCEM.res holds no value for EpsCEM; not shown."} : Messages{});
    EXPECT_EQ(v.m_nGraph, 4);
    const Table f = orvtest::numbers(fe / "CEMfit.res");
    ASSERT_EQ(v.m_nCem, static_cast<int>(f.size()));
    ASSERT_EQ(f.size(), 512u);
    for (size_t i = 0; i < f.size(); ++i) {
      // Five columns: position, measured, fitted and two partial spectra. The partial spectra are
      // stored from index 1, so the file's fourth column goes to index 1.
      ASSERT_EQ(f[i].size(), 5u);
      EXPECT_EQ(v.m_CemX[i], static_cast<float>(f[i][0]));
      EXPECT_EQ(v.m_CemExp[i], static_cast<float>(f[i][1]));
      EXPECT_EQ(v.m_CemFit[i], static_cast<float>(f[i][2]));
      EXPECT_EQ(v.m_CemPart[i][1], static_cast<float>(f[i][3]));
      EXPECT_EQ(v.m_CemPart[i][2], static_cast<float>(f[i][4]));
      EXPECT_EQ(v.m_CemPart[i][3], 0.0f);
      EXPECT_EQ(v.m_CemX0[i], v.m_CemX[i]);
      EXPECT_EQ(v.m_CemFit0[i], v.m_CemFit[i]);
      EXPECT_EQ(v.m_CemPart0[i][2], v.m_CemPart[i][2]);
    }
    if (theory) {
      // Both merits become NaN at a first run without a value, not 0, which would pass for a
      // perfect fit.
      EXPECT_TRUE(std::isnan(v.EpsCEM));
      EXPECT_TRUE(std::isnan(v.EpsCEMn));
    } else {
      const float eps = static_cast<float>(orvtest::numbers(fe / "EpsCEM.res").at(0).at(0));
      EXPECT_EQ(v.EpsCEM, eps);
      EXPECT_EQ(v.EpsCEMn, eps);
    }
    // The first run also records the model name as that of the initial curves.
    EXPECT_EQ(v.m_strCemModel0, "cems.inf");
  }
}

// Without a CEMS run the measured counts are read alone. They form one sequence whatever the line
// breaks, and the position of a channel follows from its number, counted from 1.
TEST(GrCem, MeasuredChannelsCountFromOne) {
  struct Case {
    const char* name;
    std::string counts;
    std::vector<float> expected;  // normalised
  };
  // Normalised as (y - low) / (high - low), with low the smallest count that is not 0. In the
  // first case 20 gives (20 - 10) / (40 - 10) = 1/3, and the 0 falls below the scale at -1/3.
  // Where the maximum is 0, or high equals low, there is nothing to divide by and the counts stay
  // as read.
  const Case cases[] = {
      // largest 40, smallest that is not 0: 10
      {"any number per line", "10 20 30\n40 0\n", {0, 1.0f / 3, 2.0f / 3, 1, -1.0f / 3}},
      {"a zero maximum", "0 0\n0\n", {0, 0, 0}},
      {"all counts equal", "5 5 5", {5, 5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEnd fe;
    COrvaneView& v = *fe.view;
    orvtest::writeFile(fe / "cems.dat", c.counts);
    v.m_dlgLoadExp.m_nCemsExp = 1;
    v.m_dlgLoadExp.m_strCemsExpFile = "cems.dat";
    v.chan0 = 2.5f;
    v.Hmms = 10;
    v.Hchan = 4;
    orv::fe::OnGrCem(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{});
    ASSERT_EQ(v.m_nCem, static_cast<int>(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i) {
      // With i from 0, the second channel gives (2 - 2.5) * 10 / 4 = -1.25.
      EXPECT_FLOAT_EQ(v.m_CemX[i], (static_cast<float>(i) + 1 - 2.5f) * 10 / 4);
      EXPECT_FLOAT_EQ(v.m_CemExp[i], c.expected[i]);
    }
    EXPECT_EQ(v.m_CemX[0], -3.75f);  // channel 1 at (1 - chan0) Hmms / Hchan
  }
}

// A curve whose maximum is 0 cannot be scaled: 0 / 0 would give NaN, and NaN fails every
// comparison with 0 below. One three-column text serves five of the readers, and each command must
// also stay silent.
TEST(ZeroMaxima, LeaveTheValuesAsRead) {
  const std::string zeros3 = "      1.000        0.0000000000        0.0000000000\n"
                             "      1.250        0.0000000000        0.0000000000\n";
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  for (const char* f : {"N_Refl.res", "PROMP2.res", "BUFFsp1.RES", "BUFFEN1.RES", "E_spcN.res"})
    orvtest::writeFile(fe / f, zeros3);
  orvtest::writeFile(fe / "RESULT.res", "");
  orvtest::writeFile(fe / "ANGLE.RES", "3.0\n");
  orvtest::writeFile(fe / "RESULTI.res", "0 0 0\n");
  orvtest::writeFile(fe / "EL_mod.RES", "0 10\n2\n0 0 0\n10 0 0\n");
  v.m_dlgModel.m_nRefSpectra = 1;
  v.g_nSpcRuns = v.g_nNuclRuns = v.g_nXrayRuns = 1;
  orv::fe::OnGrSpc(fe.ctx);
  orv::fe::OnGrNucl(fe.ctx);
  orv::fe::OnGrXray(fe.ctx);
  orv::fe::ReadElModel(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  // The second point of each curve, so that the values checked come after the first line of the
  // file. The counts below show that the points were kept and not dropped.
  for (float y : {v.m_SpcTh0Y[1][0], v.m_SpcThY[1][0], v.g_AbsS[1], v.g_AbsP[1], v.m_NuThY[1], v.m_NuTh0Y[1],
                  v.m_XrThY[1], v.m_XrTh0Y[1], v.g_ElRe[1], v.g_ElIm[1]})
    EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(v.m_nSpcTh0[0], 2);
  EXPECT_EQ(v.m_nNuTh, 2);
  EXPECT_EQ(v.m_nXrTh, 2);
  EXPECT_EQ(v.g_nEl, 2);
}

// The electronic profile is scaled by the largest value of its real part, and the multiplet
// profiles carry their sum as one more column. The later parts write new files into the same
// front-end and read again.
TEST(Profiles, ElectronicAndMultipletProfiles) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  putSpectra(fe);
  orv::fe::ReadElModel(fe.ctx);
  orv::fe::ReadNuclModel(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(v.g_ElZ1, 0.0f);
  EXPECT_EQ(v.g_ElZ2, 10.0f);
  EXPECT_EQ(v.g_nEl, 6);
  EXPECT_EQ(v.g_fElMax, 14.85f);
  EXPECT_EQ(v.g_ElRe[2], 1.0f);
  // The imaginary part is divided by the maximum of the real part, not its own, so the two keep
  // their proportion.
  EXPECT_FLOAT_EQ(v.g_ElIm[2], 0.687f / 14.85f);
  EXPECT_EQ(v.g_ElDepth[5], 110.0f);
  EXPECT_EQ(v.g_nHfMult, 1);
  EXPECT_EQ(v.g_nHf, 6);
  EXPECT_EQ(v.g_HfDens[2][0], 1.0f);
  EXPECT_EQ(v.g_HfDens[2][1], 1.0f);  // the sum

  // Two multiplets: their sum after them.
  orvtest::writeFile(fe / "MODELN.RES", "  0 10\n 1 2 2\n 0 0.25 0.5\n 10 0.125 0\n");
  orv::fe::ReadNuclModel(fe.ctx);
  EXPECT_EQ(v.g_nHfMult, 2);
  EXPECT_EQ(v.g_nHf, 2);
  EXPECT_EQ(v.g_HfDens[0][2], 0.75f);
  EXPECT_EQ(v.g_HfDens[1][2], 0.125f);

  // 3000 points: said, 2500 kept.
  std::string el = "     0.0000    10.0000\n  3000\n", hf = "     0.0000    10.0000\n     1     1  3000\n";
  for (int i = 0; i < 3000; ++i) {
    // The real part cycles from 1 to 7, so the maximum 7 lies well within the points kept, and the
    // depth equals the point's index, which makes the last one kept 2499.
    el += std::to_string(i) + " " + std::to_string(1 + i % 7) + " 0.5\n";
    hf += std::to_string(i) + " 1.0\n";
  }
  orvtest::writeFile(fe / "EL_mod.RES", el);
  orvtest::writeFile(fe / "MODELN.RES", hf);
  orv::fe::ReadElModel(fe.ctx);
  orv::fe::ReadNuclModel(fe.ctx);
  EXPECT_EQ(fe.ui.messages(),
            (Messages{" Model includes more than 2500 points!", " Model includes more than 2500 points!"}));
  EXPECT_EQ(v.g_nEl, 2500);
  EXPECT_EQ(v.g_nHf, 2500);
  EXPECT_EQ(v.g_ElDepth[2499], 2499.0f);
  EXPECT_EQ(v.g_fElMax, 7.0f);
}

// Each missing file is passed over and said with its own text, as a line of
// the command's one message (a text once, however often its file is looked
// for). The curves it would have given are not drawn (their counts 0), so
// that none of an earlier run stands in their place; the others stay.
TEST(MissingFiles, EachIsSaidAndPassedOver) {
  struct Case {
    const char* name;
    // A plain function pointer: it takes the commands themselves and also a lambda without
    // captures. The profiles case puts two readers into one lambda, and as these are two calls
    // they give two messages.
    void (*command)(orv::fe::Context&);
    Messages said;
    std::array<int, 4> spc0;  // m_nSpcTh0 after
    int counts;               // m_nNuTh + m_nXrTh + m_nCem + g_nEl + g_nEner after
  };
  // The last number is the sum of five counts that all start at 3. Gr-Nucl clears two of them and
  // leaves 9, Gr-Xray clears one and leaves 12; 15 is the untouched sum.
  const Case cases[] = {
      {"Gr-SPC",
       orv::fe::OnGrSpc,
       {"can not find file: RESULT.RES\nCAN NOT FIND FILE: ANGLE.res\nCan not find file: RESULT.res\n"
        "can not find file: BUFFEN1.RES\ncan not find file: BUFFEN2.RES\ncan not find file: E_spcN.RES"},
       {0, 0, 0, 0},
       15},
      {"Gr-Nucl",
       orv::fe::OnGrNucl,
       {"CAN NOT FIND FILE:  NuclGraph\nN_Refl.res cannot be opened.\nCAN NOT FIND FILE:  RESULTI.RES\n"
        "CAN NOT FIND FILE:  XrayGraph\n"
        "PROMP2.res cannot be opened."},
       {3, 3, 3, 3},
       9},
      {"Gr-Xray",
       orv::fe::OnGrXray,
       {"CAN NOT FIND FILE: XrayGraph\nPROMP2.res cannot be opened.\nCAN NOT FIND FILE: RESULTI.RES"},
       {3, 3, 3, 3},
       12},
      {"Gr-CEM",
       orv::fe::OnGrCem,
       {"CAN NOT FIND FILE: CEMS_exp_dat\nxxxC.dat (CEMS.INP is missing) cannot be opened.\n"
        "CAN NOT FIND FILE: CEMSgr\nCEMfit.res cannot be opened.\nCAN NOT FIND FILE: EpsCEM.res\n"
        "CAN NOT FIND FILE: CEMSgr\nEpsCEM.res cannot be opened."},
       {3, 3, 3, 3},
       15},
      {"profiles", [](orv::fe::Context& c) { orv::fe::ReadElModel(c), orv::fe::ReadNuclModel(c); },
       {"CAN NOT FIND FILE:  EL_MOD.RES", "CAN NOT FIND FILE:  MODELN.RES"},
       {3, 3, 3, 3},
       15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEnd fe;
    COrvaneView& v = *fe.view;
    // Each kind of run counts as made once and every measured curve is asked for, so that each
    // command looks for all its files in an empty folder.
    v.g_nSpcRuns = v.g_nNuclRuns = v.g_nXrayRuns = v.g_nCemsRuns = 1;
    v.IntexpD = v.IntexpP = 1;
    v.m_dlgLoadExp.m_nCemsExp = 1;
    v.m_dlgModel.m_nRefSpectra = 2;
    v.m_nSpcTh0 = v.m_nSpcTh = {3, 3, 3, 3};
    v.m_nNuTh = v.m_nXrTh = v.m_nCem = v.g_nEl = v.g_nEner = 3;
    // Points of an earlier run. Scaling them again by their own maximum would turn 0.5 into 0.01
    // or 1.
    v.m_NuThY[0] = v.m_XrThY[0] = 0.5f;
    c.command(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), c.said);
    EXPECT_EQ(v.m_nSpcTh0, c.spc0);
    EXPECT_EQ(v.m_nNuTh + v.m_nXrTh + v.m_nCem + v.g_nEl + v.g_nEner, c.counts);
    EXPECT_EQ(v.m_NuThY[0], 0.5f);  // not scaled again
    EXPECT_EQ(v.m_XrThY[0], 0.5f);
  }
  // A spectrum file missing beside RESULT.res.
  FrontEnd fe;
  // Present though empty, RESULT.res lets the command go on to the spectra, and the missing
  // BUFFsp1.RES is named. In the table's Gr-SPC case, with RESULT.res missing too, no BUFFsp file
  // is mentioned.
  orvtest::writeFile(fe / "RESULT.res", "");
  fe.view->g_nSpcRuns = 2;
  fe.view->m_dlgModel.m_nRefSpectra = 1;
  orv::fe::OnGrSpc(fe.ctx);
  EXPECT_EQ(fe.ui.messages(),
            (Messages{"CAN NOT FIND FILE: ANGLE.res\ncan not find file: BUFFsp1.res\nBUFFsp1.RES cannot be opened."}));
}

// S-Gr makes the latest results the initial ones by setting the count of each kind of run made to
// 1 and loading its graph again as at a first run. Kinds without a run keep a count of 0 and their
// curves.
TEST(SGr, TheLatestResultsBecomeTheInitialOnes) {
  // Only a CEMS run: only the CEMS graph is reloaded; the reflectivity
  // references stay.
  {
    FrontEnd fe;
    COrvaneView& v = *fe.view;
    put(fe, orvtest::cemsGolden(), {"CEMfit.res", "EpsCEM.res"});
    putSpectra(fe);  // the profiles
    v.m_strCemModel = "latest.inf";
    v.m_strCemModel0 = "first.inf";
    v.g_nCemsRuns = 3;
    orv::fe::OnGrCem(fe.ctx);
    // Another graph is on screen and the nuclear reference curve holds markers. S-Gr must switch
    // to the CEMS graph and leave the markers alone.
    v.m_nGraph = 2;
    v.m_nNuTh0 = 7;
    v.m_NuTh0Y[0] = 0.5f;
    orv::fe::OnSGr(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{});
    EXPECT_EQ(v.g_nCemsRuns, 1);
    EXPECT_EQ(v.g_nSpcRuns + v.g_nNuclRuns + v.g_nXrayRuns, 0);
    EXPECT_EQ(v.m_nGraph, 4);
    // The initial name "first.inf" gives way to the latest one, along with the curves.
    EXPECT_EQ(v.m_strCemModel0, "latest.inf");
    EXPECT_EQ(v.m_CemFit0[10], v.m_CemFit[10]);
    EXPECT_EQ(v.EpsCEM, static_cast<float>(orvtest::numbers(fe / "EpsCEM.res").at(0).at(0)));
    EXPECT_EQ(v.m_nNuTh0, 7);
    EXPECT_EQ(v.m_NuTh0Y[0], 0.5f);
    EXPECT_EQ(v.g_nEl, 6);
    EXPECT_EQ(v.g_nHf, 6);  // the CEMS engines write the multiplet profiles too
  }
  // Spectra and nuclear runs: every graph with a run is reloaded as at its
  // first run; the spectra graph, called last, stays.
  {
    FrontEnd fe;
    COrvaneView& v = *fe.view;
    putSpectra(fe);
    put(fe, orvtest::nuclearGolden(), {"N_Refl.res", "PROMP2.res", "RESULTI.res"});
    v.IntexpP = v.IntexpD = 1;
    v.m_dlgLoadExp.m_nExpSpectra = 2;
    v.m_dlgModel.m_nRefSpectra = 2;
    v.g_nSpcRuns = 3;
    v.g_nNuclRuns = v.g_nXrayRuns = 2;
    v.m_strSpcModel = v.m_strNuModel = "Layspc.res";
    orv::fe::OnGrSpc(fe.ctx);  // the latest spectra
    // The initial curves are spoilt on purpose after the latest ones have been loaded. Only a
    // reload as at a first run can bring back the counts, points and merits expected below.
    v.m_nSpcTh0 = {1, 1, 1, 1};
    v.m_SpcTh0Y[5][1] = -1;
    v.m_nNuTh0 = 1;
    v.eps0 = v.eps0i = 0;
    orv::fe::OnSGr(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{});
    EXPECT_EQ(v.g_nSpcRuns, 1);
    EXPECT_EQ(v.g_nNuclRuns, 1);
    EXPECT_EQ(v.g_nXrayRuns, 1);
    EXPECT_EQ(v.g_nCemsRuns, 0);
    EXPECT_EQ(v.m_nGraph, 1);
    EXPECT_EQ(v.m_nSpcTh0, v.m_nSpcTh);
    // Spectra beyond the two shown get a count of 0, so nothing of theirs is drawn.
    EXPECT_EQ(v.m_nSpcTh0, (std::array<int, 4>{256, 205, 0, 0}));
    EXPECT_EQ(v.m_SpcTh0Y[5][1], v.m_SpcThY[5][1]);
    EXPECT_EQ(v.m_nNuTh0, 21);
    EXPECT_EQ(v.m_NuTh0Y[3], v.m_NuThY[3]);
    EXPECT_EQ(v.eps0, 0.00253172f);
    EXPECT_EQ(v.eps0i, v.epsni);
    EXPECT_EQ(v.m_strSpcModel0, "Layspc.res");
    EXPECT_EQ(v.m_strNuModel0, "Layspc.res");
    EXPECT_EQ(v.g_nEner, 256);
  }
  // No run: nothing is reloaded and the graph stays.
  {
    // The files are there but no run is recorded, so S-Gr must not take them for results.
    FrontEnd fe;
    COrvaneView& v = *fe.view;
    putSpectra(fe);
    v.m_nGraph = 3;
    orv::fe::OnSGr(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{});
    EXPECT_EQ(v.m_nGraph, 3);
    EXPECT_EQ(v.g_nSpcRuns + v.g_nNuclRuns + v.g_nXrayRuns + v.g_nCemsRuns, 0);
  }
}

}  // namespace

namespace {

// The lines of a text file, each without its line end.
std::vector<std::string> fileLines(const fs::path& p) {
  std::vector<std::string> lines;
  const std::string t = orvtest::readFile(p);
  size_t pos = 0;
  while (pos < t.size()) {
    // Without a further line end, end is npos and the length asked for is huge; substr stops at
    // the end of the text, so an unterminated last line is still taken whole. A final line end
    // adds no empty line: "a\nb\n" gives two lines.
    const size_t end = t.find('\n', pos);
    lines.push_back(t.substr(pos, end - pos));
    pos = end == std::string::npos ? t.size() : end + 1;
  }
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines, size_t from, size_t to) {
  std::string t;
  // Takes the lines from index `from` up to but not including `to`, and stops at the end if there
  // are fewer. Every line gets a line end, the last one too, so a cut made with this falls between
  // lines and never within one.
  for (size_t i = from; i < to && i < lines.size(); ++i) t += lines[i] + "\n";
  return t;
}

// The file with line `n` (from 1) replaced by `text`.
void replaceLine(const fs::path& p, size_t n, const std::string& text) {
  std::vector<std::string> lines = fileLines(p);
  // n must lie between 1 and the number of lines. The file is written back with a final line end
  // even if it had none.
  lines[n - 1] = text;
  orvtest::writeFile(p, joinLines(lines, 0, lines.size()));
}

// The file cut after `keep` bytes (a run that ended while writing it).
void cutAfter(const fs::path& p, size_t keep) { orvtest::writeFile(p, orvtest::readFile(p).substr(0, keep)); }

// A measured curve file made of a result file's angle and measured columns.
void measuredFrom(const fs::path& result, const fs::path& to) {
  const Table t = orvtest::numbers(result);
  // The count line comes first, as the measured curve readers expect it, and equals the number of
  // points in the result file. A result file that is shortened later can thus be told from a
  // complete one.
  std::string text = std::to_string(t.size()) + "   points\n";
  for (const auto& row : t) text += orv::fe::cfmt("%.3f %.6f\n", row[0], row[1]);
  orvtest::writeFile(to, text);
}

// A front-end after a nuclear run (PellamSx on measured prompt and delayed
// curves) and a spectra run (GostrinSx on two measured spectra), a CEMS run
// (VarnelSx) and the profiles, with merits of an earlier run on screen.
struct DamagedRun : FrontEnd {
  DamagedRun() {
    COrvaneView& v = *view;
    // EL_mod.RES and MODELN.RES are taken from the nuclear run. The list of spectra files below
    // leaves them out on purpose, as its copies would replace these, whose profiles have the 32
    // points named in the expected messages.
    put(*this, orvtest::nuclearGolden(), {"N_Refl.res", "PROMP2.res", "RESULTI.res", "EL_mod.RES", "MODELN.RES"});
    put(*this, orvtest::spectraGolden(),
        {"BUFFsp1.RES", "BUFFsp2.RES", "BUFFEN1.RES", "BUFFEN2.RES", "E_spcN.res", "ANGLE.RES", "RESULT.res"});
    put(*this, orvtest::cemsGolden(), {"CEMfit.res", "EpsCEM.res"});
    // Made after the copies, because it reads them, and before a test damages anything, so that
    // the measured curves stay whole.
    measuredFrom(*this / "N_Refl.res", *this / "nu.dat");
    measuredFrom(*this / "PROMP2.res", *this / "xr.dat");
    v.IntexpD = v.IntexpP = 1;
    v.m_strNuExp = "nu.dat";
    v.m_strXrExp = "xr.dat";
    v.m_dlgLoadExp.m_nExpSpectra = v.m_dlgModel.m_nRefSpectra = 2;
    // Each kind stands at its second run, so the commands write the latest merits, which is why
    // the cases look at epsn, epsni, epsnp and EpsCEMn and not at the initial ones.
    v.g_nNuclRuns = v.g_nXrayRuns = v.g_nSpcRuns = v.g_nCemsRuns = 2;
    v.epsn = v.epsni = v.epsnp = v.EpsCEMn = 7;  // an earlier run's
  }
};

}  // namespace

// Every result reader on a file cut short, a line that is not numbers, a
// random file and a missing one: what could be read is drawn, the loss is
// said once (one message box, the same on the status bar) naming the file,
// the line and what was lost, and a merit that could not be read is not
// shown.
TEST(DamagedResults, WhatIsReadIsDrawnAndTheLossSaidOnce) {
  // The pointers to members let one table check a different count or merit of the view in each
  // case; a null pointer means there is nothing to check. The damage function gets the prepared
  // front-end before the command runs.
  struct Case {
    const char* name;
    void (*damage)(const DamagedRun&);
    void (*command)(orv::fe::Context&);
    int COrvaneView::*points;  // the count that must come out
    int expected;
    std::string said;
    float COrvaneView::*merit;  // not shown (NaN) when given
  };
  const Case cases[] = {
      {"N_Refl.res cut at a line end",
       [](const DamagedRun& fe) { orvtest::writeFile(fe / "N_Refl.res", joinLines(fileLines(fe / "N_Refl.res"), 0, 12)); },
       orv::fe::OnGrNucl, &COrvaneView::m_nNuTh, 12,
       "N_Refl.res ends after line 12, of the 21 points of the measured curve nu.dat: the last 9 are missing.",
       nullptr},
      {"N_Refl.res cut within a line",
       [](const DamagedRun& fe) {
         // Index 12 is the thirteenth line. Its first 25 characters hold two whole numbers, so the
         // line is short by one number and not unreadable.
         const std::vector<std::string> l = fileLines(fe / "N_Refl.res");
         orvtest::writeFile(fe / "N_Refl.res", joinLines(l, 0, 12) + l[12].substr(0, 25));
       },
       orv::fe::OnGrNucl, &COrvaneView::m_nNuTh, 12,
       "N_Refl.res, line 13: \"4.050     2005.0000\" holds 2 numbers (a point needs 3); 1 line passed over, 12 "
       "points are drawn.\nN_Refl.res ends after line 13, of the 21 points of the measured curve nu.dat: the last 8 are missing.",
       nullptr},
      {"N_Refl.res with a garbage line",
       [](const DamagedRun& fe) { replaceLine(fe / "N_Refl.res", 5, "      2.050   ####  x"); },
       orv::fe::OnGrNucl, &COrvaneView::m_nNuTh, 20,
       "N_Refl.res, line 5: \"2.050   ####  x\" holds 1 number, then \"####\", which is not a number (a point needs "
       "3); 1 line passed over, 20 points are drawn.",
       nullptr},
      {"N_Refl.res missing", [](const DamagedRun& fe) { fs::remove(fe / "N_Refl.res"); }, orv::fe::OnGrNucl,
       &COrvaneView::m_nXrTh, 21, "CAN NOT FIND FILE:  NuclGraph\nN_Refl.res cannot be opened.", nullptr},
      {"PROMP2.res random",
       [](const DamagedRun& fe) { orvtest::writeFile(fe / "PROMP2.res", std::string("\x7f\x45LF\x02\x01\x01\n\x93\xff", 11)); },
       orv::fe::OnGrNucl, &COrvaneView::m_nXrTh, 0,
       "PROMP2.res, line 1: \"?ELF???\" is not a line of numbers; 2 lines passed over, 0 points are drawn.", nullptr},
      {"RESULTI.res garbage", [](const DamagedRun& fe) { orvtest::writeFile(fe / "RESULTI.res", "  abc 0.1 0.2\n"); },
       orv::fe::OnGrNucl, &COrvaneView::m_nNuTh, 21,
       "RESULTI.res, line 1: \"abc\" is not a number; epsnp and epsni not shown.", &COrvaneView::epsni},
      {"RESULTI.res cut", [](const DamagedRun& fe) { cutAfter(fe / "RESULTI.res", 20); }, orv::fe::OnGrNucl,
       &COrvaneView::m_nNuTh, 21, "RESULTI.res holds no value for epsni; not shown.", &COrvaneView::epsni},
      {"RESULTI.res garbage, Gr-Xray", [](const DamagedRun& fe) { orvtest::writeFile(fe / "RESULTI.res", "NaN\n"); },
       orv::fe::OnGrXray, &COrvaneView::m_nXrTh, 21, "RESULTI.res, line 1: \"NaN\" is not a number; epsnp not shown.",
       &COrvaneView::epsnp},
      {"PROMP2.res cut, Gr-Xray",
       [](const DamagedRun& fe) { orvtest::writeFile(fe / "PROMP2.res", joinLines(fileLines(fe / "PROMP2.res"), 0, 20)); },
       orv::fe::OnGrXray, &COrvaneView::m_nXrTh, 20,
       "PROMP2.res ends after line 20, of the 21 points of the measured curve xr.dat: the last 1 are missing.",
       nullptr},
      {"RESULT.res garbage", [](const DamagedRun& fe) { replaceLine(fe / "RESULT.res", 3, "  ******"); },
       orv::fe::OnGrSpc, nullptr, 0, "RESULT.res, line 3: \"******\" is not a number; epsn not shown.",
       &COrvaneView::epsn},
      {"RESULT.res cut before its total",
       [](const DamagedRun& fe) { orvtest::writeFile(fe / "RESULT.res", joinLines(fileLines(fe / "RESULT.res"), 0, 2)); },
       orv::fe::OnGrSpc, nullptr, 0, "RESULT.res holds no value for epsn; not shown.", &COrvaneView::epsn},
      {"RESULT.res with a line of two numbers", [](const DamagedRun& fe) { replaceLine(fe / "RESULT.res", 2, "    2     4.000"); },
       orv::fe::OnGrSpc, nullptr, 0,
       "RESULT.res, line 2: \"2     4.000\" holds 2 numbers (a line holds 1 or 3); 1 line passed over, 2 points are "
       "drawn.",
       nullptr},
      {"CEMfit.res with a line of two numbers", [](const DamagedRun& fe) { replaceLine(fe / "CEMfit.res", 2, "  -9.922   0.083251"); },
       orv::fe::OnGrCem, &COrvaneView::m_nCem, 511,
       "CEMfit.res, line 2: \"-9.922   0.083251\" holds 2 numbers (a point needs at least 3); 1 line passed over, 511 "
       "points are drawn.",
       nullptr},
      {"BUFFsp2.RES with a garbage line", [](const DamagedRun& fe) { replaceLine(fe / "BUFFsp2.RES", 100, "nan nan nan"); },
       orv::fe::OnGrSpc, nullptr, 0,
       "BUFFsp2.RES, line 100: \"nan nan nan\" is not a line of numbers; 1 line passed over, 204 points are drawn.",
       nullptr},
      {"CEMfit.res cut to nothing", [](const DamagedRun& fe) { orvtest::writeFile(fe / "CEMfit.res", ""); },
       orv::fe::OnGrCem, &COrvaneView::m_nCem, 0, "CEMfit.res holds no point; nothing of it is drawn.", nullptr},
      {"EpsCEM.res garbage", [](const DamagedRun& fe) { orvtest::writeFile(fe / "EpsCEM.res", "\n  -.-\n"); },
       orv::fe::OnGrCem, nullptr, 0, "EpsCEM.res, line 2: \"-.-\" is not a number; EpsCEMn not shown.",
       &COrvaneView::EpsCEMn},
      {"EL_mod.RES with a word that is not a number", [](const DamagedRun& fe) { replaceLine(fe / "EL_mod.RES", 10, " 1.5 x 2"); },
       orv::fe::ReadElModel, &COrvaneView::g_nEl, 7, "EL_mod.RES, line 10: \"x\" is not a number; 7 of its 32 points are drawn.",
       nullptr},
      // A number beyond a float is said as the settings readers say it.
      {"EL_mod.RES with a number beyond a float", [](const DamagedRun& fe) { replaceLine(fe / "EL_mod.RES", 10, " 1.5 1e39 2"); },
       orv::fe::ReadElModel, &COrvaneView::g_nEl, 7,
       "EL_mod.RES, line 10: \"1e39\" is beyond the range of a single-precision number; 7 of its 32 points are drawn.",
       nullptr},
      {"EL_mod.RES with a count beyond a float", [](const DamagedRun& fe) { replaceLine(fe / "EL_mod.RES", 2, "  1e39"); },
       orv::fe::ReadElModel, &COrvaneView::g_nEl, 0,
       "EL_mod.RES, line 2: \"1e39\" is beyond the range of a single-precision number; its header cannot be read, "
       "nothing of it is drawn.",
       nullptr},
      {"MODELN.RES cut",
       [](const DamagedRun& fe) { orvtest::writeFile(fe / "MODELN.RES", joinLines(fileLines(fe / "MODELN.RES"), 0, 12)); },
       orv::fe::ReadNuclModel, &COrvaneView::g_nHf, 10, "MODELN.RES ends after line 12: 10 of its 32 points are drawn.",
       nullptr},
      {"EL_mod.RES empty", [](const DamagedRun& fe) { orvtest::writeFile(fe / "EL_mod.RES", ""); }, orv::fe::ReadElModel,
       &COrvaneView::g_nEl, 0, "EL_mod.RES ends before its header; nothing of it is drawn.", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so that one damaged file cannot affect the next.
    DamagedRun fe;
    c.damage(fe);
    c.command(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{c.said});
    // Fatal, because back() below may not be called on an empty list.
    ASSERT_FALSE(fe.ui.statuses.empty());
    std::string bar = c.said;  // the status bar: the lines one after another
    // The search goes on from the place just replaced, where there is no line end any more, so it
    // moves forward and ends.
    for (size_t at = bar.find('\n'); at != std::string::npos; at = bar.find('\n', at)) bar.replace(at, 1, "  ");
    EXPECT_EQ(fe.ui.statuses.back(), bar);
    if (c.points) {
      // Smart pointers have no ->* operator, so the plain pointer is taken first.
      EXPECT_EQ(fe.view.get()->*c.points, c.expected);
    }
    if (c.merit) {
      EXPECT_TRUE(std::isnan(fe.view.get()->*c.merit));
    }
  }
  // The same commands on the whole files: nothing said, the status bar idle,
  // the merits of this run.
  for (void (*command)(orv::fe::Context&) : {orv::fe::OnGrNucl, orv::fe::OnGrXray, orv::fe::OnGrSpc, orv::fe::OnGrCem}) {
    DamagedRun fe;
    command(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{});
    // A list of one entry, not an empty list: the command writes the status bar once even when it
    // has nothing to report.
    EXPECT_EQ(fe.ui.statuses, Messages{""});
  }
}

// Three files of one command are damaged in three ways. The message lists the losses in the order
// in which the files are read, and the loss of one file does not keep the others from being tried.
TEST(DamagedResults, SeveralLossesAreOneMessage) {
  DamagedRun fe;
  COrvaneView& v = *fe.view;
  replaceLine(fe / "N_Refl.res", 3, "garbage");
  orvtest::writeFile(fe / "RESULTI.res", "");
  fs::remove(fe / "PROMP2.res");
  orv::fe::OnGrNucl(fe.ctx);
  const std::string said =
      "N_Refl.res, line 3: \"garbage\" is not a line of numbers; 1 line passed over, 20 points are drawn.\n"
      "RESULTI.res holds no value for epsnp and epsni; not shown.\n"
      "CAN NOT FIND FILE:  XrayGraph\nPROMP2.res cannot be opened.";
  EXPECT_EQ(fe.ui.messages(), Messages{said});
  EXPECT_EQ(v.m_nNuTh, 20);
  EXPECT_TRUE(std::isnan(v.epsnp));
  EXPECT_TRUE(std::isnan(v.epsni));
  // The points around the line passed over are the file's.
  const Table t = orvtest::numbers(orvtest::nuclearGolden() / "N_Refl.res");
  EXPECT_EQ(v.m_NuThX[1], static_cast<float>(t[1][0]));
  // The third line is the bad one, so the file's fourth point moves up to index 2. No gap and no
  // zero point is left where it stood.
  EXPECT_EQ(v.m_NuThX[2], static_cast<float>(t[3][0]));
}

// Numbers too large for their fixed field stand in exponent form of the
// field's width; they read as any number.
TEST(DamagedResults, ExponentFormFieldsAreRead) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  // F11.3 then two 20-wide fields; F15.8 merits.
  orvtest::writeFile(fe / "PROMP2.res",
                     "      1.160    0.1000100000E+11    0.6433313672E+10\n"
                     "      1.410      9957093750.0000       1.234000E+10\n"
                     "      1.660         1.000000E+06      500000.000000\n");
  // The first and third values are equal, as an X-ray engine writes them; the one in between
  // differs, so reading the wrong field would show.
  orvtest::writeFile(fe / "RESULTI.res", " 0.12345678E+03     0.06710555 0.12345678E+03\n");
  // This file only supplies the number of points, three, so that PROMP2.res counts as complete.
  // Its values of 1 do not set the scale; the middle column of PROMP2.res does.
  orvtest::writeFile(fe / "xr.dat", "3\n1.16 1\n1.41 1\n1.66 1\n");
  v.IntexpP = 1;
  v.m_strXrExp = "xr.dat";
  v.g_nXrayRuns = 2;
  orv::fe::OnGrXray(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  ASSERT_EQ(v.m_nXrTh, 3);
  // Scaled by the largest measured value, 1e10.
  EXPECT_FLOAT_EQ(v.m_fXrExpMax, 1.00010e10f);
  // Multiplying by the scale gives back the file's value, so the check covers both the reading and
  // the division. The second point lies above the measured maximum, 1.234e10 against 1.0001e10,
  // and is not cut off at 1.
  EXPECT_FLOAT_EQ(v.m_XrThY[0] * v.m_fXrExpMax, 0.6433313672e10f);
  EXPECT_FLOAT_EQ(v.m_XrThY[1] * v.m_fXrExpMax, 1.234e10f);
  EXPECT_FLOAT_EQ(v.epsnp, 123.45678f);
}
