#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Every no-allocation check in the suite rests on this counter seeing what it is meant to see.
TEST(AllocationCounterTests, CountsWhileRunningAndNothingAfterStop) {
    support::AllocationCounter counter;
    auto a = std::make_unique<long>(1);
    std::free(support::CountedMalloc(16));
    const long counted = counter.Stop();
    EXPECT_EQ(counted, support::AllocationCounter::CountsOperatorNew() ? 2 : 1);
    auto b = std::make_unique<long>(2);
    std::free(support::CountedMalloc(16));
    EXPECT_EQ(counter.GetCount(), counted);

    support::AllocationCounter fresh; // starts from zero
    EXPECT_EQ(fresh.Stop(), 0);
}

} // namespace
