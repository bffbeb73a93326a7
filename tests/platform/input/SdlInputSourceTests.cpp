/*
 * Feeds hand-built SDL events to SdlInputSource::Handle and reads the outcome from an InputState,
 * so no window or input device takes part. The first constructor argument maps event coordinates
 * to a pointer position; two of the tests pass nullptr because they check no positions. BeginFrame
 * opens a simulated frame before its events are handled, and presses and releases are then asked
 * of the state. Requests to quit are kept by the source itself.
 */
#include "platform/input/SdlInputSource.h"

#include <gtest/gtest.h>

using namespace platform::input;

namespace {

// SDL_Event is a union, so the coordinates must go into the member that matches the type. Any type
// other than motion is filled in as a left button event.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

} // namespace

TEST(SdlInputSource, MouseMapsToDisplayPixelsFromTheBottomLeft) {
    // The mapping doubles both coordinates and flips y: (100, 0) becomes (200, 1920 - 0), and (50,
    // 960) becomes (100, 1920 - 1920) = (100, 0).
    SdlInputSource source([](float x, float y) { return glm::vec2(x * 2.0f, 1920.0f - y * 2.0f); }, nullptr);
    InputState state;
    state.BeginFrame();
    source.Handle(state, Mouse(SDL_MOUSEBUTTONDOWN, 100, 0));
    EXPECT_TRUE(state.GetPointerDown());
    EXPECT_EQ(state.GetPointerPosition(), glm::vec2(200, 1920));
    state.BeginFrame();
    source.Handle(state, Mouse(SDL_MOUSEMOTION, 50, 960));
    source.Handle(state, Mouse(SDL_MOUSEBUTTONUP, 50, 960));
    EXPECT_TRUE(state.GetPointerUp());
    EXPECT_EQ(state.GetPointerPosition(), glm::vec2(100, 0));
}

TEST(SdlInputSource, OnlyTheFirstFingerIsThePointer) {
    SdlInputSource source([](float x, float y) { return glm::vec2(x, -y); }, nullptr);
    InputState state;
    state.BeginFrame();
    source.Handle(state, Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    source.Handle(state, Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    EXPECT_TRUE(state.GetPointer0());
    state.BeginFrame();
    source.Handle(state, Finger(SDL_FINGERUP, 8, 0.1f, 0.1f)); // the second finger lifts
    EXPECT_FALSE(state.GetPointerUp());
    EXPECT_TRUE(state.GetPointer0());
    // Finger 7 went down first, so its lift ends the pointer, in the same frame in which the lift
    // of finger 8 changed nothing.
    source.Handle(state, Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    EXPECT_TRUE(state.GetPointerUp());
}

TEST(SdlInputSource, KeysAndQuit) {
    SdlInputSource source(nullptr, nullptr);
    InputState state;
    state.BeginFrame();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    source.Handle(state, key);
    EXPECT_TRUE(state.GetKeyDown(Key::A));
    EXPECT_EQ(SdlInputSource::MapKey(SDLK_F12), Key::F12);
    EXPECT_EQ(SdlInputSource::MapKey(SDLK_7), Key::Num7);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    source.Handle(state, quit);
    EXPECT_TRUE(source.IsQuitRequested());
}

TEST(SdlInputSource, FocusMinimiseAndBackgroundEvents) {
    SdlInputSource source(nullptr, nullptr);
    struct Case {
        Uint32 Type;
        // Has a meaning for SDL_WINDOWEVENT rows; the application events leave it at 0.
        Uint8 WindowEvent;
        bool FocusLost, Background;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, false, true},
        {SDL_APP_WILLENTERBACKGROUND, 0, false, true},
        {SDL_APP_DIDENTERBACKGROUND, 0, false, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false, false},
    };
    for (const Case& c : cases) {
        // Names the failing row by one number: SDL_WINDOWEVENT is 512 and
        // SDL_WINDOWEVENT_FOCUS_LOST is 13, which gives 51213.
        SCOPED_TRACE(c.Type * 100 + c.WindowEvent);
        InputState state;
        state.BeginFrame();
        // The pointer goes down first, so that the row can show whether the event lets go of it.
        // Gaining focus must leave it held.
        source.Handle(state, Mouse(SDL_MOUSEBUTTONDOWN, 1, 1));
        SDL_Event e{};
        e.type = c.Type;
        e.window.event = c.WindowEvent;
        source.Handle(state, e);
        EXPECT_EQ(state.GetFocusLost(), c.FocusLost);
        EXPECT_EQ(state.GetEnteringBackground(), c.Background);
        EXPECT_EQ(state.GetPointer0(), !c.FocusLost && !c.Background);
    }
    EXPECT_EQ(SdlInputSource::MapKey(SDLK_AC_BACK), Key::AcBack);
}
