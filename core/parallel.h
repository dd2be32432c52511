// The loops of an evaluation that run on several cores: the angles of a
// reflectivity curve, the energies of a spectrum or of the energy table.
//
// parallelFor(first, last, nsPerIndex, body) calls body(lo, hi) on ranges
// [lo, hi) that together cover [first, last) once, some of them on other
// threads, and returns when all are done. Every index must be independent of
// the others: a body writes nothing shared but the entries of its own
// indices, and keeps its work storage on its own stack (about 0.4 MB at most
// for the nuclear kernels). Sums over the loop are made by the caller after
// it, in index order, so that every result is the same bits for any number of
// threads and any split.
//
// nsPerIndex is the caller's estimate of one index's work on one core; a range
// is not split below about kChunkNs of work (50 us), so a loop too small to
// share runs on the calling thread alone, and a small one on a few threads.
//
// The ranges run on the worker threads of oneTBB: a range is taken by a
// thread when it is free (a thread that has lost its core to another program
// holds back only the range it is working on), and a worker without work
// sleeps after a short spin instead of keeping a core busy.
//
// Threads: every core by default; the environment variable OMP_NUM_THREADS=n
// limits a program to n (as the engines always allowed), and so does a
// ThreadLimit while it lives (tests, benchmarks), which may also set the
// least work of a range (0: every index may be a range of its own).
#pragma once

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include <cmath>
#include <memory>

namespace orv {

// Work of one range that is worth handing to another thread, ns.
inline constexpr double kChunkNs = 50000;

// Applies OMP_NUM_THREADS once per process (called by parallelFor).
void applyThreadEnvironment();

// The least work of a range now, ns (kChunkNs unless a ThreadLimit says).
double chunkNs();

template <class Body>
void parallelFor(int first, int last, double nsPerIndex, Body&& body) {
  if (last <= first) return;
  applyThreadEnvironment();
  const double g = nsPerIndex > 0 ? std::ceil(chunkNs() / nsPerIndex) : double(last - first);
  const int grain = g >= double(last - first) ? last - first : g < 1 ? 1 : static_cast<int>(g);
  if (grain >= last - first) {
    body(first, last);
    return;
  }
  tbb::parallel_for(tbb::blocked_range<int>(first, last, grain),
                    [&](const tbb::blocked_range<int>& r) { body(r.begin(), r.end()); });
}

// The cores of the machine.
int cores();

// Starts every worker thread that the limit allows, waiting for them at most a
// second. A program need not call it: a worker is made when a loop first has
// work for it, and making it touches the heap once. A test that counts the
// heap uses of an evaluation calls it first, so that it counts the
// evaluation's own.
void startWorkers();

// At most n threads run the loops while it lives (n >= 1), and a range holds at
// least chunkNs of work.
class ThreadLimit {
 public:
  explicit ThreadLimit(int n, double chunkNs = kChunkNs);
  ~ThreadLimit();
  ThreadLimit(const ThreadLimit&) = delete;
  ThreadLimit& operator=(const ThreadLimit&) = delete;

 private:
  struct Control;
  std::unique_ptr<Control> control_;
  double chunkBefore_;
};

}  // namespace orv
