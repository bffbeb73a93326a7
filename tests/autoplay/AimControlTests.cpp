/*
 * Checks the automatic player's aim by a round trip: PointerXFor turns a wanted angle into a
 * pointer x, the game's AngleFor turns that x back, and the two angles must agree within the aim's
 * reach.
 */
#include "autoplay/AimControl.h"
#include "game/systems/ArrowDirectionSystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct AimCase {
    float Sensitivity;
    int Width;
};

class AimControlTests : public ::testing::TestWithParam<AimCase> {};

// The player's inverse must land where the game's own formula says, or every shot is off.
TEST_P(AimControlTests, PointerXGivesTheWantedAngleInTheGamesFormula) {
    const AimCase c = GetParam();
    const autoplay::AimControl aim(c.Sensitivity, c.Width);
    const float reach = aim.GetReach();
    ASSERT_GT(reach, 0.0f);
    for (float wanted : {-60.0f, -30.0f, -7.5f, 0.0f, 0.25f, 12.0f, 45.0f, 84.0f}) {
        const float x = aim.PointerXFor(wanted);
        EXPECT_GE(x, 0.0f);
        EXPECT_LE(x, static_cast<float>(c.Width));
        const float got = game::ArrowDirectionSystem::AngleFor(c.Sensitivity, x, c.Width);
        // Wanted angles past the reach must stop at its edge on either side. The reach has to be
        // positive even for the negative sensitivity, or the clamp's bounds would be reversed.
        const float expected = std::clamp(wanted, -reach, reach);
        EXPECT_NEAR(got, expected, 0.01f) << "wanted " << wanted << " at x " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, AimControlTests,
                         ::testing::Values(AimCase{14.0f, 1080}, AimCase{14.0f, 1081}, AimCase{30.0f, 720},
                                           AimCase{-14.0f, 1080}, AimCase{1.0f, 360}));

// The odd width pins the centre to the whole-number half: 1081 / 2 gives 540, not 540.5.
TEST(AimControlEdgeTests, WithoutSensitivityTheFingerStaysAtTheCentre) {
    const autoplay::AimControl aim(0.0f, 1081);
    EXPECT_EQ(aim.PointerXFor(40.0f), 540.0f);
    EXPECT_EQ(aim.GetReach(), 0.0f);
}

} // namespace
