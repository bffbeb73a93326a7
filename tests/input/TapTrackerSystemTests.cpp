// Tap tracking through the real frame loop: a scene whose host lists the input provider, driven by
// the scripted pointer only.

#include "input/InputComponents.h"
#include "input/RegisterInputTypes.h"
#include "support/HostScene.h"

#include <gtest/gtest.h>

namespace {

struct Mark {}; // what another system might put on a tap entity

const char* Scene = R"({"objects": [
  {"id": 1, "name": "Host", "components": [
    {"type": "EcsStartup", "_systemProviders": ["config/UserInputSystems.json"]}]}]})";

// The path in Files must match the one the host's _systemProviders names, or the provider could
// not be found; the script holds one pointer event per line, each starting with its frame.
support::HostSceneSettings Settings(std::string script) {
    support::HostSceneSettings s;
    s.Scene = Scene;
    s.Files = {{"config/UserInputSystems.json", R"({"type": "UserInputSystems"})"}};
    s.InputScript = std::move(script);
    s.RegisterTypes = input::RegisterInputTypes;
    return s;
}

// Entity counts expected right after the step that runs Frame.
struct Expected {
    int Frame;
    std::uint32_t Down, Hold, Up;
};

} // namespace

TEST(TapTrackerSystem, PressHoldReleaseAndAPressReleasedInOneFrame) {
    support::HostScene game(
        Settings("2f press 100 100\n"
                 "5f release 100 100\n"
                 "8f press 200 200\n8f release 200 200\n"
                 "10f press 10 10\n12f release 10 10\n13f press 10 10\n13f release 10 10\n"));
    // Press at 2 and release at 5 give Down once, Hold on 2 to 4 and Up on 5 without Hold; press
    // and release both in 8 give Down and Up together but no Hold.
    const Expected table[] = {{0, 0, 0, 0},  {1, 0, 0, 0},  {2, 1, 1, 0},  {3, 0, 1, 0},  {4, 0, 1, 0},
                              {5, 0, 0, 1},  {6, 0, 0, 0},  {7, 0, 0, 0},  {8, 1, 0, 1},  {9, 0, 0, 0},
                              {10, 1, 1, 0}, {11, 0, 1, 0}, {12, 0, 0, 1}, {13, 1, 0, 1}, {14, 0, 0, 0}};
    // Each row takes one step, so the rows must run from 0 without gaps; Frame only labels a
    // failure.
    for (const Expected& row : table) {
        game.Step();
        SCOPED_TRACE("frame " + std::to_string(row.Frame));
        EXPECT_EQ(game.Count<input::OnScreenTapDown>(), row.Down);
        EXPECT_EQ(game.Count<input::OnScreenHold>(), row.Hold);
        EXPECT_EQ(game.Count<input::OnScreenTapUp>(), row.Up);
    }
    EXPECT_EQ(game.GetWorld().EntityCount(), 0u) << "a frame without pointer activity leaves nothing";
}

TEST(TapTrackerSystem, TheHoldEntityTakesForeignComponentsAlongButATapEntityOutlivesItsMarker) {
    support::HostScene game(Settings("1f press 100 100\n4f release 100 100\n"));
    ecs::World& world = game.GetWorld();
    game.Step(2); // frames 0 and 1: pressed
    ecs::Entity hold, down;
    world.ForEachEntity([&](ecs::Entity e) {
        if (world.Has<input::OnScreenHold>(e)) hold = e;
        if (world.Has<input::OnScreenTapDown>(e)) down = e;
    });
    // Neither entity may keep its default value: the search has to find both signals, on two
    // separate entities.
    ASSERT_TRUE(world.IsAlive(hold));
    ASSERT_TRUE(world.IsAlive(down));
    ASSERT_NE(hold, down);
    world.Get<Mark>(hold);
    world.Get<Mark>(down);

    game.Step(); // frame 2: held
    EXPECT_TRUE(world.IsAlive(down)) << "the foreign component keeps the former tap-down entity";
    EXPECT_FALSE(world.Has<input::OnScreenTapDown>(down));
    EXPECT_TRUE(world.Has<input::OnScreenHold>(hold));
    game.Step(2); // frames 3 and 4: released in 4
    EXPECT_FALSE(world.IsAlive(hold)) << "the hold entity is destroyed with what was on it";
    // Two marks were added and the one on the hold entity went with it, so the one left is on the
    // former tap-down entity.
    EXPECT_EQ(game.Count<Mark>(), 1u);
}
