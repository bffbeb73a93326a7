/*
 * Sends lines through the static Log calls and reads them back from the places they reach: a
 * LogRecorder, the "log" events of the trace, a file and stderr. Recorder, trace and file get the
 * text with its rich text tags, while the console gets it without them. The settings belong to the
 * process rather than to a test, so Configure({}) is called to return to the defaults.
 */
#include "platform/log/Log.h"
#include "platform/log/LogRecorder.h"

#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::log::Level;
using platform::log::Log;

TEST(LogTests, WarningsAndErrorsKeepTheirTextsExactlyAndReachTheTrace) {
    support::TraceCapture trace;
    platform::log::LogRecorder recorder;
    // With no further arguments the text is not a format string: {app}, {} and the percent sign
    // must come through untouched. The calls below that do pass arguments fill in their {} places.
    const std::string warning = "<color=red>Missing</color> {app} container: 100% {}";
    Log::Warning(warning);
    Log::Error("<color=yellow>No animator</color> on {0}");
    Log::Info("loaded {} levels", 3);
    Log::Error("level {} failed at {}", "L2", "<b>x</b>");

    EXPECT_EQ(recorder.Messages(Level::Warning), std::vector<std::string>{warning});
    // The outer parentheses keep the comma inside the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(recorder.Messages(Level::Error),
              (std::vector<std::string>{"<color=yellow>No animator</color> on {0}",
                                        "level L2 failed at <b>x</b>"}));
    EXPECT_EQ(recorder.Messages(Level::Info), std::vector<std::string>{"loaded 3 levels"});

    const auto events = trace.Events("log");
    ASSERT_EQ(events.size(), 3u); // info lines stay out of the trace
    EXPECT_EQ(events[0]["level"], "warning");
    EXPECT_EQ(events[0]["message"], warning);
    EXPECT_EQ(events[1]["level"], "error");
    EXPECT_EQ(events[1]["message"], "<color=yellow>No animator</color> on {0}");
}

TEST(LogTests, TheMinimumLevelFiltersLinesAndAFileSinkGetsThem) {
    support::ScratchDir dir;
    ASSERT_TRUE(Log::Configure({.MinLevel = Level::Warning, .Console = false, .File = dir / "bx.log"}));
    {
        platform::log::LogRecorder recorder;
        Log::Info("hidden");
        Log::Warning("<color=red>shown</color>");
        // One record for two calls: the minimum level holds back lines from recorders as well as
        // from the file.
        EXPECT_EQ(recorder.Records().size(), 1u);
    }
    // A directory cannot be opened as a log file, and Configure reports that by returning false.
    EXPECT_FALSE(Log::Configure({.Console = true, .File = dir.Path()}));
    Log::Configure({});
    std::ifstream in(dir / "bx.log");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<color=red>shown</color>"), std::string::npos) << text;
    EXPECT_EQ(text.find("hidden"), std::string::npos) << text;
}

TEST(LogTests, TheConsoleShowsTextWithoutRichTextTagsWhileTheTraceKeepsThem) {
    const std::string message =
        "<color=darkblue>Groundwork:</color> App container <b>not</b> <size=12>initialized</size> <none> a<b";
    support::TraceCapture trace;
    Log::Configure({});
    // The capture has to begin before the warning is logged, and after the defaults have turned
    // console output back on.
    testing::internal::CaptureStderr();
    Log::Warning(message);
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("Groundwork: App container not initialized <none> a<b"), std::string::npos)
        << console;
    EXPECT_EQ(console.find("<color"), std::string::npos) << console;
    ASSERT_EQ(trace.Events("log").size(), 1u);
    EXPECT_EQ(trace.Events("log")[0]["message"], message);
}

// A folder name or a damaged store may give a message bytes that are not UTF-8: the recorder keeps
// them as they are, the trace gets them escaped, and nothing throws.
TEST(LogTests, AMessageThatIsNotUtf8ReachesTheTraceEscaped) {
    support::TraceCapture trace;
    platform::log::LogRecorder recorder;
    // The byte 0xFF never occurs in valid UTF-8. The slash after it is not a hex digit and so ends
    // the escape in the literal.
    const std::string message = "store /data/d\xff/prefs.sqlite3 is corrupt";
    EXPECT_NO_THROW(Log::Error(message));
    EXPECT_EQ(recorder.Messages(Level::Error), std::vector<std::string>{message});
    ASSERT_EQ(trace.Events("log").size(), 1u);
    // The doubled backslash means that the trace holds the four characters \xff in place of the
    // single byte.
    EXPECT_EQ(trace.Events("log")[0]["message"], "store /data/d\\xff/prefs.sqlite3 is corrupt");
}

} // namespace
