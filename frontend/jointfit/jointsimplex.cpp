/*
 * Drives a Nelder-Mead search over points held in the caller's run, knowing the cost, the stop
 * value and the log only through hooks. Each pass ranks the vertices, tries moves of the worst one
 * and writes accepted points and merits back in pairs, so a vertex and its merit stay in step.
 * Beside the simplex, the lowest point evaluated is remembered, since a move may discard it; the
 * result is chosen from both once the loop ends.
 */
#include "frontend/jointfit/jointsimplex.h"

#include <cmath>

#include "frontend/core/cformat.h"

namespace orv::fe {

namespace {

using Point = SimplexRun::Point;

double d(float v) { return static_cast<double>(v); }
unsigned u(size_t v) { return static_cast<unsigned>(v); }

// a * x + b * y, coordinate by coordinate.
Point mix(double a, const Point& x, double b, const Point& y) {
  Point p(x.size());
  for (size_t j = 0; j < x.size(); ++j) p[j] = a * x[j] + b * y[j];
  return p;
}

struct Ranking {
  size_t ILO = 0, IHI = 0, second = 0;
};

// With merits {1, 5, 3} the start gives IHI = 1 and second = 0; index 2 then takes second, as 3 >
// 1. The I != r.IHI test keeps the worst vertex from also becoming the second-worst.
Ranking rank(const std::vector<float>& Y) {
  Ranking r;
  if (Y.size() < 2) return r;
  if (Y[0] > Y[1]) {
    r.IHI = 0;
    r.second = 1;
  } else {
    r.IHI = 1;
    r.second = 0;
  }
  for (size_t I = 0; I < Y.size(); ++I) {
    if (Y[I] < Y[r.ILO]) r.ILO = I;
    if (Y[I] > Y[r.IHI]) {
      r.second = r.IHI;
      r.IHI = I;
    } else if (Y[I] > Y[r.second] && I != r.IHI) {
      r.second = I;
    }
  }
  return r;
}

size_t best(const std::vector<float>& Y) {
  size_t b = 0;
  for (size_t I = 1; I < Y.size(); ++I)
    if (Y[I] < Y[b]) b = I;
  return b;
}

}  // namespace

std::string jointBestEvaluatedText(float yBest, float yVertex) {
  return cfmt(" AMOEBA: the best point evaluated (merit %f) is better than the best vertex (merit %f):"
              " the final calculation uses it \n",
              d(yBest), d(yVertex));
}

void jointAmoeba(SimplexRun& run, const SimplexHooks& hooks, double FTOL, int maxIterations) {
  std::vector<Point>& P = run.P;
  std::vector<float>& Y = run.Y;
  const size_t vertices = P.size();
  // The best point evaluated, from the start vertices on (the first of equal merits).
  Point bestPoint = P[best(Y)];
  float bestY = Y[best(Y)];
  auto evaluate = [&](const Point& p, const char* label) {
    const float y = hooks.cost(p);
    hooks.log(cfmt(label, d(y)));
    if (y < bestY) {
      bestY = y;
      bestPoint = p;
    }
    return y;
  };
  // A single vertex (a list without sets) has nothing to move.
  while (vertices >= 2) {
    const Ranking r = rank(Y);
    const size_t ILO = r.ILO, IHI = r.IHI;
    // Taken before the move, so a simplex that this pass brings within FTOL still makes one more
    // pass. If all merits are infinite, the difference is NaN and never counts as below FTOL.
    const double RTOL = 2.0 * std::fabs(d(Y[IHI]) - d(Y[ILO]));
    hooks.log(cfmt(" ILO,IHI= %u %u \n", u(ILO + 1), u(IHI + 1)));
    hooks.log(cfmt(" RTOL, FTOL= %f %f  \n ", RTOL, FTOL));
    ++run.iterations;

    Point centroid(P[0].size(), 0.0);
    for (size_t j = 0; j < centroid.size(); ++j) {
      for (size_t I = 0; I < vertices; ++I)
        if (I != IHI) centroid[j] += P[I][j];
      centroid[j] /= static_cast<double>(vertices - 1);
    }

    const Point PR = mix(2.0, centroid, -1.0, P[IHI]);
    const float YPR = evaluate(PR, " YPR=  %f \n");
    if (YPR <= Y[ILO]) {
      const Point PRR = mix(2.0, PR, -1.0, centroid);
      const float YPRR = evaluate(PRR, " YPRR=  %f \n");
      // Compared with the old best, not with YPR: for merits 5, YPR 3 and YPRR 4, the vertex takes
      // 4 and only bestPoint keeps the 3.
      if (YPRR < Y[ILO]) {
        P[IHI] = PRR;
        Y[IHI] = YPRR;
      } else {
        P[IHI] = PR;
        Y[IHI] = YPR;
      }
    } else if (YPR >= Y[r.second]) {
      if (YPR < Y[IHI]) {
        P[IHI] = PR;
        Y[IHI] = YPR;
      }
      // P[IHI] may already be the reflection, so the contraction lies on whichever side is better.
      const Point PRR = mix(0.5, P[IHI], 0.5, centroid);
      const float YPRR = evaluate(PRR, " YPRR=  %f \n");
      if (YPRR < Y[IHI]) {
        P[IHI] = PRR;
        Y[IHI] = YPRR;
      } else {
        for (size_t I = 0; I < vertices; ++I) {
          if (I == ILO) continue;
          const Point shrunk = mix(0.5, P[I], 0.5, P[ILO]);
          Y[I] = evaluate(shrunk, " YPRR=  %f \n");
          P[I] = shrunk;
        }
      }
    } else {
      P[IHI] = PR;
      Y[IHI] = YPR;
    }

    const unsigned stop = hooks.stop();
    if (stop == 0) {
      hooks.log(cfmt(" STOP: IFFF= %u \n", stop));
      break;
    }
    if (RTOL < FTOL) break;
    if (run.iterations == maxIterations) {
      hooks.log(" 'Amoeba exceeding maximum iterations.' \n");
      run.atLimit = true;
      break;
    }
  }
  // Ranked afresh, because the last pass may have changed the merits.
  run.ILO = static_cast<int>(best(Y));
  run.tookBest = bestY < Y[static_cast<size_t>(run.ILO)];
  if (run.tookBest) hooks.log(jointBestEvaluatedText(bestY, Y[static_cast<size_t>(run.ILO)]));
  run.best = run.tookBest ? bestPoint : P[static_cast<size_t>(run.ILO)];
  run.YBEST = run.tookBest ? bestY : Y[static_cast<size_t>(run.ILO)];
}

}  // namespace orv::fe
