/*
 * Checks the per-frame input state: down and up are edges that last until the next BeginFrame,
 * while the held state and the pointer position carry over. Each frame starts with BeginFrame,
 * then takes its events, and is read after that.
 */
#include "platform/input/InputState.h"

#include <gtest/gtest.h>

using platform::input::InputState;
using platform::input::Key;

TEST(InputState, EdgesLastOneFrameAndHoldPersists) {
    InputState s;
    s.BeginFrame();
    s.PressPointer({10, 20});
    EXPECT_TRUE(s.GetPointerDown());
    EXPECT_TRUE(s.GetPointer0());
    EXPECT_FALSE(s.GetPointerUp());

    s.BeginFrame();
    s.MovePointer({30, 40});
    EXPECT_FALSE(s.GetPointerDown());
    EXPECT_TRUE(s.GetPointer0());
    EXPECT_EQ(s.GetPointerPosition(), glm::vec2(30, 40));

    s.BeginFrame();
    s.ReleasePointer({35, 45});
    EXPECT_TRUE(s.GetPointerUp());
    EXPECT_FALSE(s.GetPointer0());

    s.BeginFrame();
    EXPECT_FALSE(s.GetPointerUp());
    EXPECT_EQ(s.GetPointerPosition(), glm::vec2(35, 45)); // the pointer stays where it was released
}

TEST(InputState, PressAndReleaseInOneFrameGiveBothEdgesAndNoHold) {
    InputState s;
    s.BeginFrame();
    s.PressPointer({1, 1});
    // The release must not cancel the press edge, or a tap shorter than a frame would be lost to
    // code that looks for GetPointerDown.
    s.ReleasePointer({2, 2});
    EXPECT_TRUE(s.GetPointerDown());
    EXPECT_TRUE(s.GetPointerUp());
    EXPECT_FALSE(s.GetPointer0());
}

TEST(InputState, KeyDownIsAnEdgeNotAHold) {
    InputState s;
    s.BeginFrame();
    s.PressKey(Key::A);
    EXPECT_TRUE(s.GetKeyDown(Key::A));
    s.BeginFrame();
    s.PressKey(Key::A); // key repeat while held
    EXPECT_FALSE(s.GetKeyDown(Key::A));
    EXPECT_TRUE(s.IsKeyHeld(Key::A));
    // Ends the hold, so the next press counts as new and not as a repeat.
    s.ReleaseKey(Key::A);
    s.BeginFrame();
    s.PressKey(Key::A);
    EXPECT_TRUE(s.GetKeyDown(Key::A));
    EXPECT_FALSE(s.GetKeyDown(Key::B));
}

TEST(InputState, KeyNamesRoundTrip) {
    // Starts at 1, leaving out the enum's zero value; Count is the end bound and not a key.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        const auto key = static_cast<Key>(k);
        EXPECT_EQ(platform::input::TryParseKey(platform::input::GetKeyName(key)), key);
    }
    EXPECT_EQ(platform::input::TryParseKey("space"), Key::Space);
    EXPECT_FALSE(platform::input::TryParseKey("NoSuchKey").has_value());
}
