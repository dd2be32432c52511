#include "core/parallel.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <thread>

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
  // Lives to the end of the process: the limit holds for every later loop.
  static const std::optional<tbb::global_control> limit = []() -> std::optional<tbb::global_control> {
    const int n = threadsFromEnvironment();
    if (n < 1) return std::nullopt;
    return std::optional<tbb::global_control>(std::in_place, tbb::global_control::max_allowed_parallelism,
                                              static_cast<std::size_t>(n));
  }();
}

int cores() { return tbb::info::default_concurrency(); }

void startWorkers() {
  applyThreadEnvironment();
  const int n = static_cast<int>(std::min<std::size_t>(
      static_cast<std::size_t>(tbb::this_task_arena::max_concurrency()),
      tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism)));
  // Each of n ranges waits until all n run at once: n threads are then in.
  std::atomic<int> arrived{0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  tbb::parallel_for(
      tbb::blocked_range<int>(0, n, 1),
      [&](const tbb::blocked_range<int>&) {
        arrived.fetch_add(1);
        while (arrived.load() < n && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      },
      tbb::simple_partitioner());
}

struct ThreadLimit::Control {
  tbb::global_control c;
  explicit Control(int n) : c(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(n < 1 ? 1 : n)) {}
};

ThreadLimit::ThreadLimit(int n, double chunkNs)
    : control_(std::make_unique<Control>(n)), chunkBefore_(chunk.exchange(chunkNs)) {}
ThreadLimit::~ThreadLimit() { chunk.store(chunkBefore_); }

}  // namespace orv
