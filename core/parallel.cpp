#include "core/parallel.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace orv {

namespace {

// The first number of OMP_NUM_THREADS ("4" or "4,2"), or 0 when it is not set
// or holds no positive number.
int threadsFromEnvironment() {
  const char* v = std::getenv("OMP_NUM_THREADS");
  if (!v) return 0;
  errno = 0;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  if (end == v || errno != 0 || n < 1) return 0;
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

std::atomic<double> chunk{kChunkNs};

}  // namespace

double chunkNs() { return chunk.load(std::memory_order_relaxed); }

void applyThreadEnvironment() {
  static const int n = threadsFromEnvironment();
  // Lives to the end of the process: the limit holds for every later loop.
  static tbb::global_control* limit =
      n > 0 ? new tbb::global_control(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(n))
            : nullptr;
  (void)limit;
}

int cores() { return tbb::info::default_concurrency(); }

struct ThreadLimit::Control {
  tbb::global_control c;
  explicit Control(int n) : c(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(n < 1 ? 1 : n)) {}
};

ThreadLimit::ThreadLimit(int n, double chunkNs)
    : control_(std::make_unique<Control>(n)), chunkBefore_(chunk.exchange(chunkNs)) {}
ThreadLimit::~ThreadLimit() { chunk.store(chunkBefore_); }

}  // namespace orv
