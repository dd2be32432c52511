// The downhill simplex (Nelder-Mead) of the AMOEBA JOINT fit, without
// physics: it moves the vertices by the merits a cost function gives and
// writes its decisions to the log. The fit (jointfit.cpp) makes the start
// vertices and gives the cost (a point into the parameter table, then both
// engines).
//
// One iteration:
//  1. Ranking: ILO the best vertex, IHI the worst, and the second-worst. ILO
//     starts at vertex 1 and IHI at the worse of vertices 1 and 2 (vertex 2
//     on a tie); then every vertex in order may take ILO (strictly better),
//     IHI (strictly worse; the old IHI becomes the second-worst) or the
//     second-worst (strictly worse than it, and not IHI).
//  2. RTOL := 2 |Y(IHI) - Y(ILO)|, an absolute spread; logged with ILO, IHI
//     (counted from 1) and FTOL.
//  3. Reflection of IHI through the centroid of the other vertices:
//     PR = 2 centroid - P(IHI), merit YPR.
//  4. YPR <= Y(ILO): expansion PRR = 2 PR - centroid; IHI takes PRR when
//     its merit is below Y(ILO), else PR.
//  5. Else, YPR >= Y(second-worst): IHI takes PR first when YPR < Y(IHI);
//     then the contraction PRR = (P(IHI) + centroid) / 2. IHI takes it when
//     its merit is below Y(IHI); else every vertex but ILO moves halfway to
//     P(ILO) and is evaluated (shrink).
//  6. Else IHI takes PR.
//  7. The stop value 0 ends the loop (logged); then an RTOL of step 2 below
//     FTOL ends it; then the iteration limit (logged).
// The result is the best vertex of the last simplex (the first of equal
// ones), or the best point evaluated when its merit is lower: the search can
// drop a better reflection for an expansion that beats the old best vertex,
// and the vertices may then meet FTOL without it. That case is logged with
// both merits; the steps and the end of the loop do not depend on it.
// Merits are floats, coordinates doubles; an infinite merit (a failed trial)
// ranks worst and is never taken over a finite one.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orv::fe {

inline constexpr double kJointFtol = 0.002;
inline constexpr int kJointMaxIterations = 500;

struct SimplexRun {
  using Point = std::vector<double>;
  std::vector<Point> P;     // the vertices, ITFIN + 1 of ITFIN coordinates (at least one vertex)
  std::vector<float> Y;     // their merits
  int iterations = 0;       // iterations made
  int ILO = 0;              // the best vertex at the end, counted from 0
  bool atLimit = false;     // the iteration limit ended the loop
  Point best;               // the result: vertex ILO, or the best point evaluated when lower
  float YBEST = 0;          // its merit
  bool tookBest = false;    // the best point evaluated, not vertex ILO, is the result
};

// The log line of a result that is not a vertex, with both merits.
std::string jointBestEvaluatedText(float yBest, float yVertex);

struct SimplexHooks {
  // Evaluates a point: its merit (logged by the driver as YPR or YPRR).
  std::function<float(const SimplexRun::Point&)> cost;
  // The stop value read after an iteration: 0 ends the loop.
  std::function<unsigned()> stop;
  // One text for the log.
  std::function<void(const std::string&)> log;
};

// Iterates the simplex `run` (its vertices and merits set) until a stop, the
// spread or the iteration limit ends it; then run.ILO is the best vertex and
// run.best the result.
void jointAmoeba(SimplexRun& run, const SimplexHooks& hooks, double FTOL = kJointFtol,
                 int maxIterations = kJointMaxIterations);

}  // namespace orv::fe
