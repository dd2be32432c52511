#include "support/allocations.h"

#include <cstdlib>
#include <new>

namespace {
long counted = 0;
}  // namespace

void* operator new(std::size_t n) {
  ++counted;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace orvtest {

long allocations() { return counted; }

}  // namespace orvtest
