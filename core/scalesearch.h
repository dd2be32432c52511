// Direct searches for the scale and background of a computed curve T against
// a measured curve E (model M = scale*T + background), by trying the points of
// a small grid and shrinking or moving it around the best point; two
// one-dimensional scale fits with a fitted offset; a window average of a curve
// onto another grid; and the extremes of a slice of a 10 x 10 x K array.
// They are alternatives to the fits of scalefit.h.
//
// Merits over the window I1..I2 (n points), S1 = sum (M-E)^2, S2 = sum E^2,
// S3 = sum ((E-M)/(E+M))^2:
//   mode 1: sqrt(S3)/sqrt(n) + sqrt(S1/S2)   mode 2: sqrt(S1/S2)   mode 3: sqrt(S3)/sqrt(n)
// Any other mode gives the mode-1 merit.
//
// Arrays are pointers to element 1; indices are 1-based. Nothing is allocated.
#pragma once

#include "core/textout.h"

namespace orv {

// Grid search over 5 scale points (centre +-2 DSCALE) and, when DBKG is not 0,
// 5 background points (centre .. centre + 4 DBKG), starting from background 0.
// SCALE = 1 on entry asks for a logarithmic start (the geometric mean ratio of
// E to T); DSCALE = 0 for the step |SCALE - 1|/2. A background row whose
// merits differ by less than TOL ends the background search; a pass whose
// merits differ by less than TOL ends the search; at most 100 passes.
// Returns the best SCALE, BKG and MERIT; DSCALE and DBKG as the search left
// them.
void SCALGRID(const float* E, const float* T, int N, int I1, int I2, float& DSCALE, float& DBKG,
              float& SCALE, float& BKG, float TOL, float& MERIT, int MODE);

// SCALGRID with the mode-1 merit unless MODE selects mode 2 or 3.
void SCALGRDC(const float* E, const float* T, int N, int I1, int I2, float& DSCALE, float& DBKG,
              float& SCALE, float& BKG, float TOL, float& MERIT, int MODE = 1);

// Grid searches with the mode-1 merit whose background starts from the
// smallest value Tmin of T(1..N): at -Tmin/2 when BKG = 0, with the step
// Tmin/6 when DBKG = 0, and no background search when Tmin = 0. The five
// background points lie around the centre; a point with b + Tmin <= 0 is
// moved to DBKG - Tmin. SCALGRDA takes S2 = sum M^2 and shrinks the scale step
// by 2/3 when the best scale lies at an edge; SCALGRDB takes S2 = sum E^2 and
// keeps the step then.
void SCALGRDA(const float* E, const float* T, int N, int I1, int I2, float& DSCALE, float& DBKG,
              float& SCALE, float& BKG, float TOL, float& MERIT);
void SCALGRDB(const float* E, const float* T, int N, int I1, int I2, float& DSCALE, float& DBKG,
              float& SCALE, float& BKG, float TOL, float& MERIT);

// The scale and background steps of SCALGRID3, which a caller keeps from one
// call to the next.
struct GridSteps {
  float DAM = 0;  // scale step
  float DAF = 0;  // background step
};

// 3 x 3 grid search (only the scale when BKG = 0 on entry; the background then
// stays 0). The steps start at SCALE/2 and BKG/2 when those are not 0 and
// otherwise keep the values `steps` holds from the previous call. A trial value <= 0 is
// replaced by its negative. A best point at the upper edge moves the centre up
// by half a step, one at the lower edge down by 0.3 of a step; a step shrinks
// by 0.8 unless its best point lies at the upper edge. Ends when an improving
// pass whose best scale is off the centre changes the best merit by a
// relative TOL or less; at most 100 passes.
// With a protocol, the line " DAM,DAF= " with both steps is written on entry
// and on return.
void SCALGRID3(const float* E, const float* T, int N, int I1, int I2, float& SCALE, float& BKG,
               float TOL, float& MERIT, int MODE, GridSteps& steps, Protocol* prot = nullptr);

// One-dimensional scale search with the offset fitted as a mean: from SCALE = 1
// the scale moves by -D per pass, a worse pass reverses the step and takes 60 %
// of it; ends when the relative change of the merit (mean squared residual)
// is below TOL, at most 100 passes. OUT(1..N) = T*SCALE - OFFSET.
void SCALFIT2(const float* E, const float* T, int N, float D, float TOL, float* OUT, int& NPASS,
              float& MERIT, float& OFFSET, float& SCALE);
void SCALFIT1(const float* E, const float* T, int N, float D, float TOL, float* OUT, int& NPASS,
              float& MERIT);

// Y(j) = mean of YT(i) over the source points with |XT(i) - X(j)| <= h,
// h = (X(2) - X(1))*F/2; 0 when no source point lies in the window. Both
// abscissa arrays must ascend.
void WINAVG(const float* XT, const float* YT, const float* X, float* Y, int NT, int N, float F);

// For slice K of A(10,10,*) (column by column) over i, j = 1..N (N at most
// 10): the smallest non-zero element and its indices into VMIN(K), IMIN(K),
// JMIN(K), and the largest element into VMAX(K), IMAX(K), JMAX(K). Both start
// at A(1,1,K).
void MINMAX2D(const float* A, int K, int N, float* VMIN, int* IMIN, int* JMIN, float* VMAX,
              int* IMAX, int* JMAX);

}  // namespace orv
