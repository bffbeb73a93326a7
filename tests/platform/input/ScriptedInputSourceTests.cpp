/*
 * Checks scripted input: text lines with a time and a command are parsed into a list, and Poll
 * feeds those that are due into an input state frame by frame. Times are in seconds, or in frames
 * with an f suffix. The helpers imitate the frame loop, in which BeginFrame has to come before
 * Poll, as it would otherwise wipe the edges just made. Parse and Load report failure with a null
 * source and a message that names the input.
 */
#include "platform/input/ScriptedInputSource.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace platform::input;

namespace {

// What game code would see in one frame, read after the script was polled.
struct FrameEdges {
    bool Down, Held, Up;
    float X;
};

// Runs the script through the frame loop's order (begin frame, poll) at 1/60 s per frame.
std::vector<FrameEdges> RunFrames(ScriptedInputSource& source, int frames) {
    InputState state;
    std::vector<FrameEdges> out;
    for (int f = 0; f < frames; ++f) {
        state.BeginFrame();
        double time = 0;
        // Adding 1/60 again and again collects rounding errors that f / 60.0 would not have.
        // Commands must still land on the expected frame: 0.05 s belongs to frame 3, where the
        // time is the sum of three steps.
        for (int k = 0; k < f; ++k)
            time += 1.0 / 60.0; // summed like the game clock
        source.Poll(state, {f, time});
        out.push_back({state.GetPointerDown(), state.GetPointer0(), state.GetPointerUp(),
                       state.GetPointerPosition().x});
    }
    return out;
}

std::unique_ptr<ScriptedInputSource> Parse(const std::string& text) {
    std::string error;
    // The name is used only in error messages; the script comes from the text.
    auto source = ScriptedInputSource::Parse(text, "test.input", error);
    EXPECT_TRUE(source) << error;
    return source;
}

} // namespace

TEST(ScriptedInputSource, SecondsDriveEdgesFrameByFrame) {
    auto source = Parse("# a drag\n0.05 press 540 300\n0.10 move 600 300\n0.15 release 610 300\n");
    const auto frames = RunFrames(*source, 12);
    // 0.05 s is frame 3 at 60 Hz, 0.10 s frame 6, 0.15 s frame 9.
    for (int f = 0; f < 12; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(frames[f].Down, f == 3);
        EXPECT_EQ(frames[f].Held, f >= 3 && f < 9);
        EXPECT_EQ(frames[f].Up, f == 9);
    }
    // The move is due at frame 6, so frame 5 still shows the position of the press.
    EXPECT_EQ(frames[5].X, 540);
    EXPECT_EQ(frames[6].X, 600);
    EXPECT_EQ(frames[9].X, 610);
    EXPECT_TRUE(source->IsFinished());
}

TEST(ScriptedInputSource, FramesAndSameFrameTap) {
    auto source = Parse("2f press 10 10\n2f release 10 10\n4f key A\n");
    InputState state;
    for (int f = 0; f < 6; ++f) {
        state.BeginFrame();
        source->Poll(state, {f, f / 60.0});
        EXPECT_EQ(state.GetPointerDown(), f == 2);
        EXPECT_EQ(state.GetPointerUp(), f == 2);
        // Press and release both arrive in frame 2, so the state after the poll has both edges but
        // no hold.
        EXPECT_FALSE(state.GetPointer0());
        EXPECT_EQ(state.GetKeyDown(Key::A), f == 4);
        EXPECT_FALSE(f > 4 && state.IsKeyHeld(Key::A)); // a tapped key is released the next frame
    }
}

TEST(ScriptedInputSource, BadLinesNameTheFileAndLine) {
    const struct {
        const char* Text;
        const char* Expected;
    } cases[] = {
        {"0.5 press 10\n", "test.input:1: 'press' needs two pixel coordinates"},
        {"\n\nsoon press 1 2\n", "test.input:3: bad time 'soon'"},
        {"1 jump 1 2\n", "test.input:1: unknown command 'jump'"},
        {"1 key Nope\n", "test.input:1: unknown key 'Nope'"},
        {"-1 press 1 2\n", "test.input:1: bad time '-1'"},
        {"1\n", "test.input:1: expected"},
        {"nan press 1 2\n", "test.input:1: bad time 'nan'"},
        {"0 move 1 2\nNaNf press 1 2\n", "test.input:2: bad time 'NaNf'"},
        {"inf key A\n", "test.input:1: bad time 'inf'"},
        {"1 press nan 2\n", "test.input:1: 'press' needs two pixel coordinates"},
        {"1 move 3 -inf\n", "test.input:1: 'move' needs two pixel coordinates"},
        {"1 release 1e39 5\n", "test.input:1: 'release' needs two pixel coordinates"},
        {"1 press 1 1e400\n", "test.input:1: 'press' needs two pixel coordinates"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(ScriptedInputSource::Parse(c.Text, "test.input", error), nullptr) << c.Text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The row ending in "expected" leaves the rest of its message open.
        EXPECT_EQ(error.rfind(c.Expected, 0), 0u) << error;
    }
}

TEST(ScriptedInputSource, LoadReadsAFileAndReportsAMissingOne) {
    const std::string path = ::testing::TempDir() + "/bx_input_script.txt";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // Load opens it.
    std::ofstream(path) << "0 press 1 2\n";
    std::string error;
    auto source = ScriptedInputSource::Load(path, error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(source->GetCommands().size(), 1u);
    EXPECT_EQ(ScriptedInputSource::Load(path + ".missing", error), nullptr);
    EXPECT_NE(error.find(path + ".missing"), std::string::npos);
}

TEST(ScriptedInputSource, WindowEventsAndTheBackKeyReachTheirFrame) {
    // There is no release command: the pointer can go up only through the lost focus. The key name
    // contains a space, so it has to be read as more than one word.
    auto source = Parse("2f press 5 10\n3f focus lost\n4f background\n5f key ac back\n");
    InputState state;
    for (int f = 0; f < 7; ++f) {
        SCOPED_TRACE(f);
        state.BeginFrame();
        source->Poll(state, {f, f / 60.0});
        EXPECT_EQ(state.GetFocusLost(), f == 3);
        EXPECT_EQ(state.GetEnteringBackground(), f == 4);
        EXPECT_EQ(state.GetKeyDown(Key::AcBack), f == 5);
        // Losing the focus drops what was held: the pointer goes up in that frame.
        EXPECT_EQ(state.GetPointerUp(), f == 3);
        EXPECT_EQ(state.GetPointer0(), f == 2);
    }
    std::string error;
    // A missing argument, an unsupported one, and an extra word after a command that takes none.
    for (const char* bad : {"1 focus\n", "1 focus gained\n", "1 background now\n"}) {
        EXPECT_EQ(ScriptedInputSource::Parse(bad, "test.input", error), nullptr) << bad;
        EXPECT_EQ(error.rfind("test.input:1: ", 0), 0u) << error;
    }
}
