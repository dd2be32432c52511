// The simplex fit driver with injected cost functions and stop checks.
#include "engines/common/amoeba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "support/test_support.h"

using orvtest::has;

using namespace orv;

namespace {

// A fit of the cells (1,1) = x and (2,1) = y with the given start values and
// steps, and what the cost function saw.
struct Fit {
  orvtest::TempDir dir;
  Protocol pr;
  PARSET par;
  PTABLE YV, start, YVV;
  SIMPLEX s;
  std::vector<std::pair<float, float>> seen;  // (x, y) of every evaluation
  std::string console;

  Fit(float x0, float y0, float sx, float sy) {
    pr.open((dir / "T.RES").string());
    add(1, 1, sx);
    add(2, 1, sy);
    YV(1, 1) = x0;
    YV(2, 1) = y0;
    YV(5, 5) = 7;  // a cell no parameter names
    start = YV;
    YVV = YV;
  }
  void add(int in1, int ip1, float sp1, int in2 = 0, int ip2 = 0, float f2 = 0) {
    PSET& p = par.list(++par.ITFIN);
    p = {in1, ip1, sp1, in2, ip2, f2};
    par.lines(par.ITFIN) = par.ITFIN + 1;  // NEXT.INP: one set a line after line 1
  }
  template <class Cost>
  void run(Cost cost, StopCheck stop = [] { return false; }, AmoebaVariant v = AMOEBA_NUCLEAR) {
    testing::internal::CaptureStdout();
    AMOEBA(
        par, YV, start, YVV, s,
        [&](PTABLE& T) {
          seen.push_back({T(1, 1), T(2, 1)});
          return cost(T);
        },
        stop, v, pr);
    console = testing::internal::GetCapturedStdout();
  }
  std::string protocol() {
    pr.close();
    return orvtest::readFile(dir / "T.RES");
  }
};

float bowl(const PTABLE& T) {
  const float x = T(1, 1), y = T(2, 1);
  return (x - 1) * (x - 1) + (y + 2) * (y + 2);
}

}  // namespace

// Vertex 1 is the table as read; vertex j+1 moves parameter j by its step.
TEST(Amoeba, StartVerticesAndConvergence) {
  Fit f(3, 5, 0.5f, -1);
  f.run(bowl);
  ASSERT_GE(f.seen.size(), 3u);
  EXPECT_EQ(f.seen[0], (std::pair<float, float>{3, 5}));
  EXPECT_EQ(f.seen[1], (std::pair<float, float>{3.5f, 5}));
  EXPECT_EQ(f.seen[2], (std::pair<float, float>{3, 4}));

  // Converged: the spread of the costs is below the tolerance, and the best
  // vertex lies at the minimum (1, -2).
  EXPECT_LT(f.s.RTOL, FTOL);
  EXPECT_LT(f.s.ITER, ITMAX);
  EXPECT_NEAR(f.YVV(1, 1), 1.0f, 0.05f);
  EXPECT_NEAR(f.YVV(2, 1), -2.0f, 0.05f);
  EXPECT_LT(f.s.YAMO(f.s.ILO), 0.001);
  EXPECT_EQ(f.s.NEVAL, static_cast<int>(f.seen.size()));
  EXPECT_EQ(f.YVV(5, 5), 7);

  EXPECT_EQ(f.console, " start AMOEBA !\n realization ITF 1\n realization ITF 2\n realization ITF 3\n");
  const std::string p = f.protocol();
  const char* start[] = {"\n start AMOEBA !\n",
                         "\n realization ITF 1\n in1(J),ip1(J),YVV(in1(J),ip1(J))= 1 1 3\n"
                         " in1(J),ip1(J),YVV(in1(J),ip1(J))= 2 1 5\n"
                         " realization  1YVV,Fmin=    3.000000    5.000000   53.000000\n",
                         "\n realization ITF 2\n in1(J),ip1(J),YVV(in1(J),ip1(J))= 1 1 3.5\n"
                         " in1(J),ip1(J),YVV(in1(J),ip1(J))= 2 1 5\n"
                         " realization  2YVV,Fmin=    3.500000    5.000000   55.250000\n",
                         "\n realization ITF 3\n", " realization  3YVV,Fmin=    3.000000    4.000000   40.000000\n"
                                                    " end of main calculation for each realization ITF\n\n\n"
                                                    " RTOL, FTOL= 30.5 0.001\n"};
  size_t at = 0;
  for (const char* l : start) {
    const size_t found = p.find(l, at);
    ASSERT_NE(found, std::string::npos) << l << "\n" << p;
    at = found + 1;
  }
  const std::string end = "  best ! " + fmtG(f.s.PAMO(f.s.ILO, 1)) + " " + fmtG(f.s.YAMO(f.s.ILO)) + "\n  best ! " +
                          fmtG(f.s.PAMO(f.s.ILO, 2)) + " " + fmtG(f.s.YAMO(f.s.ILO)) +
                          "\n ITFIN amoeba = " + std::to_string(f.s.ITER) + "\n FIN\n";
  EXPECT_EQ(p.substr(p.size() - end.size()), end) << p;
}

// A cost that grows with every evaluation never lets the simplex converge.
TEST(Amoeba, IterationLimit) {
  for (AmoebaVariant v : {AMOEBA_NUCLEAR, AMOEBA_SPECTRA}) {
    Fit f(3, 5, 0.5f, -1);
    int k = 0;
    std::FILE* in = std::freopen("/dev/null", "r", stdin);  // the pause reads an empty input
    ASSERT_NE(in, nullptr);
    f.run([&](const PTABLE&) { return static_cast<float>(++k); }, [] { return false; }, v);
    EXPECT_EQ(f.s.ITER, ITMAX);
    const std::string p = f.protocol();
    const bool nuclear = v.limit == IterLimit::Protocol;
    EXPECT_EQ(has(p, "\n Amoeba exceeding maximum iterations.\n"), nuclear);
    EXPECT_EQ(has(f.console, "\n Amoeba exceeding maximum iterations.\n"), !nuclear) << f.console;
    EXPECT_TRUE(has(p, " ITFIN amoeba = 500\n FIN\n"));
    // Each iteration was a reflection, a contraction and a shrink of two vertices.
    EXPECT_EQ(f.s.NEVAL, 3 + 4 * ITMAX);
    // The best vertex is vertex 1 (the lowest cost ever seen), the table as read.
    EXPECT_EQ(f.YVV(1, 1), 3);
    EXPECT_EQ(f.YVV(2, 1), 5);
  }
}

TEST(Amoeba, StopCheckEndsAfterOneIteration) {
  Fit f(3, 5, 0.5f, -1);
  int checks = 0;
  f.run(bowl, [&] { return ++checks >= 1; });
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(f.s.ITER, 1);
  // The best vertex of the simplex as it stands after that iteration.
  float best = std::numeric_limits<float>::infinity();
  std::pair<float, float> at;
  for (int i = 1; i <= 3; ++i) {
    PTABLE T;
    T(1, 1) = static_cast<float>(f.s.PAMO(i, 1));
    T(2, 1) = static_cast<float>(f.s.PAMO(i, 2));
    if (bowl(T) < best) {
      best = bowl(T);
      at = {T(1, 1), T(2, 1)};
    }
  }
  EXPECT_EQ(f.YVV(1, 1), at.first);
  EXPECT_EQ(f.YVV(2, 1), at.second);
  EXPECT_TRUE(has(f.protocol(), " ITFIN amoeba = 1\n"));
}

// A tied cell receives the value of its parameter in every evaluation and in
// the result, whatever the factor f2 says.
TEST(Amoeba, TiedCellsFollowTheirParameter) {
  Fit f(3, 5, 0.5f, -1);
  f.par.list(1).in2 = 3;
  f.par.list(1).ip2 = 4;
  f.par.list(1).f2 = -2.5f;
  int calls = 0;
  f.run([&](const PTABLE& T) {
    ++calls;
    EXPECT_EQ(T(3, 4), T(1, 1));
    return bowl(T);
  });
  EXPECT_GT(calls, 10);
  EXPECT_EQ(f.YVV(3, 4), f.YVV(1, 1));
  EXPECT_TRUE(has(f.protocol(), " in2(J),ip2(J),YVV(in2(J),ip2(J))= 3 4 3.5\n"));
}

// Whatever the cost function leaves in the table (the model conversion writes
// constrained values back), the next evaluation starts from the start table.
TEST(Amoeba, EveryEvaluationStartsFromTheStartTable) {
  Fit f(3, 5, 0.5f, -1);
  f.run([&](PTABLE& T) {
    EXPECT_EQ(T(5, 5), 7);
    const float c = bowl(T);
    T(5, 5) = -1;
    T(1, 1) = 100;  // a listed cell changed by the conversion
    return c;
  });
  EXPECT_NEAR(f.YVV(1, 1), 1.0f, 0.05f);
  EXPECT_EQ(f.YVV(5, 5), 7);
}

// Costs that are not finite rank below every finite cost: vertex 1 (x = 3)
// lies in a region without a finite cost, the minimum at x = 2 lies next to it.
TEST(Amoeba, NonFiniteCostsRankWorst) {
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    Fit f(3, 0, -1, 0.5f);
    f.run([&](const PTABLE& T) {
      const float x = T(1, 1), y = T(2, 1);
      return x > 2.5f ? bad : (x - 2) * (x - 2) + y * y;
    });
    EXPECT_NEAR(f.YVV(1, 1), 2.0f, 0.05f);
    EXPECT_NEAR(f.YVV(2, 1), 0.0f, 0.05f);
    EXPECT_TRUE(std::isinf(f.s.YAMO(1)) || f.s.PAMO(1, 1) < 2.5);
  }
}

// Without one finite cost among the start vertices the spread of the costs is
// undefined and no step can be judged: the fit ends after the start simplex
// (n + 1 evaluations, not ITMAX iterations), saying so on both outputs. One
// finite start vertex is enough for the search to go on.
TEST(Amoeba, StartSimplexWithoutAFiniteCostEndsTheFit) {
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    Fit f(3, 5, 0.5f, -1);
    f.run([&](const PTABLE&) { return bad; });
    EXPECT_EQ(f.seen.size(), 3u);
    EXPECT_EQ(f.s.ITER, 0);
    EXPECT_TRUE(f.s.startNotFinite);
    EXPECT_FLOAT_EQ(f.YVV(1, 1), 3);  // vertex 1, the table as read
    EXPECT_FLOAT_EQ(f.YVV(2, 1), 5);
    EXPECT_TRUE(has(f.console, std::string(AMOEBA_NOT_FINITE) + "\n")) << f.console;
    const std::string p = f.protocol();
    EXPECT_TRUE(has(p, std::string(AMOEBA_NOT_FINITE) + "\n")) << p;
    EXPECT_FALSE(has(p, "RTOL")) << p;
    EXPECT_TRUE(has(p, "ITFIN amoeba = 0\n FIN\n")) << p;
  }
  Fit f(3, 5, 0.5f, -1);
  f.run([](const PTABLE& T) { return T(1, 1) == 3.5f ? bowl(T) : std::numeric_limits<float>::infinity(); });
  EXPECT_FALSE(f.s.startNotFinite);
  EXPECT_GT(f.s.ITER, 0);
  EXPECT_FALSE(has(f.console, AMOEBA_NOT_FINITE));
}

TEST(Amoeba, ToleranceIsAbsolute) {
  for (double spread : {0.0, 0.0004, 0.0006}) {
    Fit f(3, 5, 0.5f, -1);
    f.run([&](const PTABLE& T) { return T(1, 1) == 3 && T(2, 1) == 5 ? 10.0f : static_cast<float>(10 + spread); });
    if (spread < 0.0005) {
      EXPECT_EQ(f.s.ITER, 0) << spread;
      EXPECT_EQ(f.s.NEVAL, 3);
      EXPECT_EQ(f.YVV(1, 1), 3);
      EXPECT_EQ(f.YVV(2, 1), 5);
    } else {
      EXPECT_GT(f.s.ITER, 0) << spread;
    }
    if (spread == 0) {
      EXPECT_EQ(f.s.ILO, 1);
      EXPECT_EQ(f.s.IHI, 2);
      EXPECT_EQ(f.s.INHI, 1);
    }
  }
}

// A window that follows the fit reads the protocol file while it grows: at
// each evaluation the file on disk holds the merit line of the one before.
TEST(Amoeba, EachEvaluationsMeritLineReachesTheFileAtOnce) {
  Fit f(0, 0, 1, 1);
  int n = 0, late = 0;
  f.run([&](const PTABLE& T) {
    if (n > 0 && !has(orvtest::readFile(f.dir / "T.RES"), "merit of evaluation " + std::to_string(n) + "\n")) ++late;
    f.pr.put("merit of evaluation " + std::to_string(++n));
    return bowl(T);
  });
  EXPECT_GT(n, 10);
  EXPECT_EQ(late, 0);
}

TEST(Amoeba, EmptyListDoesNothing) {
  Fit f(3, 5, 0.5f, -1);
  f.par.ITFIN = 0;
  f.YVV(1, 1) = 42;
  int calls = 0;
  f.run([&](const PTABLE&) { return static_cast<float>(++calls); });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(f.console, "");
  EXPECT_EQ(f.protocol(), "");
  EXPECT_EQ(f.YVV(1, 1), 42);
}

// Vertex lines of more than six values go on in lines of values alone; the
// spectra echo has its own lines instead.
TEST(Amoeba, VertexEchoLayouts) {
  Fit f(1, 2, 0.5f, 0.5f);
  for (int r = 3; r <= 7; ++r) {
    f.add(r, 1, 0.5f);
    f.YV(r, 1) = static_cast<float>(r);
  }
  f.start = f.YV;
  auto sum = [](const PTABLE& T) {
    float c = 0;
    for (int r = 1; r <= 7; ++r) c += T(r, 1) * T(r, 1);
    return c;
  };
  f.run(sum, [] { return true; });
  const std::string p = f.protocol();
  EXPECT_TRUE(has(p, " realization  1YVV,Fmin=    1.000000    2.000000    3.000000    4.000000    5.000000    6.000000\n"
                     "    7.000000  140.000000\n"))
      << p;

  Fit g(3, 5, 0.5f, -1);
  g.run(bowl, [] { return true; }, AMOEBA_SPECTRA);
  const std::string q = g.protocol();
  EXPECT_TRUE(has(q, "\n realization ITF 2\n J,ITF-1= 1 1\n for IF J=ITF-1:sp1(J),YVV(in1(J),ip1(J)) 0.5 3 3.5\n"
                     " in1(J),ip1(J),YVV(in1(J),ip1(J))= 1 1 3.5\n J,ITF-1= 2 1\n"
                     " in1(J),ip1(J),YVV(in1(J),ip1(J))= 2 1 5\n  main! 2 3.5 5 55.25\n"))
      << q;
  EXPECT_FALSE(has(q, "YVV,Fmin="));
  EXPECT_FALSE(has(q, "end of main calculation"));
}

namespace {

// The X-ray simplex program's labels: the moved parameter of a start vertex
// and the iterations at the end.
TEST(Amoeba, XrayLabels) {
  Fit f(3, 5, 0.5f, -1);
  f.run(bowl, [] { return true; }, AMOEBA_XRAY);
  const std::string p = f.protocol();
  EXPECT_TRUE(has(p, "\n realization ITF 2\n J,ITF-1= 1 1\n J=ITF-1:sp1(J) 0.5 3 3.5\n"
                     " in1(J),ip1(J),YVV(in1(J),ip1(J))= 1 1 3.5\n"))
      << p;
  EXPECT_TRUE(has(p, "\n ITER amoeba = 1\n FIN\n")) << p;
  EXPECT_FALSE(has(p, "ITFIN amoeba"));
}

}  // namespace

// The Fe thickness of a layer fit, from 200 A with a step of 10 A (measured
// curve made at 220 A): the reflection 220 is by far the best point, but the
// expansion 230 beats the old best vertex 210 and is kept; the two vertices
// (230, 210) then agree within FTOL. The result is the best point evaluated,
// 220, while the vertices, evaluations and iterations stay as the search made
// them. The same after a stop file that ends the first iteration, and after
// the iteration limit of a search that never converges once it has passed
// over 220 (230 costs 0.005, so the spread stays above FTOL, and every later
// point costs more than the one before).
TEST(Amoeba, BestPointEvaluatedIsTheResult) {
  struct Case {
    const char* name;
    bool stopAfterFirst;
    bool diverge;  // the costs after the first iteration grow without end
    int ITER, NEVAL;
    float vertexMerit;  // of the best vertex at the end, 230
    const char* asWritten;
  };
  const Case cases[] = {
      {"tolerance", false, false, 1, 4, 0.01116f, "0.01116"},
      {"stop file", true, false, 1, 4, 0.01116f, "0.01116"},
      // Iterations 2..500: a reflection, a contraction and a shrink each.
      {"iteration limit", false, true, ITMAX, 4 + 3 * (ITMAX - 1), 0.005f, "0.005"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fit f(200, 0, 10, 0);
    f.par.ITFIN = 1;
    int k = 0;
    f.run(
        [&](const PTABLE& T) {
          ++k;
          if (k > 4 && c.diverge) return static_cast<float>(10 + k);
          const float x = T(1, 1);
          if (x == 200) return 0.01673f;
          if (x == 210) return 0.01134f;
          if (x == 220) return 0.000208f;
          if (x == 230) return c.vertexMerit;
          ADD_FAILURE() << "unexpected point " << x;
          return 1.0f;
        },
        [&] { return c.stopAfterFirst; });
    ASSERT_GE(f.seen.size(), 4u);
    const float firstFour[] = {200, 210, 220, 230};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.seen[static_cast<size_t>(i)].first, firstFour[i]);
    EXPECT_EQ(f.s.ITER, c.ITER);
    EXPECT_EQ(f.s.NEVAL, c.NEVAL);
    // The simplex as the search left it: 230 replaced 200 and is its best vertex.
    EXPECT_EQ(f.s.PAMO(1, 1), 230);
    EXPECT_EQ(f.s.ILO, 1);
    EXPECT_EQ(f.s.YAMO(1), static_cast<double>(c.vertexMerit));

    EXPECT_TRUE(f.s.tookBest);
    EXPECT_FALSE(f.s.endedAtStart);
    EXPECT_EQ(f.YVV(1, 1), 220);
    const std::string end = " AMOEBA: the best point evaluated (merit 0.000208) is better than the best vertex (merit " +
                            std::string(c.asWritten) + "): the final calculation uses it\n  best ! 220 " +
                            fmtG(static_cast<double>(0.000208f)) + "\n ITFIN amoeba = " + std::to_string(c.ITER) +
                            "\n FIN\n";
    const std::string p = f.protocol();
    ASSERT_GE(p.size(), end.size());
    EXPECT_EQ(p.substr(p.size() - end.size()), end) << p;
  }
}

// When the best vertex is the best point evaluated, nothing changes: no line.
TEST(Amoeba, BestVertexKeptWhenNothingBetterWasEvaluated) {
  Fit f(3, 5, 0.5f, -1);
  f.run(bowl);
  EXPECT_FALSE(f.s.tookBest);
  EXPECT_EQ(f.YVV(1, 1), static_cast<float>(f.s.PAMO(f.s.ILO, 1)));
  EXPECT_EQ(f.YVV(2, 1), static_cast<float>(f.s.PAMO(f.s.ILO, 2)));
  EXPECT_FALSE(has(f.protocol(), "best point evaluated"));
}

// Start costs that already agree within FTOL end the fit without an
// iteration: the result is the best start vertex, and both outputs say which
// (the table as read, or the table as read with one step), with the NEXT.INP
// lines of the steps. A fit that iterates, and a start simplex without a
// finite cost (which has its own line), give no such warning.
TEST(Amoeba, FitEndedAtItsStartWarns) {
  const std::string steps = ": the steps of NEXT.INP (lines 2, 3) change the merit by less than the tolerance 0.001; "
                            "larger steps may help\n";
  const std::string twoSets = " AMOEBA: no iteration ran, the values are the start values" + steps;
  const std::string oneSet =
      " AMOEBA: no iteration ran, the values are the start values: the steps of NEXT.INP (line 2) change the "
      "merit by less than the tolerance 0.001; larger steps may help\n";
  const std::string stepped =
      " AMOEBA: no iteration ran, the values are the start values with the step of NEXT.INP line ";
  struct Case {
    const char* name;
    int sets;
    float (*cost)(const PTABLE&);
    std::string warning;  // empty: none
    float x, y;           // the result
  };
  const Case cases[] = {
      {"flat, two sets", 2, [](const PTABLE& T) { return T(1, 1) == 3 ? 0.045006f : 0.045039f; }, twoSets, 3, 5},
      {"flat, one set", 1, [](const PTABLE&) { return 10.0f; }, oneSet, 3, 5},
      // The vertex that moves x by 0.5 (the set of line 2), or y by -1 (line
      // 3), is the best: the values are not the start values.
      {"flat, the first step best", 2, [](const PTABLE& T) { return T(1, 1) == 3.5f ? 0.045006f : 0.045039f; },
       stepped + "2 (the best vertex of the start simplex)" + steps, 3.5f, 5},
      {"flat, the second step best", 2, [](const PTABLE& T) { return T(2, 1) == 4 ? 0.045006f : 0.045039f; },
       stepped + "3 (the best vertex of the start simplex)" + steps, 3, 4},
      // Every merit 0: nothing was compared, and no step can help.
      {"every merit 0", 2, [](const PTABLE&) { return 0.0f; },
       " AMOEBA: no iteration ran, the values are the start values: every vertex of the start simplex has the merit "
       "0, so nothing is compared (are the weights of the merit 0?) and no step of NEXT.INP can change it\n",
       3, 5},
      {"bowl", 2, bowl, "", 0, 0},
      {"not finite", 2, [](const PTABLE&) { return std::numeric_limits<float>::infinity(); }, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fit f(3, 5, 0.5f, -1);
    f.par.ITFIN = c.sets;
    f.run(c.cost);
    const std::string p = f.protocol();
    EXPECT_EQ(f.s.endedAtStart, !c.warning.empty());
    if (c.warning.empty()) {
      EXPECT_FALSE(has(f.console, "no iteration ran")) << f.console;
      EXPECT_FALSE(has(p, "no iteration ran")) << p;
      continue;
    }
    EXPECT_EQ(f.s.ITER, 0);
    EXPECT_EQ(f.s.NEVAL, c.sets + 1);
    EXPECT_EQ(f.YVV(1, 1), c.x);
    EXPECT_EQ(f.YVV(2, 1), c.y);
    EXPECT_TRUE(has(f.console, c.warning)) << f.console;
    // In the protocol after the spread that ended the fit, before the result.
    const size_t at = p.find(c.warning);
    ASSERT_NE(at, std::string::npos) << p;
    EXPECT_LT(p.rfind("RTOL, FTOL=", at), at);
    const std::string best = "  best ! " + fmtG(static_cast<double>(c.x)) + " ";
    EXPECT_EQ(p.compare(at + c.warning.size(), best.size(), best), 0) << p;
  }
}
