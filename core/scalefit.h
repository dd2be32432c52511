// Scale and background fits of a computed curve T to a measured curve E over
// the comparison window I1..I2 (1-based, inclusive): E ~ A*T + B. The quality
// of the fit is the merit of the curve.
//
// Arrays are passed as pointers to their first element (element k is p[k-1]).
// N, the length of the arrays, is part of every call but the fits work on the
// window only. Nothing is allocated; AMOEBA2 and MERIT2 are not re-entrant.
#pragma once

#include <functional>

namespace orv {

// Weighted linear least squares with a non-negative background. Weight of a
// point 1/E^P; points whose measured value is not positive are skipped. A
// negative background is clamped to 0 and the scale refitted alone:
// A = sum(T E/w)/sum(T^2/w). A model with one value at every point used
// (a spectrum without resonant absorption) gives A = 0 and B the weighted
// mean of E, sum(E/w)/sum(1/w), instead of a singular system.
// Q = sqrt(chi^2/sqrt(sum 1/w)). The weights and chi^2 are single precision;
// where that cannot hold them (a large weight power on small measured values:
// a scale, background or Q not finite), the fit is made again with both in
// double precision.
void LINFIT(const float* E, const float* T, int N, int I1, int I2, float P, float& B, float& A,
            float& Q);

// Whether LINFIT with the weight power P can fit curves to the measured values
// E over I1..I2 (the values divided by their maximum): every weight 1/E^P of
// a point used must be finite in double precision, and so must the square of
// their sum, which bounds every product of sums in the normal equations and
// the chi-square for a computed curve of values up to 1; and a second point
// must weigh at least DBL_EPSILON of the heaviest (a large power, negative
// above all, leaves the fit to a single point: its normal equations cancel to
// 0, a scale and a merit that are not finite). Returns 0 when it can;
// otherwise the point (1-based) of the smallest value used.
int pointBeyondWeightRange(const float* E, int I1, int I2, float P);

// Scale from the mean decimal-logarithmic ratio of E to T, no background:
// SCALE = 10^mean(log10 E - log10 T), VAR the mean squared deviation of the
// ratio from that mean. Points with E or T not positive are skipped.
void LOGSCALE(const float* E, const float* T, int N, int I1, int I2, float& SCALE, float& VAR);

// Merit of the model M = s*T + b (s = PV[0], b = PV[1], a negative b counting
// as 0) against E over every point of the window:
//   mode 1: sqrt(S1/S2) + sqrt(S3/n)   mode 2: sqrt(S1/S2)   mode 3: sqrt(S3/n)
// with S1 = sum (M-E)^2, S2 = sum E^2, S3 = sum ((E-M)/(E+M))^2, n the points
// of the window. Any other mode gives the mode-1 merit; the first such call of
// the run writes one console line naming the mode.
void MERIT2(const float* E, const float* T, int N, int I1, int I2, int MODE, const double PV[2],
            double& F);
// Re-arms the console notice of an undefined merit mode (once per run).
void resetMeritModeNotice();

// Downhill simplex on (scale, background) minimising MERIT2 of MODE. The start
// vertices (1, 0), (0.5, 0.5), (1.1, -0.1) all lie on scale + background = 1,
// so the search moves along that line. Stops when the relative spread of the
// vertex merits is below 1e-4 or the vertices agree to single precision, or
// after 500 iterations with the console line "Amoeba exceeding maximum
// ITER_iteramations.". Returns the best vertex, or the best point evaluated
// when its merit is lower (the search can drop a better reflection for an
// expansion); BKG is clamped to 0.
void AMOEBA2(const float* E, const float* T, int N, int I1, int I2, int MODE, float& SCALE,
             float& BKG, float& MERIT);

// The search of AMOEBA2 on any merit of a point PV = (scale, background):
// PV receives the point it returns (unclamped) and F its merit.
void SIMPLEX2(const std::function<float(const double* PV)>& merit, double PV[2], double& F);

// The fit a real fit-mode number J selects.
enum class FitKind {
  Log,      // J = 0: LOGSCALE, background 0
  Linear,   // any other J below 10: LINFIT with J as the weight power
  Simplex,  // J >= 10: AMOEBA2 with merit mode trunc(J - 10)
};
FitKind fitKind(float J);
// The AMOEBA2 merit mode of a fit-mode number J >= 10: J - 10 truncated.
int simplexMode(float J);

// Fits scale and background of T to E over I1..I2 by the fit mode J and gives
// the merit. With J = 0 the background is 0; LINFIT and AMOEBA2 never return
// a negative background.
void FITSCALE(float J, const float* E, const float* T, int N, int I1, int I2, float& SCALE,
              float& BKG, float& MERIT);

}  // namespace orv
