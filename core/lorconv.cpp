#include "core/lorconv.h"

#include "core/farray.h"

namespace orv {

namespace {

F1<float, LORCONV_MAXK_S> gKernel;  // the weights of the last call, any form

// Builds the NK weights 1/(GS^2 + (offset*DE)^2) in double precision and
// stores them rounded to single precision. Returns the kernel length to use
// (0: leave the spectrum unconvolved) and the normalising sum.
int buildKernel(double de, double gs, int nk, int capacity, bool sumRounded, double& sw,
                Protocol& prot) {
  if (nk < 1 || gs == 0.0) return 0;
  if (nk > capacity) {
    prot.ff("LORCONV: kernel points limited to the capacity, NK,NKMAX=", nk, capacity);
    nk = capacity;
  }
  const int nh = (nk + 1) / 2;
  sw = 0;
  for (int k = 1; k <= nk; ++k) {
    const double d = static_cast<double>(k - nh) * de;
    const double w = 1.0 / (gs * gs + d * d);
    gKernel(k) = static_cast<float>(w);
    sw += sumRounded ? static_cast<double>(gKernel(k)) : w;
  }
  return nk;
}

// YOUT(i) = sum over k of YIN(i-NH+k)*WK(k)/SW for NH <= i < N-NH, else YIN(i).
void convolve(const float* yin, int n, int nk, double sw, float* yout) {
  const int nh = (nk + 1) / 2;
  const float* wk = gKernel.data();
  for (int i = 1; i <= n; ++i) {
    if (nh <= i && i < n - nh) {
      const float* y = yin + (i - nh);  // y[k-1] is YIN(i-NH+k)
      float acc = 0.0f;
      for (int k = 0; k < nk; ++k)
        acc = static_cast<float>(acc + static_cast<double>(y[k] * wk[k]) / sw);
      yout[i - 1] = acc;
    } else {
      yout[i - 1] = yin[i - 1];
    }
  }
}

void copy(const float* yin, int n, float* yout) {
  for (int i = 0; i < n; ++i) yout[i] = yin[i];
}

}  // namespace

void LORCONV(double DE, const float* YIN, int N, double GS, int NK, float* YOUT,
             Protocol& prot) {
  double sw = 0;
  const int nk = buildKernel(DE, GS, NK, LORCONV_MAXK_D, true, sw, prot);
  if (nk == 0) copy(YIN, N, YOUT);
  else convolve(YIN, N, nk, sw, YOUT);
}

void LORCONV(float DE, const float* YIN, int N, float GS, int NK, float* YOUT, Protocol& prot) {
  double sw = 0;
  const int nk = buildKernel(DE, GS, NK, LORCONV_MAXK_S, false, sw, prot);
  if (nk == 0) copy(YIN, N, YOUT);
  else convolve(YIN, N, nk, sw, YOUT);
}

void LORCONV0(float DE, float* Y, int N, float GS, int NK, Protocol& prot) {
  double sw = 0;
  const int nk = buildKernel(DE, GS, NK, LORCONV0_MAXK, false, sw, prot);
  if (nk == 0) return;
  const int nh = (nk + 1) / 2;
  const float* wk = gKernel.data();
  // The inputs below the current point are already overwritten; their
  // original values (at most NH-1 of them are still needed) are kept in a
  // ring indexed by the point number.
  constexpr int RING = 128;
  static_assert(RING > LORCONV0_MAXK / 2 + 1);
  static float ring[RING];
  for (int i = 1; i <= N; ++i) {
    const float orig = Y[i - 1];
    if (nh <= i && i < N - nh) {
      float acc = 0.0f;
      for (int k = 1; k <= nk; ++k) {
        const int j = i - nh + k;
        const float v = j < i ? ring[j % RING] : Y[j - 1];
        acc = static_cast<float>(acc + static_cast<double>(v * wk[k - 1]) / sw);
      }
      Y[i - 1] = acc;
    }
    ring[i % RING] = orig;
  }
}

}  // namespace orv
