#pragma once
// Counts heap allocations for the no-allocation checks. Linking `bx_test_allocations` replaces the
// global operator new with one that counts while a counter runs; libraries with allocation hooks
// of their own (Bullet, Detour) count too once their hook is CountedMalloc. Sanitizer builds keep
// the sanitizer's operator new, so there only the hooked libraries are counted.

#include <cstddef>

namespace support {

/// Counts from construction until Stop (or destruction); one counter runs at a time.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// Allocations so far, on every thread.
    long GetCount() const;
    /// Stops counting; returns the final count.
    long Stop();
    /// Whether operator new itself is counted in this build.
    static bool CountsOperatorNew();
};

/// malloc that counts while a counter runs: the hook to give a library's allocator.
void* CountedMalloc(std::size_t size);

} // namespace support
