// Fixed-size arrays indexed from 1, the way every table of the model file, the
// parameter list and the physics is numbered. Storage is plain and contiguous
// (column by column for two indices), so kernels can also walk raw pointers.
//
// With ORVANE_BOUNDS_CHECK (the sanitizer build turns it on) every index is
// checked and a bad one aborts, so a loop that runs past a fixed limit fails
// a test instead of quietly overwriting the neighbouring field of a record.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace orv {

#ifdef ORVANE_BOUNDS_CHECK
[[noreturn]] inline void boundsFailure(long index, long lo, long hi) {
  std::fprintf(stderr, "index %ld outside %ld..%ld\n", index, lo, hi);
  std::abort();
}
#define ORV_INDEX_CHECK(i, lo, hi) \
  do {                             \
    if ((i) < (lo) || (i) > (hi)) ::orv::boundsFailure((i), (lo), (hi)); \
  } while (0)
#else
#define ORV_INDEX_CHECK(i, lo, hi) ((void)0)
#endif

// One index, 1..N.
template <class T, int N>
struct F1 {
  static_assert(N > 0);
  T a[N]{};

  static constexpr int size() { return N; }
  T& operator()(int i) {
    ORV_INDEX_CHECK(i, 1, N);
    return a[i - 1];
  }
  const T& operator()(int i) const {
    ORV_INDEX_CHECK(i, 1, N);
    return a[i - 1];
  }
  T* data() { return a; }
  const T* data() const { return a; }
  void fill(const T& v) {
    for (auto& x : a) x = v;
  }
};

// Two indices, (1..R, 1..C), stored column by column: (i, j) is element
// (j-1)*R + i of the Fortran numbering.
template <class T, int R, int C>
struct F2 {
  static_assert(R > 0 && C > 0);
  T a[R * C]{};

  static constexpr int rows() { return R; }
  static constexpr int cols() { return C; }
  T& operator()(int i, int j) {
    ORV_INDEX_CHECK(i, 1, R);
    ORV_INDEX_CHECK(j, 1, C);
    return a[(j - 1) * R + (i - 1)];
  }
  const T& operator()(int i, int j) const {
    ORV_INDEX_CHECK(i, 1, R);
    ORV_INDEX_CHECK(j, 1, C);
    return a[(j - 1) * R + (i - 1)];
  }
  // Column j as a 1-based pointer range of R elements.
  T* column(int j) {
    ORV_INDEX_CHECK(j, 1, C);
    return a + (j - 1) * R;
  }
  const T* column(int j) const {
    ORV_INDEX_CHECK(j, 1, C);
    return a + (j - 1) * R;
  }
  T* data() { return a; }
  const T* data() const { return a; }
  void fill(const T& v) {
    for (auto& x : a) x = v;
  }
};

}  // namespace orv
