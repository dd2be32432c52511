// The measured reflectivity curves: reading, normalisation, the comparison
// windows and the files that cannot be used.
#include "engines/common/expdata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/common/cmpexp.h"
#include "support/test_support.h"

using orvtest::has;
using orvtest::inputError;

using namespace orv;

namespace {

constexpr int AS_MANY = -1000;  // the count line states the points given

// A temporary directory with the measured files, the options and the grid.
struct Exper {
  orvtest::TempDir dir;
  orvtest::CwdGuard cwd{dir.path()};  // the phases work in the working directory
  RUNOPTS opts;
  AGRID grid;
  EXPDATA ex;
  Protocol pr;

  Exper() {
    pr.open((dir / "T.RES").string());
    // Windows wide enough for every curve here, unless a test sets its own.
    opts.ACOMP2 = opts.ACOMP2D = 100;
    opts.lines = {17, 18, 13, 14, 21, 22};
  }
  void setGrid(float ut0, float step, int n) {
    opts.UT0 = ut0;
    opts.Ustep = step;
    opts.Nstep = n;
    makeAngleGrid(opts, grid);
  }
  void curve(const std::string& name, const std::vector<std::pair<float, float>>& pts, int count = AS_MANY) {
    std::string s = std::to_string(count == AS_MANY ? static_cast<int>(pts.size()) : count) + "   points\n";
    for (auto [x, y] : pts) s += std::to_string(x) + "  " + std::to_string(y) + "  comment\n";
    orvtest::writeFile(dir / name, s);
  }
  void nuclear(const std::string& name) {
    opts.NSPCEN = 1;
    opts.nuclFile = FileName(name);
  }
  void xray(const std::string& name) {
    opts.NSPCEX = 1;
    opts.xrayFile = FileName(name);
  }
  // The prompt or the delayed curve `name` switched on, with its window.
  void window(bool prompt, const std::string& name, float a1, float a2) {
    if (prompt) {
      xray(name);
      opts.ACOMP1 = a1;
      opts.ACOMP2 = a2;
    } else {
      nuclear(name);
      opts.ACOMP1D = a1;
      opts.ACOMP2D = a2;
    }
  }
  void read(Program l = Program::PellamSx) { RDEXPER(FileName("Refl.INP"), opts, grid, pr, l, ex); }
  std::string protocol() {
    pr.close();
    return orvtest::readFile(dir / "T.RES");
  }
};

const std::vector<std::pair<float, float>> FIVE = {{1, 10}, {2, 40}, {3, 20}, {4, 5}, {5, 2}};

}  // namespace

TEST(MeasuredCurves, DelayedCurveNormalisedWithWindowAndEcho) {
  Exper e;
  e.setGrid(0.5f, 0.1f, 56);  // 0.5 .. 6 mrad
  e.curve("nucl.dat", FIVE);
  e.nuclear("nucl.dat");
  e.opts.ACOMP1D = 2.5f;
  e.opts.ACOMP2D = 4.5f;
  e.read();
  EXPECT_EQ(e.ex.JEXPN, 5);
  EXPECT_FLOAT_EQ(e.ex.YEXPMAXN, 40);
  const float expect[] = {0.25f, 1, 0.5f, 0.125f, 0.05f};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_FLOAT_EQ(e.ex.XEXPN(i), static_cast<float>(i));
    EXPECT_FLOAT_EQ(e.ex.YEXPD(i), expect[i - 1]);
  }
  // The point at 2 mrad lies below the lower limit and is included.
  EXPECT_EQ(e.ex.JZ1D, 2);
  EXPECT_EQ(e.ex.JZ2D, 4);
  // The prompt curve is switched off: nothing of it is touched.
  EXPECT_EQ(e.ex.JEXPX, 0);
  EXPECT_EQ(e.ex.JZ1, 0);
  EXPECT_EQ(e.ex.JZ2, 0);
  EXPECT_EQ(e.ex.YEXPMAXX, 0);

  const std::string p = e.protocol();
  EXPECT_TRUE(has(p, "  Open Nucl.refl.exp.file     nucl.dat                        \n")) << p;
  EXPECT_TRUE(has(p, "  JEXPN =    5\n")) << p;
  EXPECT_TRUE(has(p, "  YEXPMAXN =    40\n")) << p;
  EXPECT_TRUE(has(p, " JEXPN,XEXPN(JEXPN),YEXPD(JEXPN)=   5 5 0.05\n")) << p;
  EXPECT_TRUE(has(p, " ACOMP1D,JZ1D= 2.5 2\n ACOMP2D,JZ2D= 4.5 4\n")) << p;
  EXPECT_FALSE(has(p, "X-ray")) << p;
}

// The limits are clamped to the measured angles and to the grid; the clamped
// values stay in the options (the closing block of LAYSPC.RES shows them).
TEST(MeasuredCurves, WindowLimitsClampedToDataAndGrid) {
  struct Case {
    float ut0, step;
    int n;
    float a1, a2;
    float c1, c2;
    int jz1, jz2;
  } cases[] = {
      {0.5f, 0.1f, 56, 0, 10, 1, 5, 1, 5},      // limits outside the data
      {2, 0.1f, 21, 0, 10, 2, 4, 2, 4},         // grid 2 .. 4 inside the data
      {0.5f, 0.1f, 56, 2.5f, 4.5f, 2.5f, 4.5f, 2, 4},
  };
  for (const Case& c : cases) {
    for (bool prompt : {false, true}) {
      Exper e;
      e.setGrid(c.ut0, c.step, c.n);
      e.curve("c.dat", FIVE);
      e.window(prompt, "c.dat", c.a1, c.a2);
      e.read();
      const float A1 = prompt ? e.opts.ACOMP1 : e.opts.ACOMP1D, A2 = prompt ? e.opts.ACOMP2 : e.opts.ACOMP2D;
      const int J1 = prompt ? e.ex.JZ1 : e.ex.JZ1D, J2 = prompt ? e.ex.JZ2 : e.ex.JZ2D;
      EXPECT_FLOAT_EQ(A1, c.c1) << c.ut0 << " " << prompt;
      EXPECT_NEAR(A2, c.c2, 1e-5) << c.ut0 << " " << prompt;
      EXPECT_EQ(J1, c.jz1) << c.ut0 << " " << prompt;
      EXPECT_EQ(J2, c.jz2) << c.ut0 << " " << prompt;
    }
  }
}

// A window of fewer than 3 measured points is refused at read time, for the
// prompt and the delayed curve alike, naming the option file, the lines and
// the limits as given, the curve and its measured range (1 to 5 mrad).
TEST(MeasuredCurves, WindowsOfFewerThanThreePointsAreRefused) {
  struct Case {
    const char* what;
    float ut0;  // the calculation grid: 56 angles from ut0 in steps of 0.1
    float a1, a2;
    const char* held;
  } cases[] = {
      {"the wrong way round", 0.5f, 4.5f, 2.5f, "holds 0 measured points"},
      {"-1 as the upper end", 0.5f, 1, -1, "holds 0 measured points"},
      {"above the data", 0.5f, 10, 20, "holds 1 measured points"},
      {"below the data", 0.5f, -5, 0.5f, "holds 0 measured points"},
      {"two points", 0.5f, 3.5f, 4.5f, "holds 2 measured points"},
      {"a grid below the data", -5.5f, 0, 10, "holds 0 measured points"},
  };
  for (const Case& c : cases) {
    for (bool prompt : {true, false}) {
      Exper e;
      e.setGrid(c.ut0, 0.1f, 56);
      e.curve("c.dat", FIVE);
      e.window(prompt, "c.dat", c.a1, c.a2);
      const std::string n1 = prompt ? "ACOMP1" : "ACOMP1D", n2 = prompt ? "ACOMP2" : "ACOMP2D";
      const std::string line1 = prompt ? "13" : "21", line2 = prompt ? "14" : "22";
      const std::string m = inputError([&] { e.read(); });
      for (const std::string& part :
           {"Refl.INP', line " + line1, n1 + " = " + fmtG(c.a1), n2 + " = " + fmtG(c.a2), "line " + line2 + " for " + n2,
            std::string(c.held), std::string("'c.dat' (measured from 1 to 5 mrad)"), std::string("at least 3")})
        EXPECT_TRUE(has(m, part)) << c.what << " " << prompt << ": " << part << "\n" << m;
    }
  }
}

// A curve measured from high to low angles is the curve measured upwards:
// the same points, intensities and windows, with one protocol line.
TEST(MeasuredCurves, FallingAnglesAreSortedWithTheirIntensities) {
  std::vector<std::pair<float, float>> falling(FIVE.rbegin(), FIVE.rend());
  for (bool prompt : {true, false}) {
    // Each directory is the working one while it is read.
    const auto readCurve = [prompt](const std::vector<std::pair<float, float>>& pts, std::string& protocol) {
      Exper e;
      e.setGrid(0.5f, 0.1f, 56);
      e.curve("c.dat", pts);
      if (prompt) e.xray("c.dat");
      else e.nuclear("c.dat");
      e.opts.ACOMP1 = e.opts.ACOMP1D = 1.5f;
      e.opts.ACOMP2 = e.opts.ACOMP2D = 4.5f;
      e.read(Program::Pellam);
      protocol = e.protocol();
      return e.ex;
    };
    struct Read {
      EXPDATA ex;
      std::string protocol;
    } up, down;
    up.ex = readCurve(FIVE, up.protocol);
    down.ex = readCurve(falling, down.protocol);
    const MeasuredCurve a = prompt ? promptCurve(up.ex) : delayedCurve(up.ex);
    const MeasuredCurve b = prompt ? promptCurve(down.ex) : delayedCurve(down.ex);
    ASSERT_EQ(b.n, 5);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(b.X[i], a.X[i]) << i;
      EXPECT_EQ(b.Y[i], a.Y[i]) << i;
    }
    EXPECT_EQ(b.JZ1, 1);
    EXPECT_EQ(b.JZ2, 4);
    EXPECT_EQ(b.JZ1, a.JZ1);
    EXPECT_EQ(b.JZ2, a.JZ2);
    const std::string line = " c.dat: the points do not rise in angle; sorted by rising angle\n";
    EXPECT_FALSE(has(up.protocol, line));
    const std::string& p = down.protocol;
    EXPECT_TRUE(has(p, line)) << p;
    // The echo of the last point is that of the highest angle.
    EXPECT_TRUE(has(p, prompt ? "JEXPX,XEXPX(JEXPX),YEXPX(JEXPX)=   5 5 0.05\n" : "JEXPN,XEXPN(JEXPN),YEXPD(JEXPN)=   5 5 0.05\n"))
        << p;
  }
}

TEST(MeasuredCurves, PromptEchoAndStepwiseLabels) {
  Exper e;
  e.setGrid(0.5f, 0.1f, 56);
  e.curve("x.dat", FIVE);
  e.curve("n.dat", FIVE);
  e.xray("x.dat");
  e.nuclear("n.dat");
  e.read(Program::Pellam);
  EXPECT_EQ(e.ex.JEXPX, 5);
  EXPECT_FLOAT_EQ(e.ex.YEXPMAXX, 40);
  const std::string p = e.protocol();
  const char* order[] = {"  Open X-refl.exp.file     x.dat", "  JEXPX=   5\n", "  YEXPMINX,YEXPMAXX =    2 40\n",
                         " JEXPX,XEXPX(JEXPX),YEXPX(JEXPX)=   5 5 0.05\n", "  Open Nuclear-refl.exp.file     n.dat",
                         "  JEXPN=   5\n", "  YEXPDMINN,YEXPDMAXN =    2 40\n", " ACOMP1D,JZ1D="};
  size_t at = 0;
  for (const char* l : order) {
    const size_t f = p.find(l, at);
    ASSERT_NE(f, std::string::npos) << l << "\n" << p;
    at = f + 1;
  }
}

// More than 900 points: the console message, the first 900 points used, and
// the count echoed as read.
TEST(MeasuredCurves, MoreThan900Points) {
  Exper e;
  e.setGrid(0.5f, 0.01f, 900);
  std::vector<std::pair<float, float>> pts;
  for (int i = 1; i <= 1000; ++i) pts.push_back({0.5f + 0.005f * i, static_cast<float>(i)});
  e.curve("x.dat", pts);
  e.xray("x.dat");
  e.opts.ACOMP2 = 5.0f;  // a window within the measured angles: no warning
  testing::internal::CaptureStdout();
  e.read();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "\n\n JEXPX should not be larger 900 !!! (file 'x.dat', line 1: JEXPX = 1000; the first 900 points are "
            "read)\n             \n\n\n");
  EXPECT_EQ(e.ex.JEXPX, 900);
  EXPECT_FLOAT_EQ(e.ex.YEXPMAXX, 900);  // the points after the 900th are not read
  EXPECT_FLOAT_EQ(e.ex.YEXPX(900), 1);
  EXPECT_TRUE(has(e.protocol(), "  JEXPX =    1000\n"));
}

// A count above 900 below the points the file holds: the first 900 points
// are read, and the points after the counted ones are said as for any count
// below the points (point i stands on line i + 1).
TEST(MeasuredCurves, ACountAbove900BelowThePoints) {
  const struct {
    int count, points;
    const char* warning;
  } cases[] = {{950, 1000, " warning: file 'n.dat' holds 1000 points, but line 1 gives JEXPN = 950: the 50 points from "
                           "line 952 on are not read\n"},
               {950, 951, " warning: file 'n.dat' holds 951 points, but line 1 gives JEXPN = 950: the point on line "
                          "952 is not read\n"},
               {950, 950, ""},
               {950, 920, ""}};
  for (const auto& c : cases) {
    Exper e;
    e.setGrid(0.5f, 0.01f, 900);
    std::vector<std::pair<float, float>> pts;
    for (int i = 1; i <= c.points; ++i) pts.push_back({0.5f + 0.005f * i, static_cast<float>(i)});
    e.curve("n.dat", pts, c.count);
    e.window(false, "n.dat", 0.5f, 5.0f);
    testing::internal::CaptureStdout();
    e.read();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, std::string("\n\n JEXPN should not be larger 900 !!! (file 'n.dat', line 1: JEXPN = 950; the first "
                               "900 points are read)\n             \n\n\n") +
                       c.warning)
        << c.points;
    EXPECT_EQ(e.ex.JEXPN, 900);
    EXPECT_FLOAT_EQ(e.ex.YEXPMAXN, 900);
  }
}

TEST(MeasuredCurves, UnusableFilesEndTheRunNamingTheFile) {
  struct Case {
    const char* what;
    std::vector<std::pair<float, float>> pts;
    int count;
    const char* message;
  } cases[] = {
      {"a count of 5 with 4 points", {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 5, "ends"},
      {"a count of 0", {}, 0, "at least 2 points"},
      {"a negative count", {{1, 1}}, -3, "at least 2 points"},
      {"one point", {{1, 1}}, AS_MANY, "holds 1 point: a measured curve or spectrum needs at least 2 points"},
      {"a zero maximum", {{1, 0}, {2, 0}}, AS_MANY, "must be positive"},
      {"a negative maximum", {{1, -1}, {2, -2}}, AS_MANY, "must be positive"},
  };
  for (const Case& c : cases) {
    Exper e;
    e.setGrid(0.5f, 0.1f, 56);
    e.curve("bad.dat", c.pts, c.count);
    e.nuclear("bad.dat");
    const std::string m = inputError([&] { e.read(); });
    EXPECT_TRUE(has(m, "bad.dat")) << c.what << ": " << m;
    EXPECT_TRUE(has(m, c.message)) << c.what << ": " << m;
  }
  Exper e;
  e.setGrid(0.5f, 0.1f, 56);
  e.nuclear("missing.dat");
  EXPECT_TRUE(has(inputError([&] { e.read(); }), "missing.dat"));
}

namespace {

// The X-ray form: one curve of up to 3500 points on a grid of up to 3500.
struct XrayExper : Exper {
  XGRID xgrid;
  XEXPDATA xex;
  void setXrayGrid(float ut0, float step, int n) {
    opts.UT0 = ut0;
    opts.Ustep = step;
    opts.Nstep = n;
    makeAngleGrid(opts, xgrid);
    opts.lines.ACOMP1 = 13;
    opts.lines.ACOMP2 = 14;
  }
  void readXray() { RDEXPERX(FileName("Refl.INP"), opts, xgrid, pr, xex); }
};

std::vector<std::pair<float, float>> points(int n) {
  std::vector<std::pair<float, float>> pts;
  for (int i = 1; i <= n; ++i) pts.push_back({0.5f + 0.01f * i, static_cast<float>(i % 97 + 1)});
  return pts;
}

}  // namespace

// 3500 points are read whole (the nuclear curves stop at 900); the maximum
// is echoed alone, the window found as for the nuclear curves.
TEST(MeasuredCurves, XrayCurveOfUpTo3500Points) {
  XrayExper e;
  e.setXrayGrid(0.5f, 0.01f, 3500);
  e.curve("x.dat", points(3500));
  e.xray("x.dat");
  e.opts.ACOMP1 = 1.0f;
  e.opts.ACOMP2 = 100.0f;
  e.readXray();
  EXPECT_EQ(e.xex.JEXP, 3500);
  EXPECT_FLOAT_EQ(e.xex.YEXPMAX, 97);
  EXPECT_FLOAT_EQ(e.xex.XEXP(3500), 35.5f);
  EXPECT_FLOAT_EQ(e.xex.YEXP(96), 1);
  EXPECT_EQ(e.xex.JZ1, 50);  // 1.0 mrad is point 50
  EXPECT_FLOAT_EQ(e.opts.ACOMP2, e.xgrid.UTM(3500));
  EXPECT_EQ(e.xex.JZ2, 3499);  // the last point at or below the last angle of the grid
  EXPECT_EQ(e.protocol(), "  YEXPMAX 97\n");
}

TEST(MeasuredCurves, XrayCurveLimits) {
  {
    XrayExper e;
    e.setXrayGrid(0.5f, 0.01f, 3500);
    e.curve("x.dat", points(3501));
    e.xray("x.dat");
    testing::internal::CaptureStdout();
    const std::string m = inputError([&] { e.readXray(); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n\n JEXP should not be larger 3500 !!!\n             STOP!!!\n\n\n");
    EXPECT_TRUE(has(m, "x.dat") && has(m, "line 1") && has(m, "JEXP = 3501") && has(m, "2 to 3500")) << m;
  }
  // The window must hold three points: two are fitted exactly by every shift.
  struct Case {
    float A1, A2;
    const char* inMessage;  // "" when accepted
  };
  const Case cases[] = {{2.5f, 4.5f, ""}, {2.5f, 3.5f, "holds 2 measured points"}, {0.2f, 0.6f, "holds 0 measured points"}};
  for (const Case& c : cases) {
    XrayExper e;
    e.setXrayGrid(0.5f, 0.1f, 56);
    e.curve("x.dat", FIVE);
    e.xray("x.dat");
    e.opts.ACOMP1 = c.A1;
    e.opts.ACOMP2 = c.A2;
    const std::string m = inputError([&] { e.readXray(); });
    if (*c.inMessage == 0) {
      EXPECT_EQ(m, "");
      EXPECT_EQ(e.xex.JZ1, 2);
      EXPECT_EQ(e.xex.JZ2, 4);
    } else {
      EXPECT_TRUE(has(m, "Refl.INP") && has(m, "line 13") && has(m, "line 14 for ACOMP2") && has(m, c.inMessage) &&
                  has(m, "at least 3"))
          << m;
    }
  }
}

// The console lines of reading the curve the test set up (its warnings).
namespace {
std::string warningsOf(Exper& e) {
  testing::internal::CaptureStdout();
  const std::string m = inputError([&] { e.read(); });
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(m, "");
  return out;
}
}  // namespace

// A window reaching beyond the data by more than half its width, below and
// above taken together, is warned of: -3 to 9 mrad on data from 1 to 5
// (4 + 4 of 12) as well as 1 to 12 (7 of 11); 0 to 7 (1 + 2 of 7) and -1 to
// 7 (2 + 2, just half of 8) are not.
TEST(MeasuredCurves, WindowsFarWiderThanTheDataAreWarnedOf) {
  struct Case {
    float a1, a2;
    bool warned;
  } cases[] = {{-3, 9, true}, {1, 12, true}, {0, 7, false}, {-1, 7, false}, {1, 5, false}};
  for (const Case& c : cases) {
    Exper e;
    e.setGrid(0.5f, 0.5f, 30);  // 0.5 .. 15 mrad
    e.curve("c.dat", FIVE);
    e.window(false, "c.dat", c.a1, c.a2);
    const std::string out = warningsOf(e);
    EXPECT_EQ(has(out, " warning: the comparison window ACOMP1D = " + fmtG(c.a1) + " to ACOMP2D = " + fmtG(c.a2) +
                           " mrad (Refl.INP, lines 21 and 22) reaches beyond the data of 'c.dat' (measured from 1 "
                           "to 5 mrad) by more than half its width"),
              c.warned)
        << c.a1 << " " << c.a2 << ": " << out;
  }
}

// Measured angles beyond the calculated ones are compared with the
// extrapolated end intervals: one warning per curve counts the points beyond
// and the farthest distance, once a point lies more than one grid step out
// (less is what a shifted angle scale gives).
TEST(MeasuredCurves, PointsBeyondTheCalculatedAnglesAreWarnedOf) {
  struct Case {
    const char* what;
    std::vector<std::pair<float, float>> pts;
    const char* says;  // "" when quiet
  } cases[] = {
      {"inside", FIVE, ""},
      {"one step below and above", {{0, 5}, {1, 10}, {2, 40}, {3, 20}, {4, 5}, {5, 2}, {6, 1}}, ""},
      {"two steps above",
       {{1, 10}, {2, 40}, {3, 20}, {4, 5}, {5, 2}, {6, 1}, {7, 1}},
       " warning: 2 of the 7 measured points of 'c.dat' lie beyond the calculated angles 1 to 5 mrad (Refl.INP, "
       "lines 18 to 20), up to 2 mrad: the computed curve is extrapolated there from its end intervals\n"},
      {"on both sides",
       {{-1.5f, 1}, {1, 10}, {2, 40}, {3, 20}, {4, 5}, {5.5f, 2}},
       " warning: 2 of the 6 measured points of 'c.dat' lie beyond the calculated angles 1 to 5 mrad (Refl.INP, "
       "lines 18 to 20), up to 2.5 mrad"},
  };
  for (const Case& c : cases) {
    for (bool prompt : {true, false}) {
      Exper e;
      e.setGrid(1.0f, 1.0f, 5);  // 1 .. 5 mrad
      e.opts.lines.UT0 = 18;
      e.opts.lines.Nstep = 20;
      e.curve("c.dat", c.pts);
      e.window(prompt, "c.dat", 1, 5);
      const std::string out = warningsOf(e);
      if (*c.says == 0) EXPECT_EQ(out, "") << c.what;
      else EXPECT_EQ(out.rfind(c.says, 0), 0u) << c.what << ": " << out;
      EXPECT_EQ(prompt ? e.ex.JEXPX : e.ex.JEXPN, static_cast<int>(c.pts.size()));
    }
  }
}

// A first line below the points the file holds reads that many points, and
// says so naming both counts and the first line not read; lines of comment
// or blanks after the points are no points.
TEST(MeasuredCurves, ACountBelowThePointsReadsTheCountedOnes) {
  struct Case {
    int count;
    std::string tail;
    const char* says;
  } cases[] = {
      {3, "", " warning: file 'c.dat' holds 5 points, but line 1 gives JEXPN = 3: the 2 points from line 5 on are not read\n"},
      {4, "", " warning: file 'c.dat' holds 5 points, but line 1 gives JEXPN = 4: the point on line 6 is not read\n"},
      {5, "\n   \nmeasured on the 3rd\n", ""},
      {3, "\nend of data\n",
       " warning: file 'c.dat' holds 5 points, but line 1 gives JEXPN = 3: the 2 points from line 5 on are not read\n"},
  };
  for (const Case& c : cases) {
    Exper e;
    e.setGrid(1.0f, 0.5f, 9);  // 1 .. 5 mrad
    e.curve("c.dat", FIVE, c.count);
    orvtest::writeFile(e.dir / "c.dat", orvtest::readFile(e.dir / "c.dat") + c.tail);
    e.window(false, "c.dat", 1, 5);
    EXPECT_EQ(warningsOf(e), c.says) << c.count;
    EXPECT_EQ(e.ex.JEXPN, c.count);
    EXPECT_FLOAT_EQ(e.ex.XEXPN(c.count), static_cast<float>(c.count));
  }
}

// Counts of 0 or less inside the window are left out by the weighted fit
// (weights 1/count^J) and the logarithmic one (J = 0): their number is said
// once; the simplex fits (J >= 10) use every point, and points outside the
// window do not count.
TEST(MeasuredCurves, CountsOfZeroOrLessLeftOutOfTheFitAreCounted) {
  const std::vector<std::pair<float, float>> pts = {{1, 10}, {2, 0}, {3, -4}, {4, 5}, {5, 0}, {6, 3}};
  struct Case {
    float J, a1, a2;
    const char* says;
  } cases[] = {
      {1, 1, 6,
       " warning: 3 of the 6 measured points in the comparison window of 'c.dat' have a count of 0 or less: the "
       "weighted fit of scale and background (JFITD = 1: weights 1/count^1) leaves them out\n"},
      {-0.5f, 1, 6, "(JFITD = -0.5: weights 1/count^-0.5) leaves them out\n"},
      {0, 1, 6, "have a count of 0 or less: the logarithmic fit of the scale (JFITD = 0) leaves them out\n"},
      {1, 3, 6, " warning: 2 of the 4 measured points in the comparison window of 'c.dat' have a count"},
      {1, 4, 6, " warning: 1 of the 3 measured points in the comparison window of 'c.dat' has a count of 0 or less: "
                "the weighted fit of scale and background (JFITD = 1: weights 1/count^1) leaves it out\n"},
      {12, 1, 6, ""},
  };
  for (const Case& c : cases) {
    Exper e;
    e.setGrid(1.0f, 0.5f, 11);  // 1 .. 6 mrad
    e.curve("c.dat", pts);
    e.window(false, "c.dat", c.a1, c.a2);
    e.opts.JFITD = c.J;
    const std::string out = warningsOf(e);
    if (*c.says == 0) EXPECT_EQ(out, "") << c.J;
    else EXPECT_TRUE(has(out, c.says)) << c.J << " " << c.a1 << ": " << out;
  }
}
