// The heap allocation counter counts every form of the global operator new, in each binary whose
// steady-state tests rely on it: a counter that was not linked in (or missed a form) would let those
// tests pass on a count that stays 0. Each such binary compiles this with a suite name of its own
// (RK_ALLOC_COUNTER_SUITE, see tests/CMakeLists.txt).
#include "support/alloc_counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace rk::support {
namespace {

// Keeps the compiler from eliding an allocation whose result is not otherwise used.
void Escape(const void* p) { asm volatile("" : : "g"(p) : "memory"); }
template <class T>
void Drop(T* p) {
  Escape(p);
  delete p;
}
template <class T>
void DropArray(T* p) {
  Escape(p);
  delete[] p;
}

struct alignas(64) Wide {
  char bytes[64];
};

TEST(RK_ALLOC_COUNTER_SUITE, CountsEveryFormOfOperatorNew) {
  if (!kCountsHeapAllocations) GTEST_SKIP() << "the sanitizer's allocator is not counted";
  struct Case {
    const char* name;
    void (*allocate)();
  };
  const Case cases[] = {
      {"new", [] { Drop(new int(1)); }},
      {"new[]", [] { DropArray(new int[8]); }},
      {"aligned new", [] { Drop(new Wide); }},
      {"aligned new[]", [] { DropArray(new Wide[2]); }},
      {"nothrow new", [] { Drop(new (std::nothrow) int(1)); }},
      {"a vector's storage",
       [] {
         std::vector<int> v;
         v.reserve(100);
         Escape(v.data());
       }},
      {"a long string",
       [] {
         std::string s(200, 'x');
         Escape(s.data());
       }},
      {"make_shared",
       [] {
         auto p = std::make_shared<std::string>();
         Escape(p.get());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t before = HeapAllocations();
    c.allocate();
    EXPECT_EQ(HeapAllocations() - before, 1u);
  }
}

}  // namespace
}  // namespace rk::support
