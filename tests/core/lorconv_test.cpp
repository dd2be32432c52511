#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/lorconv.h"
#include "support/test_support.h"

using namespace orv;

namespace {

constexpr int NS = 1024;

// The normalised kernel weight at an offset of m grid steps.
double weight(double de, double gs, int m, int nk) {
  const int nh = (nk + 1) / 2;
  double sw = 0;
  for (int k = 1; k <= nk; ++k) sw += 1.0 / (gs * gs + std::pow((k - nh) * de, 2));
  return 1.0 / (gs * gs + std::pow(m * de, 2)) / sw;
}

// The three forms behind one signature, so the same checks run on each.
enum class Form { Double, Single, InPlace };
void conv(Form f, double de, const std::vector<float>& in, double gs, int nk,
          std::vector<float>& out, Protocol& prot) {
  const int n = static_cast<int>(in.size());
  out.assign(in.size(), -99.0f);
  switch (f) {
    case Form::Double: LORCONV(de, in.data(), n, gs, nk, out.data(), prot); break;
    case Form::Single:
      LORCONV(static_cast<float>(de), in.data(), n, static_cast<float>(gs), nk, out.data(), prot);
      break;
    case Form::InPlace:
      out = in;
      LORCONV0(static_cast<float>(de), out.data(), n, static_cast<float>(gs), nk, prot);
      break;
  }
}

const Form kForms[] = {Form::Double, Form::Single, Form::InPlace};

}  // namespace

TEST(Lorconv, ConstantIsPreserved) {
  Protocol prot;
  for (Form f : kForms) {
    std::vector<float> in(NS, 3.25f), out;
    conv(f, 0.02, in, 0.097, 101, out, prot);
    for (int i = 0; i < NS; ++i) ASSERT_NEAR(out[static_cast<size_t>(i)], 3.25f, 1e-5f) << i;
  }
}

TEST(Lorconv, KernelOfOnePointIsTheIdentity) {
  Protocol prot;
  std::vector<float> in(200);
  for (size_t i = 0; i < in.size(); ++i) in[i] = std::sin(0.1f * static_cast<float>(i)) + 2.0f;
  for (Form f : kForms) {
    std::vector<float> out;
    conv(f, 0.05, in, 0.2, 1, out, prot);
    for (size_t i = 0; i < in.size(); ++i) ASSERT_FLOAT_EQ(out[i], in[i]) << i;
  }
}

// An impulse at point 512 gives the normalised kernel around it, symmetric,
// and nothing further away.
TEST(Lorconv, ImpulseInTheMiddleGivesTheKernel) {
  Protocol prot;
  const double de = 2.0 * 10.0 / 1023, gs = 0.1;
  for (Form f : kForms) {
    std::vector<float> in(NS, 0.0f), out;
    in[511] = 1.0f;
    conv(f, de, in, gs, 101, out, prot);
    double sum = 0;
    for (int i = 1; i <= NS; ++i) {
      const float v = out[static_cast<size_t>(i - 1)];
      const int m = i - 512;
      if (std::abs(m) <= 50) {
        ASSERT_NEAR(v, weight(de, gs, m, 101), 1e-6) << m;
        ASSERT_EQ(v, out[static_cast<size_t>(512 - m - 1)]) << m;
      } else {
        ASSERT_EQ(v, 0.0f) << i;
      }
      sum += v;
    }
    EXPECT_NEAR(sum, 1.0, 1e-5);
  }
}

// Points 1..50 and 973..1024 are copied (NH - 1 points at the start, NH + 1 at
// the end). An impulse at 20 stays there and its tail reaches the convolved
// points 51..70; one at 1000 likewise reaches 950..972.
TEST(Lorconv, ImpulsesNearTheEnds) {
  Protocol prot;
  const double de = 0.02, gs = 0.1;
  std::vector<float> in(NS, 0.0f), out;
  in[19] = 1.0f;
  in[999] = 1.0f;
  conv(Form::Double, de, in, gs, 101, out, prot);
  for (int i = 1; i <= NS; ++i) {
    const float v = out[static_cast<size_t>(i - 1)];
    if (i == 20 || i == 1000) EXPECT_EQ(v, 1.0f) << i;
    else if (i >= 51 && i <= 70) EXPECT_NEAR(v, weight(de, gs, i - 20, 101), 1e-7) << i;
    else if (i >= 950 && i <= 972) EXPECT_NEAR(v, weight(de, gs, i - 1000, 101), 1e-7) << i;
    else EXPECT_EQ(v, 0.0f) << i;
  }
}

// A kernel of even length reaches one step further up: offsets -1..+2, and
// the points 2..N-3 are convolved.
TEST(Lorconv, EvenKernelLength) {
  Protocol prot;
  const int n = 20;
  std::vector<float> in(n, 0.0f), out;
  in[9] = 1.0f;  // point 10
  conv(Form::Single, 0.1, in, 0.15, 4, out, prot);
  for (int i = 1; i <= n; ++i) {
    const float v = out[static_cast<size_t>(i - 1)];
    const int offset = 10 - i;  // kernel offset that carries point 10 to point i
    if (offset >= -1 && offset <= 2) EXPECT_NEAR(v, weight(0.1, 0.15, offset, 4), 1e-6) << i;
    else EXPECT_EQ(v, 0.0f) << i;
  }
  std::vector<float> ramp(n);
  for (int i = 0; i < n; ++i) ramp[static_cast<size_t>(i)] = static_cast<float>(i * i);
  conv(Form::Single, 0.1, ramp, 0.15, 4, out, prot);
  for (int i : {1, n - 2, n - 1, n}) EXPECT_EQ(out[static_cast<size_t>(i - 1)], ramp[static_cast<size_t>(i - 1)]) << i;
  for (int i = 2; i <= n - 3; ++i) EXPECT_NE(out[static_cast<size_t>(i - 1)], ramp[static_cast<size_t>(i - 1)]) << i;
}

// Well inside the grid the convolution moves intensity but does not create or
// lose any.
TEST(Lorconv, AreaIsConservedInside) {
  Protocol prot;
  const double de = 0.02;
  std::vector<float> in(NS, 0.0f), out;
  for (int i = 0; i < NS; ++i) {
    const double v = (i - 400) * de;
    in[static_cast<size_t>(i)] = static_cast<float>(1.0 / (1.0 + v * v / 0.01) + 0.5 * std::exp(-std::pow((i - 620) * de, 2) / 0.02));
  }
  for (Form f : kForms) {
    conv(f, de, in, 0.12, 101, out, prot);
    double a = 0, b = 0;
    for (int i = 300; i < 720; ++i) {
      a += in[static_cast<size_t>(i)];
      b += out[static_cast<size_t>(i)];
    }
    // Only the tails crossing the edges of the summed range differ.
    EXPECT_NEAR(b / a, 1.0, 2e-3);
  }
  // A narrow line far from the edges: conserved to rounding.
  std::vector<float> narrow(NS, 0.0f);
  narrow[500] = 1.0f;
  narrow[501] = 2.0f;
  narrow[505] = 0.5f;
  conv(Form::Single, de, narrow, 0.12, 101, out, prot);
  double s = 0;
  for (float v : out) s += v;
  EXPECT_NEAR(s, 3.5, 1e-5);
}

// Lorentzians fold into a Lorentzian whose half width is the sum of both.
TEST(Lorconv, HalfWidthsAdd) {
  Protocol prot;
  const double de = 0.01, g = 0.15, gs = 0.1;  // kernel over +-0.5 mm/s = +-5 GS
  std::vector<float> in(NS), out;
  const int c = 512;
  for (int i = 0; i < NS; ++i) {
    const double v = (i + 1 - c) * de;
    in[static_cast<size_t>(i)] = static_cast<float>(g * g / (g * g + v * v));
  }
  conv(Form::Double, de, in, gs, 101, out, prot);
  const float peak = out[c - 1];
  int i = c;
  while (out[static_cast<size_t>(i)] > 0.5f * peak) ++i;  // first point below half height
  const double y1 = out[static_cast<size_t>(i - 1)], y2 = out[static_cast<size_t>(i)];
  const double hw = (i - c) * de + de * (y1 - 0.5 * peak) / (y1 - y2);  // point i is at (i - c) de
  // The kernel is cut at +-5 GS, which narrows the result a little.
  EXPECT_NEAR(hw, g + gs, 0.03 * (g + gs));
  EXPECT_LT(hw, g + gs);
  EXPECT_GT(hw, g + 0.8 * gs);
}

// A kernel length below 1 (a source line under a tenth of the step), or no
// source width, leaves the spectrum as it is.
TEST(Lorconv, NoKernelLeavesTheSpectrum) {
  Protocol prot;
  std::vector<float> in(100);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(i % 7) + 0.5f;
  struct Case {
    double gs;
    int nk;
  };
  for (Form f : kForms)
    for (const Case c : {Case{0.1, 0}, Case{0.1, -3}, Case{0.0, 101}}) {
      std::vector<float> out;
      conv(f, 0.05, in, c.gs, c.nk, out, prot);
      EXPECT_EQ(out, in) << c.gs << " " << c.nk;
    }
}

// A kernel longer than the form holds is cut to its capacity, with one line
// in the protocol per call.
TEST(Lorconv, KernelAboveCapacityIsLimited) {
  struct Case {
    Form f;
    int nk, capacity;
  };
  std::vector<float> in(NS);
  for (int i = 0; i < NS; ++i) in[static_cast<size_t>(i)] = std::cos(0.05f * static_cast<float>(i)) + 1.5f;
  for (const Case c : {Case{Form::Double, 150, LORCONV_MAXK_D}, Case{Form::Single, 700, LORCONV_MAXK_S},
                       Case{Form::InPlace, 400, LORCONV0_MAXK}}) {
    orvtest::TempDir d;
    Protocol prot;
    prot.open((d / "p.res").string());
    std::vector<float> big, cap;
    conv(c.f, 0.01, in, 0.3, c.nk, big, prot);
    prot.close();
    EXPECT_EQ(orvtest::readLines(d / "p.res").size(), 1u);
    Protocol quiet;
    conv(c.f, 0.01, in, 0.3, c.capacity, cap, quiet);
    EXPECT_EQ(big, cap) << c.nk;
  }
}

// The in-place form gives the single form's result bit for bit, also for a
// spectrum longer than 1024 points.
TEST(Lorconv, InPlaceFormMatchesTheSingleForm) {
  Protocol prot;
  for (int n : {1024, 2500}) {
    std::vector<float> in(static_cast<size_t>(n)), a, b;
    for (int i = 0; i < n; ++i) in[static_cast<size_t>(i)] = std::sin(0.013f * static_cast<float>(i * i % 997)) + 1.0f;
    for (int nk : {101, 40, 7}) {
      conv(Form::Single, 0.03, in, 0.08, nk, a, prot);
      conv(Form::InPlace, 0.03, in, 0.08, nk, b, prot);
      EXPECT_EQ(a, b) << n << " " << nk;
    }
  }
}
