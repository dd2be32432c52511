// What the fit drivers over the listed cells of the parameter table share:
// the downhill simplex (AMOEBA) and any driver of its shape, such as a grid
// search over the same list. A driver of this shape knows no physics: it
// takes from its program
//   a cost function   the merit of a trial table (CostFunction),
//   a stop check      asked after every iteration (StopCheck),
//   a variant         named flags and texts for the few points where the
//                     programs differ (a preset per program in the driver's
//                     header, as AmoebaVariant),
//   the protocol      for its progress lines,
// and it builds every trial table the same way (trialTable) and ranks a cost
// that is not finite below every finite one (rankedCost).
#pragma once

#include <cmath>
#include <functional>
#include <limits>

#include "core/records.h"
#include "engines/common/parlist.h"
#include "engines/common/run_frame.h"

namespace orv {

// The cost of the trial table (the total merit to minimise). A value that is
// not finite ranks worse than any finite cost.
using CostFunction = std::function<float(PTABLE& YVV)>;
// Asked after every iteration; true ends the fit with the best point so far.
using StopCheck = std::function<bool()>;

// The cost as the drivers compare it: a value that is not finite (a trial the
// forward model could not evaluate) is worse than any finite one.
inline double rankedCost(float y) {
  return std::isfinite(y) ? static_cast<double>(y) : std::numeric_limits<double>::infinity();
}

// The trial table of a point of the fit: the start table with each listed
// cell, and its tied cell, set to the point's value x(j) of parameter j in
// single precision. So a point costs the same whatever earlier trials did to
// the table (the conversion writes constrained values back into it).
template <class Point>
void trialTable(const PARSET& par, const PTABLE& start, const Point& x, PTABLE& YVV) {
  YVV = start;
  for (int j = 1; j <= par.ITFIN; ++j) {
    const PSET& p = par.list(j);
    const float v = static_cast<float>(x(j));
    YVV(p.in1, p.ip1) = v;
    if (p.in2 != 0) YVV(p.in2, p.ip2) = v;
  }
}

// The stop check of a program: STOP.INP read afresh, 0 stops.
inline StopCheck stopFileCheck(RunFrame& fr) {
  return [&fr] { return RDSTOP(fr) == 0; };
}

}  // namespace orv
