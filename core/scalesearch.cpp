/*
 * Finds by trial the scale s and background b that bring s*T + b closest to E, and holds two array
 * helpers that stand apart from the searches. A grid search runs passes over a few trial points,
 * turns the residual sums of a trial into a merit, remembers the best point of the whole search,
 * and recentres and narrows the grid from it. SCALE, BKG and the steps work both ways: their entry
 * values can choose the start, and the results overwrite them. Nothing is kept here between calls.
 */
#include "core/scalesearch.h"

#include <cmath>

#include "core/farray.h"

namespace orv {

namespace {

// Sums of the merits for the trial model M = s*T + b over I1..I2.
struct MeritSums {
  float s1 = 0, s2 = 0, s3 = 0;
};

// modelNorm: S2 is the sum of M^2 instead of E^2.
MeritSums meritSums(const float* E, const float* T, int I1, int I2, float s, float b,
                    bool modelNorm) {
  MeritSums m;
  for (int i = I1; i <= I2; ++i) {
    const float e = E[i - 1];
    const float mv = s * T[i - 1] + b;
    const float d = mv - e;
    // Equals (e - mv)/(mv + e) with one subtraction less: mv = 3, e = 1 gives 1 - 6/4 = -0.5. The
    // sum mv + e must not be 0.
    const float r = 1.0f - 2.0f * mv / (mv + e);
    m.s1 += d * d;
    m.s2 += modelNorm ? mv * mv : e * e;
    m.s3 += r * r;
  }
  return m;
}

// With n = 4, s1 = 1, s2 = 4 and s3 = 1, modes 2 and 3 both give 0.5 and mode 1 gives 1.
float meritOf(const MeritSums& m, int n, int mode) {
  const float rootN = std::sqrt(static_cast<float>(n));
  switch (mode) {
    case 2: return std::sqrt(m.s1 / m.s2);
    case 3: return std::sqrt(m.s3) / rootN;
    default: return std::sqrt(m.s3) / rootN + std::sqrt(m.s1 / m.s2);
  }
}

// The scale that makes the geometric means of E and T agree; N counts every
// point of the window, also those with a value that has no logarithm.
float logStartScale(const float* E, const float* T, int I1, int I2) {
  float se = 0, st = 0;
  for (int i = I1; i <= I2; ++i) {
    if (E[i - 1] > 0.0f) se += std::log(E[i - 1]);
    if (T[i - 1] > 0.0f) st += std::log(T[i - 1]);
  }
  // With E twice T and all values positive, the logarithms differ by n*ln 2, so the result is 2.
  // The window must hold at least one point, as its length is the divisor.
  return std::exp((se - st) / static_cast<float>(I2 - I1 + 1));
}

// Largest minus smallest of n values.
float spread(const float* v, int n) {
  float lo = v[0], hi = v[0];
  for (int k = 1; k < n; ++k) {
    if (v[k] < lo) lo = v[k];
    if (v[k] > hi) hi = v[k];
  }
  return hi - lo;
}

// The merit grid of one pass: 5 scale points by up to 5 background points.
struct PassGrid {
  float m[5][5];
  // Reads the first nb columns only. When nb drops to 1 within a pass, the later rows fill just
  // column 0, so callers must pass the current nb, not the one the pass began with.
  float spread(int nb) const {
    float lo = m[0][0], hi = m[0][0];
    for (int is = 0; is < 5; ++is)
      for (int ib = 0; ib < nb; ++ib) {
        if (m[is][ib] < lo) lo = m[is][ib];
        if (m[is][ib] > hi) hi = m[is][ib];
      }
    return hi - lo;
  }
};

// The best trial point of a search so far.
struct Best {
  bool taken = false;
  float merit = 0, s = 0, b = 0;
  // Grid position in the pass that found the best point, which need not be the latest pass.
  int is = 3, ib = 3;
  void offer(float m, float sv, float bv, int isv, int ibv) {
    // The first point is taken whatever its merit. Accepting ties matters when a grid is centred
    // on the best point: meeting it again resets is and ib to the centre.
    if (!taken || m <= merit) {  // ties go to the later point
      taken = true;
      merit = m;
      s = sv;
      b = bv;
      is = isv;
      ib = ibv;
    }
  }
};

// SCALGRDA and SCALGRDB.
void gridAroundTmin(const float* E, const float* T, int N, int I1, int I2, float& DSCALE,
                    float& DBKG, float& SCALE, float& BKG, float TOL, float& MERIT,
                    bool modelNorm, bool shrinkAtEdge) {
  MERIT = 0;
  const int n = I2 - I1 + 1;
  // Taken over all N points, not just the window, so the limit on the background also covers T
  // outside I1..I2.
  float tmin = T[0];
  for (int i = 1; i < N; ++i)
    if (T[i] < tmin) tmin = T[i];
  int nb = tmin == 0.0f ? 1 : 5;
  // For a positive tmin these defaults keep the first row valid: tmin = 6 gives centre -3 and step
  // 1, so b runs from -5 to -1 and b + tmin stays at least 1.
  if (BKG == 0.0f) BKG = -tmin / 2;
  if (DBKG == 0.0f) DBKG = tmin / 6;
  if (SCALE == 1.0f) SCALE = logStartScale(E, T, I1, I2);
  // Must follow the start scale, or an entry value of 1 would give step 0. A start of 1.4 gives
  // step 0.2 and trials from 1.0 to 1.8.
  if (DSCALE == 0.0f) DSCALE = std::fabs(SCALE - 1.0f) / 2;

  float cs = SCALE, cb = BKG;
  Best best;
  best.s = cs;
  best.b = cb;
  float row[5];
  PassGrid grid;
  for (int pass = 1; pass <= 100; ++pass) {
    for (int is = 1; is <= 5; ++is) {
      const float s = cs + static_cast<float>(is - 3) * DSCALE;
      const int mid = (nb + 1) / 2;  // the single point of a one-point row is the centre
      for (int ib = 1; ib <= nb; ++ib) {
        float b = cb + static_cast<float>(ib - mid) * DBKG;
        if (b + tmin <= 0.0f) {  // keep the model positive at the smallest T
          b = DBKG - tmin;
          // With a positive step the last point has the highest background; if even that one had
          // to be moved, the whole row fell on one value. Halving the step lets the next row try a
          // lower one.
          if (ib == nb) DBKG /= 2;
        }
        const float m = meritOf(meritSums(E, T, I1, I2, s, b, modelNorm), n, 1);
        row[ib - 1] = m;
        grid.m[is - 1][ib - 1] = m;
        best.offer(m, s, b, is, ib);
      }
      if (nb != 1 && spread(row, nb) < TOL) nb = 1;
    }
    MERIT = best.merit;
    if (grid.spread(nb) < TOL) break;

    if (best.is == 1 || best.is == 5) {
      // The minimum may lie beyond the edge, so the centre goes half a step past the best point.
      cs = best.s + (best.is == 1 ? -0.5f : 0.5f) * DSCALE;
      if (shrinkAtEdge) DSCALE = DSCALE * 2 / 3;
    } else {
      cs = best.s;
      DSCALE /= 3;
    }
    if (nb != 1) {
      if (best.ib == 1 || best.ib == nb) {
        cb = best.b + (best.ib == 1 ? -0.5f : 0.5f) * DBKG;
        DBKG = DBKG * 2 / 3;
      } else {
        cb = best.b;
        DBKG /= 3;
      }
    } else {
      cb = best.b;
    }
  }
  SCALE = best.s;
  BKG = best.b;
  MERIT = best.merit;
}

}  // namespace

void SCALGRID(const float* E, const float* T, int /*N*/, int I1, int I2, float& DSCALE,
              float& DBKG, float& SCALE, float& BKG, float TOL, float& MERIT, int MODE) {
  MERIT = 0;
  const int n = I2 - I1 + 1;
  if (SCALE == 1.0f) SCALE = logStartScale(E, T, I1, I2);
  if (DSCALE == 0.0f) DSCALE = std::fabs(SCALE - 1.0f) * 0.5f;

  // The entry value of BKG is not used; the background search starts from 0.
  float cs = SCALE, cb = 0.0f;
  Best best;
  best.s = cs;
  best.b = cb;
  int nb = DBKG != 0.0f ? 5 : 1;
  float row[5];
  PassGrid grid;
  for (int pass = 1; pass <= 100; ++pass) {
    for (int is = 1; is <= 5; ++is) {
      const float s = cs + static_cast<float>(is - 3) * DSCALE;
      for (int ib = 1; ib <= nb; ++ib) {
        const float b = cb + static_cast<float>(ib - 1) * DBKG;  // at and above the centre
        const float m = meritOf(meritSums(E, T, I1, I2, s, b, false), n, MODE);
        row[ib - 1] = m;
        grid.m[is - 1][ib - 1] = m;
        best.offer(m, s, b, is, ib);
      }
      // A flat background row: the background no longer matters.
      if (nb != 1 && spread(row, nb) < TOL) nb = 1;
    }
    MERIT = best.merit;
    if (grid.spread(nb) < TOL) break;

    if (best.is == 1) {
      cs = best.s - 0.5f * DSCALE;
    } else if (best.is == 5) {
      cs = best.s + 0.5f * DSCALE;
    } else {
      cs = best.s;
      DSCALE /= 3;
    }
    if (nb != 1) {
      if (best.ib == 1) {
        // The minimum lies near the low end, so the search restarts at 0 with a finer step: from
        // step 5, the next points are 0 to 4.
        cb = 0.0f;
        DBKG /= 5;
      } else if (best.ib == nb) {
        cb = best.b;
        DBKG *= 0.75f;
      } else {
        const float d = DBKG / 3;
        // Puts the best point third in the next row. With points 0, 3, 6, 9, 12 and best 6, the
        // next row is 4, 5, 6, 7, 8.
        cb = best.b - DBKG + d;
        DBKG = d;
      }
    }
  }
  SCALE = best.s;
  BKG = best.b;
  MERIT = best.merit;
}

void SCALGRDC(const float* E, const float* T, int N, int I1, int I2, float& DSCALE, float& DBKG,
              float& SCALE, float& BKG, float TOL, float& MERIT, int MODE) {
  SCALGRID(E, T, N, I1, I2, DSCALE, DBKG, SCALE, BKG, TOL, MERIT, MODE);
}

void SCALGRDA(const float* E, const float* T, int N, int I1, int I2, float& DSCALE, float& DBKG,
              float& SCALE, float& BKG, float TOL, float& MERIT) {
  gridAroundTmin(E, T, N, I1, I2, DSCALE, DBKG, SCALE, BKG, TOL, MERIT, true, true);
}

void SCALGRDB(const float* E, const float* T, int N, int I1, int I2, float& DSCALE, float& DBKG,
              float& SCALE, float& BKG, float TOL, float& MERIT) {
  gridAroundTmin(E, T, N, I1, I2, DSCALE, DBKG, SCALE, BKG, TOL, MERIT, false, false);
}

void SCALGRID3(const float* E, const float* T, int /*N*/, int I1, int I2, float& SCALE,
               float& BKG, float TOL, float& MERIT, int MODE, GridSteps& steps, Protocol* prot) {
  // References into the caller's steps, so the shrunken values carry over to a later call.
  float& DAM = steps.DAM;
  float& DAF = steps.DAF;
  if (SCALE != 0.0f) DAM = SCALE / 2;
  if (BKG != 0.0f) DAF = BKG / 2;
  if (prot) prot->put(Line().A(" DAM,DAF= ").F(DAM, 9, 5).F(DAF, 9, 5));

  const int n = I2 - I1 + 1;
  const int nb = BKG == 0.0f ? 1 : 3;  // without a background only the centre
  float cs = SCALE, cb = BKG;
  float bestM = 1.0e5f, bestS = cs, bestB = cb;
  int bis = 2, bib = 2;
  for (int pass = 1; pass <= 100; ++pass) {
    const float before = bestM;
    for (int is = 1; is <= 3; ++is) {
      float s = cs + static_cast<float>(is - 2) * DAM;
      if (s <= 0.0f) s = -s;
      for (int ib = 1; ib <= nb; ++ib) {
        float b = nb == 1 ? cb : cb + static_cast<float>(ib - 2) * DAF;
        if (b <= 0.0f) b = -b;
        const float m = meritOf(meritSums(E, T, I1, I2, s, b, false), n, MODE);
        if (m <= bestM) {
          bestM = m;
          bestS = s;
          bestB = b;
          bis = is;
          bib = nb == 1 ? 2 : ib;  // a single background point stays where it is
        }
      }
    }
    SCALE = bestS;
    BKG = bestB;
    MERIT = bestM;
    // A pass without improvement has a change of 0 and would otherwise end the search while the
    // steps can still shrink.
    if (bestM != before && bis != 2 && std::fabs(before - bestM) / before <= TOL) break;
    cs = bestS;
    cb = bestB;
    // From scale 2 and step 1, a best of 3 gives next trials 2.5, 3.5, 4.5. A best of 1 gives
    // centre 0.7 and step 0.8, where the lowest trial, -0.1, is mirrored to 0.1.
    if (bis == 3) cs += 0.5f * DAM;
    else if (bis == 1) cs -= 0.3f * DAM;
    if (bib == 3) cb += 0.5f * DAF;
    else if (bib == 1) cb -= 0.3f * DAF;
    if (bis != 3) DAM *= 0.8f;
    if (bib != 3) DAF *= 0.8f;
  }
  if (prot) prot->put(Line().A(" DAM,DAF= ").F(DAM, 9, 5).F(DAF, 9, 5));
}

void SCALFIT2(const float* E, const float* T, int N, float D, float TOL, float* OUT, int& NPASS,
              float& MERIT, float& OFFSET, float& SCALE) {
  SCALE = 1.0f;
  NPASS = 1;
  // The first merit has no predecessor and is compared with D itself. The first scale tried is 1 -
  // D.
  float step = D, previous = D;
  const float inv = 1.0f / static_cast<float>(N);
  for (int pass = 1; pass <= 100; ++pass) {
    SCALE -= step;
    float off = 0.0f;
    for (int i = 0; i < N; ++i) off += T[i] * SCALE - E[i];
    // The mean of T*SCALE - E; subtracting it gives OUT the same mean as E, the best offset for
    // this scale in least squares.
    OFFSET = inv * off;
    float m = 0.0f;
    for (int i = 0; i < N; ++i) {
      OUT[i] = T[i] * SCALE - OFFSET;
      const float d = OUT[i] - E[i];
      m += d * d;
    }
    MERIT = inv * m;
    // If 0.8 is worse than 0.9, the step 0.1 becomes -0.06 and the next scale is 0.86.
    if (MERIT > previous) step = -0.6f * step;
    if (std::fabs((MERIT - previous) / MERIT) < TOL) break;
    previous = MERIT;
    // Counts passes that did not end the search, so NPASS is the number of the final pass, or 101
    // when the loop runs out.
    ++NPASS;
  }
}

void SCALFIT1(const float* E, const float* T, int N, float D, float TOL, float* OUT, int& NPASS,
              float& MERIT) {
  float offset = 0, scale = 0;
  int passes = 0;
  SCALFIT2(E, T, N, D, TOL, OUT, passes, MERIT, offset, scale);
  NPASS = passes;
}

void WINAVG(const float* XT, const float* YT, const float* X, float* Y, int NT, int N, float F) {
  // The first spacing of X sets the half-width for every target point. With F = 1 and even
  // spacing, neighbouring windows just touch. A single target point gets width 0 and matches only
  // equal abscissas.
  const float h = N >= 2 ? (X[1] - X[0]) * 0.5f * F : 0.0f;
  int lo = 1;  // first source point not below the current window
  for (int j = 1; j <= N; ++j) {
    const float x = X[j - 1];
    while (lo <= NT && XT[lo - 1] < x - h) ++lo;
    float sum = 0.0f;
    int count = 0;
    // Starts from lo, not from the end of the previous window, because overlapping windows share
    // source points.
    for (int i = lo; i <= NT && XT[i - 1] <= x + h; ++i) {
      sum += YT[i - 1];
      ++count;
    }
    Y[j - 1] = count > 0 ? sum / static_cast<float>(count) : 0.0f;
  }
}

void MINMAX2D(const float* A, int K, int N, float* VMIN, int* IMIN, int* JMIN, float* VMAX,
              int* IMAX, int* JMAX) {
  const float* a = A + 100 * (K - 1);  // slice K of A(10,10,*)
  if (N > 10) N = 10;
  float vmin = a[0], vmax = a[0];
  int imin = 1, jmin = 1, imax = 1, jmax = 1;
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) {
      // First index runs fastest: i = 3, j = 2 is offset 12 in the slice.
      const float v = a[(i - 1) + 10 * (j - 1)];
      // Only positive values can replace the start value. The strict comparisons keep the first of
      // equal elements, lowest i first.
      if (v > 0.0f && v < vmin) {
        vmin = v;
        imin = i;
        jmin = j;
      }
      if (v > vmax) {
        vmax = v;
        imax = i;
        jmax = j;
      }
    }
  VMIN[K - 1] = vmin;
  IMIN[K - 1] = imin;
  JMIN[K - 1] = jmin;
  VMAX[K - 1] = vmax;
  IMAX[K - 1] = imax;
  JMAX[K - 1] = jmax;
}

}  // namespace orv
