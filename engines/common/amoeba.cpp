#include "engines/common/amoeba.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace orv {

namespace {

void console(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The driver's state besides the record: the list, the tables, the cost
// and the protocol.
struct Fit {
  const PARSET& par;
  const PTABLE& start;
  PTABLE& YVV;
  SIMPLEX& s;
  const CostFunction& cost;
  Protocol& prot;

  int n() const { return s.ITFIN; }

  template <class Point>
  void write(const Point& x) {
    trialTable(par, start, x, YVV);
  }

  // One evaluation; its merit line reaches the protocol file at once.
  double costOf() {
    ++s.NEVAL;
    const double y = rankedCost(cost(YVV));
    prot.flush();
    return y;
  }

  template <class Point>
  double evaluate(const Point& x) {
    write(x);
    const double y = costOf();
    remember(x, y);
    return y;
  }

  // The best point evaluated so far (the first of equal costs).
  template <class Point>
  void remember(const Point& x, double y) {
    if (!(y < s.YBEST)) return;
    s.YBEST = y;
    for (int j = 1; j <= n(); ++j) s.PBEST(j) = x(j);
  }

  // Vertex i as a point.
  struct Vertex {
    const SIMPLEX& s;
    int i;
    double operator()(int j) const { return s.PAMO(i, j); }
  };

  void rank() {
    s.ILO = 1;
    if (s.YAMO(1) > s.YAMO(2)) {
      s.IHI = 1;
      s.INHI = 2;
    } else {
      s.IHI = 2;
      s.INHI = 1;
    }
    for (int i = 1; i <= n() + 1; ++i) {
      if (s.YAMO(i) < s.YAMO(s.ILO)) s.ILO = i;
      if (s.YAMO(i) > s.YAMO(s.IHI)) {
        s.INHI = s.IHI;
        s.IHI = i;
      } else if (s.YAMO(i) > s.YAMO(s.INHI) && i != s.IHI) {
        s.INHI = i;
      }
    }
  }

  template <class Point>
  void replaceHighest(const Point& x, double y) {
    for (int j = 1; j <= n(); ++j) s.PAMO(s.IHI, j) = x(j);
    s.YAMO(s.IHI) = y;
  }
};

// The cell lines of one parameter of a start vertex.
void cellLines(Protocol& prot, const PSET& p, float v, const PTABLE& YVV) {
  prot.ff("in1(J),ip1(J),YVV(in1(J),ip1(J))=", p.in1, p.ip1, v);
  if (p.in2 != 0) prot.ff("in2(J),ip2(J),YVV(in2(J),ip2(J))=", p.in2, p.ip2, YVV(p.in2, p.ip2));
}

// " realization  1YVV,Fmin=" and the vertex with its cost, six values to a line.
void vertexBlock(Protocol& prot, const SIMPLEX& s, int ITF) {
  Line line;
  line.A(" realization").I(ITF, 3).A("YVV,Fmin=");
  int onLine = 0;
  for (int k = 1; k <= s.ITFIN + 1; ++k) {
    if (onLine == 6) {
      prot.put(line);
      line = Line();
      onLine = 0;
    }
    line.F(k <= s.ITFIN ? s.PAMO(ITF, k) : s.YAMO(ITF), 12, 6);
    ++onLine;
  }
  prot.put(line);
}

}  // namespace

std::string amoebaBestEvaluatedLine(double yBest, double yVertex) {
  // The costs are single-precision merits, written so.
  return " AMOEBA: the best point evaluated (merit " + fmtG(static_cast<float>(yBest)) +
         ") is better than the best vertex (merit " + fmtG(static_cast<float>(yVertex)) +
         "): the final calculation uses it";
}

std::string amoebaAtStartLine(const PARSET& par, int vertex, bool allZero) {
  if (allZero)
    return " AMOEBA: no iteration ran, the values are the start values: every vertex of the start simplex has the "
           "merit 0, so nothing is compared (are the weights of the merit 0?) and no step of " +
           std::string(NEXT_FILE) + " can change it";
  std::string lines = par.ITFIN == 1 ? "line " : "lines ";
  for (int j = 1; j <= par.ITFIN; ++j) lines += (j > 1 ? ", " : "") + std::to_string(par.lines(j));
  // Vertex j+1 of the start simplex is the table as read with parameter j
  // moved by its step.
  const std::string values =
      vertex <= 1 ? "the start values"
                  : "the start values with the step of " + std::string(NEXT_FILE) + " line " +
                        std::to_string(par.lines(vertex - 1)) + " (the best vertex of the start simplex)";
  return " AMOEBA: no iteration ran, the values are " + values + ": the steps of " + std::string(NEXT_FILE) + " (" +
         lines + ") change the merit by less than the tolerance " + fmtG(FTOL) + "; larger steps may help";
}

void sayNothingToFit(Protocol& prot, const std::string& data) {
  const std::string line = " no measured " + data + ": nothing to fit, the table as read is computed";
  console(line);
  prot.put(line);
}

void announceAmoeba(Protocol& prot, bool emptyLine) {
  console(" start AMOEBA !");
  if (emptyLine) prot.empty();
  prot.put(" start AMOEBA !");
}

void AMOEBA(const PARSET& par, const PTABLE& YV, const PTABLE& start, PTABLE& YVV, SIMPLEX& s,
            const CostFunction& cost, const StopCheck& stop, const AmoebaVariant& variant, Protocol& prot) {
  s.ITFIN = par.ITFIN;
  s.ITER = 0;
  s.NEVAL = 0;
  s.YBEST = std::numeric_limits<double>::infinity();
  s.tookBest = false;
  s.endedAtStart = false;
  if (s.ITFIN == 0) return;
  Fit f{par, start, YVV, s, cost, prot};
  const int n = s.ITFIN;
  const VertexEcho& echo = variant.echo;

  if (variant.announces) announceAmoeba(prot, true);

  // Start vertices: the table as read, and one vertex per parameter moved by its step.
  for (int ITF = 1; ITF <= n + 1; ++ITF) {
    prot.empty();
    prot.ff("realization ITF", ITF);
    console(freeForm("realization ITF", ITF));
    for (int j = 1; j <= n; ++j) {
      const PSET& p = par.list(j);
      const float read = YV(p.in1, p.ip1);
      float v = read;
      if (j == ITF - 1) v = read + p.sp1;
      s.PAMO(ITF, j) = v;
    }
    f.write(Fit::Vertex{s, ITF});
    for (int j = 1; j <= n; ++j) {
      const PSET& p = par.list(j);
      if (echo.paramLine) prot.ff(echo.paramLine, j, ITF - 1);
      if (echo.stepLine && j == ITF - 1)
        prot.ff(echo.stepLine, p.sp1, YV(p.in1, p.ip1), static_cast<float>(s.PAMO(ITF, j)));
      cellLines(prot, p, static_cast<float>(s.PAMO(ITF, j)), YVV);
    }
    s.YAMO(ITF) = f.costOf();
    f.remember(Fit::Vertex{s, ITF}, s.YAMO(ITF));
    if (echo.vertexLine) {
      std::string line = freeForm(echo.vertexLine, ITF);
      for (int j = 1; j <= n; ++j) line += " " + fmtG(s.PAMO(ITF, j));
      line += " " + fmtG(s.YAMO(ITF));
      prot.put(line);
    } else {
      vertexBlock(prot, s, ITF);
    }
  }
  if (echo.closingLine) {
    prot.ff(echo.closingLine);
    prot.empty();
    prot.empty();
  }

  // A start simplex without one finite cost gives the search nothing to go
  // by: its spread is undefined, so it would run to ITMAX without a step of
  // progress. The fit ends at once; the program's final merit tells the rest.
  f.rank();
  s.startNotFinite = !std::isfinite(s.YAMO(s.ILO));
  if (s.startNotFinite) {
    console(AMOEBA_NOT_FINITE);
    prot.put(AMOEBA_NOT_FINITE);
  }

  bool stopped = false;
  while (!s.startNotFinite) {
    f.rank();
    s.RTOL = 2.0 * std::fabs(s.YAMO(s.IHI) - s.YAMO(s.ILO));
    prot.ff("RTOL, FTOL=", s.RTOL, FTOL);
    if (s.RTOL < FTOL) break;
    if (s.ITER == ITMAX) {
      if (variant.limit == IterLimit::Protocol) {
        prot.ff("Amoeba exceeding maximum iterations.");
      } else {
        console(freeForm("Amoeba exceeding maximum iterations."));
        // Only a user at a terminal can answer; a run started without one
        // (or with its input at an end) goes on at once.
        if (::isatty(STDIN_FILENO))
          for (int ch = std::getchar(); ch != EOF && ch != '\n'; ch = std::getchar()) {
          }
      }
      break;
    }
    ++s.ITER;

    for (int j = 1; j <= n; ++j) {
      double sum = 0;
      for (int i = 1; i <= n + 1; ++i)
        if (i != s.IHI) sum += s.PAMO(i, j);
      s.PSUM(j) = sum / n;
    }
    // Reflection of the highest vertex through the centroid.
    for (int j = 1; j <= n; ++j) s.PTRY(j) = 2.0 * s.PSUM(j) - s.PAMO(s.IHI, j);
    const double ytry = f.evaluate(s.PTRY);

    if (ytry <= s.YAMO(s.ILO)) {
      // Better than the best: try going twice as far.
      for (int j = 1; j <= n; ++j) s.PEXP(j) = 2.0 * s.PTRY(j) - s.PSUM(j);
      const double yexp = f.evaluate(s.PEXP);
      if (yexp < s.YAMO(s.ILO)) f.replaceHighest(s.PEXP, yexp);
      else f.replaceHighest(s.PTRY, ytry);
    } else if (ytry < s.YAMO(s.INHI)) {
      f.replaceHighest(s.PTRY, ytry);
    } else {
      if (ytry < s.YAMO(s.IHI)) f.replaceHighest(s.PTRY, ytry);
      // Contraction towards the centroid.
      for (int j = 1; j <= n; ++j) s.PEXP(j) = 0.5 * s.PSUM(j) + 0.5 * s.PAMO(s.IHI, j);
      const double ycon = f.evaluate(s.PEXP);
      if (ycon < s.YAMO(s.IHI)) {
        f.replaceHighest(s.PEXP, ycon);
      } else {
        // Shrink every vertex towards the best one.
        for (int i = 1; i <= n + 1; ++i) {
          if (i == s.ILO) continue;
          for (int j = 1; j <= n; ++j) s.PAMO(i, j) = 0.5 * (s.PAMO(i, j) + s.PAMO(s.ILO, j));
          s.YAMO(i) = f.evaluate(Fit::Vertex{s, i});
        }
      }
    }

    if (stop()) {
      stopped = true;
      break;
    }
  }

  if (stopped || s.startNotFinite) f.rank();
  // Start costs that agree within the tolerance: the steps were too small
  // to tell the start values from a fitted result.
  s.endedAtStart = s.ITER == 0 && !s.startNotFinite;
  if (s.endedAtStart) {
    bool allZero = true;
    for (int i = 1; i <= n + 1; ++i) allZero = allZero && s.YAMO(i) == 0;
    const std::string warning = amoebaAtStartLine(par, s.ILO, allZero);
    console(warning);
    prot.put(warning);
  }
  // The vertices are what the search kept; a point it evaluated and passed
  // over (a reflection dropped for an expansion) may still be better.
  s.tookBest = s.YBEST < s.YAMO(s.ILO);
  if (s.tookBest) {
    prot.put(amoebaBestEvaluatedLine(s.YBEST, s.YAMO(s.ILO)));
    f.write(s.PBEST);
    for (int j = 1; j <= n; ++j) prot.ff(" best !", s.PBEST(j), s.YBEST);
  } else {
    f.write(Fit::Vertex{s, s.ILO});
    for (int j = 1; j <= n; ++j) prot.ff(" best !", s.PAMO(s.ILO, j), s.YAMO(s.ILO));
  }
  prot.ff(variant.iterationsLabel, s.ITER);
  prot.put(" FIN");
}

}  // namespace orv
