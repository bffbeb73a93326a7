/*
 * Checks that entering a state through StateFactory writes a "state" trace event carrying the name
 * of the state's type. The names are compared as one ordered list, so a missing, extra or
 * misplaced event fails the test.
 */
#include "states/StateFactory.h"

#include "support/TraceCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace states;

TEST(StateFactoryTests, EveryEntryIsTracedWithItsStateName) {
    support::TraceCapture trace;
    ecs::World world;
    StateFactory::CreateState<NextLevelState>(world);
    StateFactory::CreateState<GamePlayState>(world);
    StateFactory::CreateState<RoundCompletedState>(world);
    StateFactory::CreateState<RoundFailedState>(world);
    StateFactory::CreateState<RestartRoundState>(world);
    StateFactory::CreateState<GamePlayState>(world); // a state entered again is traced again

    std::vector<std::string> names;
    // An event without a name adds an empty string, so it shows up as a mismatch in the
    // comparison.
    for (const auto& event : trace.Events("state"))
        names.push_back(event.value("name", ""));
    EXPECT_EQ(names, (std::vector<std::string>{"NextLevelState", "GamePlayState", "RoundCompletedState",
                                               "RoundFailedState", "RestartRoundState", "GamePlayState"}));
}

} // namespace
