/*
 * Keeps one process-wide flag and count, shared by the replaced operator new and by CountedMalloc.
 * AllocationCounter objects hold nothing themselves, so constructing one resets the count for any
 * other.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace support {
namespace {

// Atomic because any thread may allocate, and constant-initialised, so allocations made during
// static start-up already read a valid false.
std::atomic<bool> gCounting{false};
std::atomic<long> gCount{0};

void Count() {
    if (gCounting.load(std::memory_order_relaxed)) gCount.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

AllocationCounter::AllocationCounter() {
    // Reset before counting starts; the other way round, an allocation on another thread could be
    // counted and then wiped.
    gCount = 0;
    gCounting = true;
}

AllocationCounter::~AllocationCounter() {
    gCounting = false;
}

long AllocationCounter::GetCount() const {
    return gCount.load();
}

long AllocationCounter::Stop() {
    gCounting = false;
    return gCount.load();
}

bool AllocationCounter::CountsOperatorNew() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

// The memory is plain malloc memory, so it must be released with free.
void* CountedMalloc(std::size_t size) {
    Count();
    return std::malloc(size);
}

} // namespace support

#if !defined(__SANITIZE_ADDRESS__)
// The replacement pairs malloc with free on purpose; GCC cannot see that once it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    support::Count();
    // malloc(0) may return null, which would be taken for a failure here, so a request for 0 bytes
    // asks for 1.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif
