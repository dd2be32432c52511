#include "support/allocations.h"

#include <cstdlib>
#include <new>

// Every form of the allocation functions that does not ask for an alignment
// is replaced, so that what one form allocates another frees (the library's
// own code uses the nothrow and the array forms too).

namespace {

long counted = 0;

void* take(std::size_t n) {
  ++counted;
  return std::malloc(n ? n : 1);
}

void* takeOrThrow(std::size_t n) {
  if (void* p = take(n)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return takeOrThrow(n); }
void* operator new[](std::size_t n) { return takeOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return take(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return take(n); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace orvtest {

long allocations() { return counted; }

}  // namespace orvtest
