// Curve tools shared by every engine: averaging of a computed angular curve
// over the beam divergence, linear interpolation, and the extremes of a curve.
//
// Curves are single precision. Arrays are passed as pointers to their first
// element; element k of the 1-based numbering used throughout (the grids, the
// comparison windows) is p[k-1]. The routines allocate nothing; GAUSS keeps
// its weight table and auxiliary grid in static storage and is not re-entrant.
#pragma once

#include "core/textout.h"

namespace orv {

inline constexpr int GAUSS_MAXW = 101;    // entries of the Gaussian weight table
inline constexpr int GAUSS_MAXG = 20000;  // points of the regular auxiliary grid

// Averages Y(1..N), given at the ascending abscissae X(1..N), over a Gaussian
// of standard deviation |DIV| (unit of X), sampled at NDIV points spanning
// +-2 DIV. When the curve step is finer than that sampling, the sampling step
// becomes the curve step and NDIV grows to match; the new NDIV is written back
// and kept for later calls. NDIV is limited to the weight table (GAUSS_MAXW),
// with a protocol line; the step then widens so the weights still span +-2 DIV.
// The auxiliary grid of the average holds GAUSS_MAXG points: when that many
// points of the sampling step end before X(N), a protocol line is written and
// the step widens to the finest that reaches X(N) with a whole number of steps
// over 4 DIV (NDIV shrinks to match and is written back), so the whole curve
// is averaged and the weights still span +-2 DIV; a divergence narrower than
// that step leaves a single weight (no averaging).
// The first and last half-window points of the auxiliary grid are not averaged;
// with an even NDIV the window reaches one point further on the upper side, so
// one more point at the upper end stays unaveraged. A curve of fewer than two
// points, a non-ascending first step or DIV = 0 leaves Y unchanged.
void GAUSS(const float* X, float* Y, int N, float DIV, int& NDIV, Protocol& prot);

// Linear interpolation of the table XT(1..NT), YT(1..NT) (ascending XT) at the
// abscissae X(1..N), into Y(1..N). The bracketing interval only moves forward
// across the queries, so the queries should ascend; a query below XT(1) or
// above XT(NT) is extrapolated from the end interval. A one-point table gives
// its value everywhere; an empty table gives 0.
void LININT(const float* XT, const float* YT, const float* X, float* Y, int NT, int N);

// Smallest and largest of A(1..N) (A(1) twice for N = 1).
void MINMAX(const float* A, int N, float& VMIN, float& VMAX);

}  // namespace orv
