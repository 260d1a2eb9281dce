#pragma once
// Counts heap allocations of the whole process, so that a benchmark can report how
// many its steady loop makes. Every benchmark binary links AllocCounter.cpp (see
// bench/CMakeLists.txt), which takes the place of the C library's allocation
// functions: malloc, calloc, realloc, memalign, aligned_alloc, posix_memalign, valloc
// and pvalloc, and with them every form of operator new (the C++ library's all end
// there), Detour's and any other library's allocations.
#include <atomic>

namespace bench_support {
/// Allocations since the process started, from every thread.
long Allocations();
}  // namespace bench_support

/// Allocations made while `fn` runs (by any thread).
template <class Fn>
long CountAllocations(Fn&& fn) {
    const long before = bench_support::Allocations();
    fn();
    return bench_support::Allocations() - before;
}
