// Aiming and shooting through the real frame loop: a scripted pointer, the game group, real physics.
#include "game/components/GameComponents.h"
#include "game/config/ConfigBullet.h"
#include "game/config/ConfigControl.h"
#include "game/systems/ArrowDirectionSystem.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/LogRecorder.h"
#include "platform/scene/LoadError.h"
#include "support/HeadlessEngine.h"
#include "support/TraceCapture.h"

#include "scenarios/ShotLevels.h"
#include "scenarios/ShotWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace shot_test {
namespace {
using platform::haptics::HapticKind;

// Counts the direct children whose own active flag is set, whatever the state of their parents.
// Dots left inactive from an earlier layout of the line are thus not counted.
std::size_t ActiveChildren(const platform::scene::GameObject& object) {
    std::size_t count = 0;
    for (const platform::scene::Transform* child : object.GetTransform().GetChildren())
        count += child->GetGameObject().IsActiveSelf() ? 1 : 0;
    return count;
}

// The expected angles follow 10 * sensitivity * (centre - x) / width, held within 85 degrees
// either way. With sensitivity 100 and x = 1080 that gives 1000 * -540 / 1080 = -500, which stops
// at -85.
TEST(AimingTests, AngleIsZeroAtTheCentreUsesTheLowerHalfOfAnOddWidthAndStopsAt85Degrees) {
    struct Case {
        float Sensitivity, X;
        int Width;
        float Angle;
    } cases[] = {
        {14.0f, 540.0f, 1080, 0.0f},
        {14.0f, 540.0f, 1081, 0.0f}, // centre of 1081 is 540
        {14.0f, 541.0f, 1081, -140.0f / 1081.0f},
        {14.0f, 900.0f, 1080, -140.0f * 360.0f / 1080.0f}, // right of centre turns negative
        {14.0f, 100.0f, 1080, 140.0f * 440.0f / 1080.0f},
        {100.0f, 1080.0f, 1080, -85.0f},
        {100.0f, 0.0f, 1080, 85.0f},
        {-14.0f, 900.0f, 1080, 140.0f * 360.0f / 1080.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(game::ArrowDirectionSystem::AngleFor(c.Sensitivity, c.X, c.Width), c.Angle)
            << "x " << c.X << " of " << c.Width;
}

TEST(AimingTests, PressDragAndReleaseTurnTheLauncherDrawTheLineAndFireExactlyOneBall) {
    HapticsRecording haptics(true);
    support::TraceCapture trace;
    // The tap in frames 5 and 6 only arms the round. The press in frame 10 starts the aim, the
    // move in frame 12 turns it, and the finger then rests until the release in frame 30 fires.
    ShotWorld world(Field(), "5f press 540 960\n6f release 540 960\n"
                             "10f press 700 960\n12f move 900 960\n30f release 900 960\n");
    world.Play();

    world.StepTo(6);
    EXPECT_EQ(world.Count<game::FirstClick>(), 1u);
    EXPECT_EQ(world.Count<game::SecondPoint>(), 0u) << "the arming press starts no aim";
    EXPECT_EQ(world.Count<game::ForceDirection>(), 0u) << "a release without an aim shoots nothing";

    world.StepTo(20);
    ASSERT_EQ(world.Count<game::SecondPoint>(), 1u);
    const float angle =
        game::ArrowDirectionSystem::AngleFor(world.Control().SensitivityOfControl, 900.0f, 1080);
    // Angle 0 looks along +z, so the sine gives x and the cosine gives z.
    const glm::vec3 aim{std::sin(angle * DegToRad), 0.0f, std::cos(angle * DegToRad)};
    platform::scene::Transform& launcher = world.Find("Launcher").GetTransform();
    // The launcher's forward axis points away from the barrel, hence the minus sign.
    EXPECT_NEAR(glm::dot(-launcher.GetForward(), aim), 1.0f, 1e-5f) << "the barrel points along the aim";

    // The ray meets the side wall's trigger face at |x| = 5.4 on the launcher's height; which wall
    // depends on the sign of the configured sensitivity.
    const float side = aim.x < 0.0f ? -1.0f : 1.0f;
    // The aim is scaled until its x reaches the wall at 5.4, which gives the z of the hit.
    const float hitZ = 5.4f / std::abs(aim.x) * aim.z;
    // The distance to the hit, with 0.3 as its height difference, is cut to a whole number n. The
    // line then has n - 1 straight dots and 2 bounce dots, so child n is the last active one. With
    // a sensitivity of 14, hitZ is about 5.09 and the distance 7.43, so n is 7: 6 + 2 = 8 dots,
    // the last at index 7.
    const int n = static_cast<int>(std::sqrt(5.4f * 5.4f + 0.3f * 0.3f + hitZ * hitZ));
    platform::scene::GameObject& line = world.Find("targetContainer");
    // The drag laid the line out more than once on the same objects: its dots are the active ones.
    ASSERT_EQ(ActiveChildren(line), static_cast<std::size_t>(n - 1 + 2));
    const glm::vec3 last = line.GetTransform().GetChild(static_cast<std::size_t>(n)).GetPosition();
    EXPECT_NEAR(last.y, 0.6f, 1e-4f);
    // Multiplying by side mirrors a left wall onto the right, so the same limits serve both.
    EXPECT_LT(side * last.x, 5.4f) << "the bounce dots come back across from the wall";
    EXPECT_GT(side * last.x, 5.4f - 2.0f);
    EXPECT_GT(last.z, hitZ) << "a side shot bounces on forward";

    // The key tells a kept object from one destroyed and rebuilt under the same name.
    const std::uint64_t key = line.GetInstanceKey();
    world.StepTo(28);
    EXPECT_EQ(world.Find("targetContainer").GetInstanceKey(), key) << "a still finger keeps the line";

    world.StepTo(30);
    // The release is turned into a shot request in frame 30; the ball is out and the request gone
    // by the end of frame 31.
    EXPECT_EQ(world.Count<game::ForceDirection>(), 1u);
    EXPECT_EQ(world.Count<game::SecondPoint>(), 0u);
    world.StepTo(31);
    EXPECT_FALSE(world.Find("targetContainer").IsActiveSelf()) << "the line goes with the aim";
    const auto balls = world.BallsInPlay();
    ASSERT_EQ(balls.size(), 1u);
    const glm::vec3 velocity = balls[0].Get<game::Bullet>().RB->GetVelocity();
    EXPECT_NEAR(glm::dot(glm::normalize(velocity), aim), 1.0f, 1e-4f);
    const platform::physics::Rigidbody& body = *balls[0].Get<game::Bullet>().RB.TryGet();
    // BulletSpeed is the size of the impulse, so the resulting speed is that value divided by the
    // mass.
    EXPECT_NEAR(glm::length(velocity), world.Bullets().BulletSpeed / body.GetMass(), 1e-3f) << "an impulse";
    EXPECT_EQ(world.Count<game::Recharge>(), 1u);
    EXPECT_EQ(world.Count<game::ForceDirection>(), 0u);

    world.StepTo(45);
    EXPECT_EQ(world.BallsInPlay().size(), 1u) << "one release, one ball";
    EXPECT_EQ(haptics.Recording->Played, std::vector<HapticKind>{HapticKind::MediumImpact});
    const auto shots = trace.Events("shot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]["angle"].get<double>(), angle, 1e-3);

    // The hidden line's objects are kept only while the round lasts: the next one starts without them.
    ASSERT_NO_THROW(world.Find("targetContainer"));
    world.EnterState(false);
    world.Step(3); // the playing state is cleared, then the line's objects go at the end of a frame
    // Find throws when no object has the name. The hidden line was still found just before, so the
    // throw means it was destroyed and not merely inactive.
    EXPECT_THROW(world.Find("targetContainer"), std::logic_error) << "the round is over";
}

TEST(AimingTests, TheLineEndsAtATrisWithoutABounceAndComesBackFromAnObstacle) {
    // Aimed 30 degrees off straight at an object 6 ahead: a plain target would bounce on forward.
    struct Case {
        const char* Prefab;
        std::size_t BounceDots;
    } cases[] = {{"prefabs/Tris.json", 0}, {"prefabs/ObstacleAbsorbing.json", 2}};
    for (const Case& c : cases) {
        // This world is never played; it only supplies the configured sensitivity needed to write
        // the real script.
        ShotWorld probe(Field(), "");
        // The angle formula solved for x at 30 degrees. A sensitivity of 14 gives 540 - 32400 /
        // 140 = 308.6, pressed as 309.
        const float x = 540.0f - 30.0f * 1080.0f / (10.0f * probe.Control().SensitivityOfControl);
        const std::string press = std::to_string(static_cast<int>(std::lround(x))) + " 960\n";
        // At 6 ahead, a 30 degree aim is 6 * tan(30) = 3.46 to the side, so the object stands
        // right on the line. The press has no release, which keeps the aim and its dots alive.
        ShotWorld world(Field(At(c.Prefab, 6.0f * std::tan(30.0f * DegToRad), 6.0f)),
                        "5f press 540 960\n6f release 540 960\n10f press " + press);
        world.Play();
        world.StepTo(15);
        const platform::scene::Transform& line = world.Find("targetContainer").GetTransform();
        // The finger never moves, so no dots are left over and the child count can stand for the
        // number of dots below.
        ASSERT_EQ(ActiveChildren(line.GetGameObject()), line.GetChildCount()) << "one layout, no spare dots";
        ASSERT_GE(line.GetChildCount(), 4u) << c.Prefab;
        const std::size_t straight = line.GetChildCount() - c.BounceDots;
        const glm::vec3 target = world.Find("Thing").GetTransform().GetPosition();
        const glm::vec3 lastStraight = line.GetChild(straight - 1).GetPosition();
        // Height is left out, since the dots and the object need not share one.
        EXPECT_LT(glm::distance(glm::vec2(lastStraight.x, lastStraight.z), glm::vec2(target.x, target.z)),
                  2.5f)
            << c.Prefab << ": the line ends at the object";
        for (std::size_t k = 1; k < straight; ++k)
            EXPECT_GT(line.GetChild(k).GetPosition().z, line.GetChild(k - 1).GetPosition().z) << c.Prefab;
        if (c.BounceDots > 0)
            EXPECT_LT(line.GetChild(line.GetChildCount() - 1).GetPosition().z,
                      line.GetChild(straight - 1).GetPosition().z)
                << c.Prefab << ": back toward the player";
        else
            EXPECT_GT(line.GetChildCount(), 3u) << "all straight dots, no bounce";
    }
}

TEST(AimingTests, APressDuringTheReloadIsIgnoredEvenWhenHeldPastItAndVibrationOffStaysSilent) {
    HapticsRecording haptics(false);
    support::TraceCapture trace;
    // The tap in frames 10 and 11 fires and starts the reload. The press in frame 15 falls inside
    // it and is held until frame 80, and the one in frame 90 is the fresh press.
    ShotWorld world(Field(),
                    "5f press 540 960\n6f release 540 960\n10f press 540 960\n11f release 540 960\n"
                    "15f press 300 960\n80f release 300 960\n90f press 540 960\n92f release 540 960\n");
    world.Play();
    const int reloadFrames = static_cast<int>(std::ceil(world.Bullets().RechargeTime * 60.0f));
    // Guards the script against a changed config: a reload of 1 second is 60 frames, and 12 + 60 =
    // 72 still ends before the check in frame 78. A longer one could leave the checks below
    // proving nothing.
    ASSERT_LT(12 + reloadFrames, 78) << "the held press must outlast the reload for this test";

    world.StepTo(16);
    EXPECT_EQ(world.Count<game::Recharge>(), 1u);
    world.StepTo(78);
    EXPECT_EQ(world.Count<game::Recharge>(), 0u);
    EXPECT_EQ(world.Count<game::SecondPoint>(), 0u) << "held past the reload, the press still starts no aim";
    world.StepTo(82);
    EXPECT_EQ(trace.Events("shot").size(), 1u);
    world.StepTo(95);
    EXPECT_EQ(trace.Events("shot").size(), 2u) << "a fresh press after the reload aims again";
    EXPECT_TRUE(haptics.Recording->Played.empty());
}

TEST(AimingTests, AShotFromAnEmptyPoolGivesNoBallNoReloadAndOneWarningPerRound) {
    platform::log::LogRecorder log;
    ShotWorld world(Field(), "5f press 540 960\n6f release 540 960\n10f press 540 960\n11f release 540 960\n"
                             "20f press 540 960\n21f release 540 960\n");
    world.Play();
    world.Step(1);
    const int capacity = world.GetPool().GetCapacity();
    // The balls go out in steps of 0.2 from x = -4 to 3.8, and from the forty-first on the places
    // repeat. What counts is that the pool ends up empty, whatever its capacity.
    for (int i = 0; i < capacity; ++i)
        world.PlaceBall({-4.0f + 0.2f * static_cast<float>(i % 40), 0.0f, 20.0f});
    ASSERT_EQ(world.GetPool().GetCount(), 0);

    // Both later taps have been handled by now. A dry shot starts no reload, so the second tap
    // also reaches the empty pool.
    world.StepTo(25);
    EXPECT_EQ(world.BallsInPlay().size(), static_cast<std::size_t>(capacity));
    EXPECT_EQ(world.Count<game::Recharge>(), 0u);
    EXPECT_EQ(world.Count<game::ForceDirection>(), 0u) << "the shot is dropped, not kept for later";
    EXPECT_EQ(log.Messages(platform::log::Level::Warning).size(), 1u) << "two dry shots, one warning";
}

TEST(AimingTests, TheLineSpritesAreBuiltInNamesOrPicturesUnderTheAssetsFolder) {
    struct Case {
        const char* Members;
        const char* Pointer; // empty: the config loads
    };
    // The second path would reach the existing picture if it were read from the config's own
    // folder. Paths start at the assets root, from where it leads outside and is refused.
    const Case cases[] = {
        {R"("ArrowSprite": "sprites/Dot.png", "TargetSprite": "ring")", ""},
        {R"("TargetSprite": "../sprites/Dot.png")", "/TargetSprite"},
        {R"("ArrowSprite": "sprites/None.png")", "/ArrowSprite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Members);
        support::TempAssets assets;
        assets.WriteBuildList({});
        // These bytes are no real image, yet the first case must load, so loading the config
        // cannot depend on decoding the picture.
        assets.Write("sprites/Dot.png", "a picture");
        assets.Write("config/Control.json",
                     std::string(R"({"type": "ConfigControl", )").append(c.Members).append("}"));
        support::HeadlessEngine engine({.Assets = assets.GetRoot(), .RegisterTypes = game::RegisterAllTypes});
        try {
            engine.GetEngine().GetAssets().LoadConfig("config/Control.json");
            // Reached only when loading succeeds, so a case that names a pointer fails here, and
            // an unexpected error fails in the handler instead.
            EXPECT_STREQ(c.Pointer, "") << "loaded";
        } catch (const platform::scene::LoadException& e) {
            EXPECT_EQ(e.GetError().Pointer, c.Pointer) << e.what();
        }
    }
}

} // namespace
} // namespace shot_test
