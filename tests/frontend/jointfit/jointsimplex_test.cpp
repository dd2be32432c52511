// The simplex of the AMOEBA JOINT fit with an injected cost: the points it
// evaluates, the vertices after each move and its log, against tables worked
// out by hand.
#include "frontend/jointfit/jointsimplex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using orv::fe::SimplexRun;
using Point = SimplexRun::Point;

// The merits of the joint fits are floats.
float quadratic(const Point& p) { return static_cast<float>((p[0] - 36) * (p[0] - 36) / 100); }
float bowl(const Point& p) { return static_cast<float>(p[0] * p[0] + p[1] * p[1]); }

struct Evaluation {
  Point p;
  const char* label;  // "YPR" or "YPRR", as logged
  friend bool operator==(const Evaluation&, const Evaluation&) = default;
};
std::ostream& operator<<(std::ostream& o, const Evaluation& e) {
  o << e.label << " (";
  for (double x : e.p) o << x << " ";
  return o << ")";
}

struct Harness {
  float (*f)(const Point&);
  int failing = 0;     // this cost call (from 1) fails: an infinite merit
  int stopAfter = 0;   // the stop value is 0 after this iteration (0: never)
  std::vector<Point> points{};
  std::vector<Evaluation> evaluations{};
  std::string log{};
  int stops = 0;

  SimplexRun start(const std::vector<Point>& vertices) {
    SimplexRun run;
    run.P = vertices;
    for (const Point& p : vertices) run.Y.push_back(f(p));
    return run;
  }
  orv::fe::SimplexHooks hooks() {
    orv::fe::SimplexHooks h;
    h.cost = [this](const Point& p) {
      points.push_back(p);
      return static_cast<int>(points.size()) == failing ? INFINITY : f(p);
    };
    h.stop = [this] { return ++stops == stopAfter ? 0u : 1u; };
    h.log = [this](const std::string& t) {
      log += t;
      if (t.rfind(" YPR=", 0) == 0) evaluations.push_back({points.back(), "YPR"});
      if (t.rfind(" YPRR=", 0) == 0) evaluations.push_back({points.back(), "YPRR"});
    };
    return h;
  }
};

TEST(JointSimplex, OneParameterMovesAsWorkedOutByHand) {
  struct Case {
    const char* name;
    std::vector<double> start;  // the two vertices of the one parameter
    int iterations;             // the limit
    int failing;
    std::vector<Evaluation> evaluations;
    std::vector<double> vertices;  // after the iterations
  };
  const Case cases[] = {
      // (x - 36)^2 / 100 from 20 and 23: the reflection 26 beats 23, and so
      // does the expansion 29, which is kept; again from 29: 35, then 41 (0.25
      // < 0.49) kept. Then the reflection 53 is worse than both, and the
      // contractions halve in on 36: 35, 38, 36.5, 35.75, 36.125, 35.9375.
      // The spread 2 |0.000625 - 0.00015625| of the 8th iteration is below
      // FTOL: it is the last.
      {"expansions kept, then contractions", {20, 23}, 500, 0,
       {{{26}, "YPR"}, {{29}, "YPRR"},
        {{35}, "YPR"}, {{41}, "YPRR"},
        {{53}, "YPR"}, {{35}, "YPRR"},
        {{29}, "YPR"}, {{38}, "YPRR"},
        {{32}, "YPR"}, {{36.5}, "YPRR"},
        {{38}, "YPR"}, {{35.75}, "YPRR"},
        {{35}, "YPR"}, {{36.125}, "YPRR"},
        {{36.5}, "YPR"}, {{35.9375}, "YPRR"}},
       {35.9375, 36.125}},
      // From 30 and 33: the reflection 36 is best; the expansion 39 ties
      // with the best vertex (0.09), so the reflection is kept.
      {"expansion refused on a tie", {30, 33}, 1, 0, {{{36}, "YPR"}, {{39}, "YPRR"}}, {36, 33}},
      // From 40 and 37: the reflection 34 is worse than 37 but better than
      // 40, so it replaces 40 before the contraction to 35.5.
      {"reflection taken, then contracted", {40, 37}, 1, 0, {{{34}, "YPR"}, {{35.5}, "YPRR"}}, {35.5, 37}},
      // The same with the contraction failing (an infinite merit): shrink,
      // the worst vertex (now 34) halfway to the best, 37.
      {"shrink after a failed contraction", {40, 37}, 1, 2,
       {{{34}, "YPR"}, {{35.5}, "YPRR"}, {{35.5}, "YPRR"}}, {35.5, 37}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h{quadratic, c.failing};
    SimplexRun run = h.start({{c.start[0]}, {c.start[1]}});
    orv::fe::jointAmoeba(run, h.hooks(), orv::fe::kJointFtol, c.iterations);
    EXPECT_EQ(h.evaluations, c.evaluations);
    ASSERT_EQ(run.P.size(), 2u);
    EXPECT_EQ(run.P[0][0], c.vertices[0]);
    EXPECT_EQ(run.P[1][0], c.vertices[1]);
    for (size_t I = 0; I < 2; ++I) EXPECT_EQ(run.Y[I], quadratic(run.P[I])) << I;
    EXPECT_EQ(run.ILO, run.Y[0] <= run.Y[1] ? 0 : 1);
  }
}

TEST(JointSimplex, LogOfTheFirstIterations) {
  Harness h{quadratic};
  SimplexRun run = h.start({{20}, {23}});
  orv::fe::jointAmoeba(run, h.hooks());
  EXPECT_EQ(run.iterations, 8);
  // The ranks (from 1) of the vertices 20 and 23, the spread 2 (2.56 - 1.69)
  // and the merits of 26 and 29; the spread line ends with a blank after its
  // line end.
  const std::string first =
      " ILO,IHI= 2 1 \n"
      " RTOL, FTOL= 1.740000 0.002000  \n"
      "  YPR=  1.000000 \n"
      " YPRR=  0.490000 \n"
      " ILO,IHI= 1 2 \n"
      " RTOL, FTOL= 2.400000 0.002000  \n"
      "  YPR=  0.010000 \n"
      " YPRR=  0.250000 \n";
  EXPECT_EQ(h.log.substr(0, first.size()), first);
  // Every iteration logs its spread; only the last one starts below FTOL,
  // and its move (36.5, then 35.9375) ends the log.
  std::vector<double> spreads;
  for (size_t at = h.log.find(" RTOL, FTOL= "); at != std::string::npos; at = h.log.find(" RTOL, FTOL= ", at + 1))
    spreads.push_back(std::stod(h.log.substr(at + 13)));
  ASSERT_EQ(spreads.size(), 8u);
  for (size_t i = 0; i < 7; ++i) EXPECT_GE(spreads[i], 0.002) << i;
  EXPECT_LT(spreads[7], 0.002);
  const std::string last = "  YPR=  0.002500 \n YPRR=  0.000039 \n";
  EXPECT_EQ(h.log.substr(h.log.size() - last.size()), last);
  EXPECT_EQ(h.log.find("Amoeba exceeding"), std::string::npos);
  EXPECT_EQ(h.log.find("STOP"), std::string::npos);
}

TEST(JointSimplex, TwoParametersPlainReflection) {
  // x^2 + y^2 from (-2,-2), (-4,-2), (-2,-4): merits 8, 20, 20. The worst is
  // vertex 2 (a tie keeps the first), the second-worst vertex 3. The
  // reflection of vertex 2 through (-2,-3) is (0,-4), merit 16: worse than
  // the best, better than the second-worst: it is taken as it is.
  Harness h{bowl};
  SimplexRun run = h.start({{-2, -2}, {-4, -2}, {-2, -4}});
  orv::fe::jointAmoeba(run, h.hooks(), orv::fe::kJointFtol, 1);
  EXPECT_EQ(h.evaluations, (std::vector<Evaluation>{{{0, -4}, "YPR"}}));
  EXPECT_EQ(run.P, (std::vector<Point>{{-2, -2}, {0, -4}, {-2, -4}}));
  EXPECT_EQ(run.Y, (std::vector<float>{8, 16, 20}));
  EXPECT_EQ(h.log.substr(0, 15), " ILO,IHI= 1 2 \n");
  EXPECT_NE(h.log.find(" 'Amoeba exceeding maximum iterations.' \n"), std::string::npos);
}

TEST(JointSimplex, EndsAndResult) {
  {
    // The stop value 0 after the first iteration: logged, and the end, with
    // the spread still large.
    Harness h{quadratic, 0, 1};
    SimplexRun run = h.start({{20}, {23}});
    orv::fe::jointAmoeba(run, h.hooks());
    EXPECT_EQ(run.iterations, 1);
    EXPECT_EQ(h.log.substr(h.log.size() - 16), " STOP: IFFF= 0 \n");
    EXPECT_EQ(run.P[run.ILO][0], 29);  // the expansion, now the best vertex
  }
  {
    // A single vertex of no coordinate (a list without sets): nothing to
    // move.
    Harness h{[](const Point&) { return 0.424f; }};
    SimplexRun run = h.start({{}});
    orv::fe::jointAmoeba(run, h.hooks());
    EXPECT_EQ(run.iterations, 0);
    EXPECT_EQ(run.ILO, 0);
    EXPECT_TRUE(h.points.empty());
    EXPECT_EQ(h.log, "");
  }
  {
    // Equal merits: the first of them is the result.
    Harness h{[](const Point&) { return 1.0f; }};
    SimplexRun run = h.start({{1}, {2}});
    orv::fe::jointAmoeba(run, h.hooks());
    EXPECT_EQ(run.iterations, 1);  // the spread 0 is below FTOL
    EXPECT_EQ(run.ILO, 0);
  }
}

// A thickness fit from 200 and 210: the reflection 220 is by far the best
// point, but the expansion 230 beats the old best vertex 210 and is kept. The
// fit ends with the vertices 230 and 210 (on the stop value, at the
// iteration limit, or on a start spread already below FTOL), and its result
// is 220, logged with both merits; the moves are those of the search alone.
float thickness(const Point& p) {
  const double x = p[0];
  if (x == 200) return 0.01673f;
  if (x == 210) return 0.01134f;
  if (x == 220) return 0.000208f;
  if (x == 230) return 0.01116f;
  ADD_FAILURE() << "unexpected point " << x;
  return 1.0f;
}
// The same with start merits whose spread 2 |0.0105 - 0.0100| is below FTOL
// (the loop still makes its iteration) and an expansion below 0.0100.
float thicknessNearFlat(const Point& p) {
  const double x = p[0];
  if (x == 200) return 0.0105f;
  if (x == 210) return 0.0100f;
  if (x == 220) return 0.000208f;
  if (x == 230) return 0.0099f;
  ADD_FAILURE() << "unexpected point " << x;
  return 1.0f;
}

TEST(JointSimplex, BestPointEvaluatedIsTheResult) {
  struct Case {
    const char* name;
    float (*f)(const Point&);
    int stopAfter, maxIterations;
    const char* vertexMerit;  // of the best vertex, 230, as logged
    const char* endLine;      // the line of the loop's end before the result's
  };
  const Case cases[] = {
      {"stop value", thickness, 1, orv::fe::kJointMaxIterations, "0.011160", " STOP: IFFF= 0 \n"},
      {"iteration limit", thickness, 0, 1, "0.011160", " 'Amoeba exceeding maximum iterations.' \n"},
      {"spread", thicknessNearFlat, 0, orv::fe::kJointMaxIterations, "0.009900", " YPRR=  0.009900 \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h{};
    h.f = c.f;
    h.stopAfter = c.stopAfter;
    SimplexRun run = h.start({{200}, {210}});
    orv::fe::jointAmoeba(run, h.hooks(), orv::fe::kJointFtol, c.maxIterations);
    EXPECT_EQ(run.iterations, 1);
    EXPECT_EQ(h.evaluations, (std::vector<Evaluation>{{{220}, "YPR"}, {{230}, "YPRR"}}));
    EXPECT_EQ(run.P, (std::vector<Point>{{230}, {210}}));
    EXPECT_EQ(run.ILO, 0);
    EXPECT_TRUE(run.tookBest);
    EXPECT_EQ(run.best, Point{220});
    EXPECT_EQ(run.YBEST, 0.000208f);
    const std::string end = std::string(c.endLine) +
                            " AMOEBA: the best point evaluated (merit 0.000208) is better than the best vertex (merit " +
                            c.vertexMerit + "): the final calculation uses it \n";
    ASSERT_GE(h.log.size(), end.size());
    EXPECT_EQ(h.log.substr(h.log.size() - end.size()), end) << h.log;
  }
  // A best vertex that is the best point evaluated is the result, unlogged.
  Harness h{};
  h.f = quadratic;
  SimplexRun run = h.start({{20}, {23}});
  orv::fe::jointAmoeba(run, h.hooks());
  EXPECT_FALSE(run.tookBest);
  EXPECT_EQ(run.best, run.P[static_cast<size_t>(run.ILO)]);
  EXPECT_EQ(run.YBEST, run.Y[static_cast<size_t>(run.ILO)]);
  EXPECT_EQ(h.log.find("best point evaluated"), std::string::npos);
}

}  // namespace
