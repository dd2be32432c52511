// The 3-layer model of the model-file goldens (tests/data/frontend/golden/
// model_*.inf), NM 1, every cell its own value, so that a value written to or
// read from the wrong place shows.
#pragma once

#include <array>

#include "frontend/core/view.h"

namespace orvtest {

// Fills the view's YV and m_IT directly, with rows and columns counted from 1: rows 1 to 3 are the
// layers, rows 4 to 20 what follows them. The row numbers below are fixed for NNN 3, so another
// NNN would mean moving them too. Only JMODEL is left to the caller.
inline void fillSampleModel(orv::fe::COrvaneView& v, int JMODEL = 1) {
  using Row = std::array<float, 8>;
  auto& h = v.m_dlgGeneralDescr;
  v.JMODEL = JMODEL;
  h.NNN = 3;
  h.N1N = 1;
  h.N2N = 2;
  h.NRN = 5;
  h.INORM = 3;
  h.ISQ = 0;
  h.NM = 1;
  h.IBHF = 2;
  const float layers[3][6] = {{36.5f, -5.23f, 0.033f, 1.5f, 2.25f, 4.0f},
                              {192.125f, -14.85f, 0.687f, 0.0f, 0.5f, 3.5f},
                              {1000.0f, -4.674f, 0.037f, 0.0f, 0.0f, 3.0f}};
  const int kinds[3][3] = {{1, 2, 4}, {3, 1, 6}, {1, 1, 0}};
  const float dens[3][13] = {{0.1f, 0.2f, 0, 0, 0, 0, 0, 0.8f, 10.5f, 20.5f, 0.125f, 0.25f, 5.5f},
                             {1.0f, 0.25f, 0, 0, 0, 0, 0, 0, 90, 45, 0.5f, 0.375f, 1.5f},
                             {0, 0, 0, 0, 0, 0, 0, 0.05f, 0, 0, 0, 0, 0}};
  const int kindv[3][8] = {{1, 2, 1, 1, 1, 1, 1, 3}, {1, 1, 1, 1, 1, 1, 1, 1}, {4, 1, 1, 1, 1, 1, 1, 1}};
  const float zdv[3][8] = {{0.5f, 0, 0, 0, 0, 0, 0, 1.75f}, {0, 0, 0, 0, 0, 0, 0, 2.5f}, {0, 0, 0, 0, 0, 0, 0, 0}};
  for (int N = 1; N <= 3; ++N) {
    auto& y = v.YV[N];
    // Columns 17 to 19 stand apart because dens takes 4 to 16 and zdv 20 to 27; layers, dens and
    // zdv together fill columns 1 to 27 once each. So layers[0][3], 1.5, lands in YV[1][17].
    const int c[6] = {1, 2, 3, 17, 18, 19};
    for (int j = 0; j < 6; ++j) y[c[j]] = layers[N - 1][j];
    for (int j = 0; j < 13; ++j) y[4 + j] = dens[N - 1][j];
    for (int k = 0; k < 8; ++k) y[20 + k] = zdv[N - 1][k];
    for (int j = 0; j < 3; ++j) v.m_IT[N][1 + j] = kinds[N - 1][j];
    // The eight kindv values follow the three kinds: kindv[2][0], 4, lands in m_IT[3][4].
    for (int k = 0; k < 8; ++k) v.m_IT[N][4 + k] = kindv[N - 1][k];
  }
  const Row S = {1.0f, 0.5f, 0, 0, 0, 0, 0, 0.125f};
  for (int k = 0; k < 8; ++k) v.YV[4][1 + k] = S[k];
  v.YV[4][9] = 0.95f;  // HKMAX
  v.YV[4][10] = 2.5f;  // the glancing angles, never written
  v.YV[4][11] = 3.0f;
  v.YV[4][12] = 3.5f;
  v.YV[4][13] = 4.0f;
  // A short row is filled up with zeros: {90} is 90 and seven zeros.
  const Row rows[15] = {{33.0f, 30.5f, 0, 0, 0, 0, 0, 12.25f}, {0.5f, 1.25f}, {0.125f, -0.25f}, {0, 0.375f},
                        {0.0625f, 0.1f}, {90}, {90, 45}, {0.125f, 0.5f}, {0.25f}, {5.5f, 2.5f},
                        {0.25f, 0.5f}, {10.5f}, {20}, {30.25f}, {45}};
  for (int j = 0; j < 5; ++j)
    for (int k = 0; k < 8; ++k) v.YV[5 + j][1 + k] = rows[j][k];
  // 99 stands nowhere else in the model, so it shows at once in a file that took this row.
  for (int k = 1; k <= 8; ++k) v.YV[10][k] = 99;  // row NNN+7, never written
  // Goes on past the skipped row 10: rows[5][0], 90, lands in YV[11][1].
  for (int j = 0; j < 10; ++j)
    for (int k = 0; k < 8; ++k) v.YV[11 + j][1 + k] = rows[5 + j][k];
}

}  // namespace orvtest
