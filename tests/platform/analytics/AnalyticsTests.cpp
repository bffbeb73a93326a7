/*
 * Checks the analytics front end and two of its back ends. Analytics turns level calls into
 * reports, hands them to the back end it owns and writes them to the trace as well. The recording
 * back end keeps reports in memory for inspection, while the JSON-lines one appends them to a
 * file. The file can be read back once the Analytics object that owns the writer is gone.
 */
#include "platform/analytics/Analytics.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/log/LogRecorder.h"

#include "support/ScratchDir.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace platform::analytics;

// A line that is not valid JSON makes parse throw, which fails the calling test. A file that
// cannot be opened gives an empty list, so callers check the count first.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// "2026-01-31T12:00:00.123Z"
bool IsUtcStamp(const std::string& text) {
    // Each 'd' stands for one digit and every other character must match itself, 24 characters in
    // all. The shape is compared, not the calendar ranges.
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        // The cast matters because isdigit is undefined for a negative char, which a non-ASCII
        // byte can be.
        const bool ok =
            shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(text[i])) != 0 : text[i] == shape[i];
        if (!ok) return false;
    }
    return true;
}

TEST(AnalyticsTests, ReportsGoToTheBackEndAndTheTrace) {
    support::TraceCapture trace;
    Analytics& analytics = Analytics::Get();
    auto recorder = std::make_unique<RecordingAnalytics>();
    // Taken before the move below, since the unique_ptr is empty afterwards. It stays usable while
    // the recorder is the installed back end.
    RecordingAnalytics* recorded = recorder.get();
    // Analytics::Get() is shared across tests, so the back end it had is kept and put back at the
    // end.
    auto previous = analytics.SetBackEnd(std::move(recorder));

    analytics.LevelStarted("1");
    analytics.LevelFinished(true, 0.0f, "0");
    analytics.LevelFinished(false, 2.5f, "7", {{"mode", "additive"}});

    ASSERT_EQ(recorded->Reports.size(), 3u);
    EXPECT_EQ(recorded->Reports[0].Name, "level_started");
    EXPECT_EQ(recorded->Reports[0].Level, "1");
    EXPECT_FALSE(recorded->Reports[0].Completed.has_value());
    EXPECT_EQ(recorded->Reports[1].Completed, true);
    EXPECT_EQ(recorded->Reports[1].Score, 0.0f);
    // Properties left out of the call stay null in the report, and the trace omits the key
    // altogether.
    EXPECT_TRUE(recorded->Reports[1].Properties.is_null());
    EXPECT_EQ(recorded->Reports[2].Properties["mode"], "additive");

    const auto events = trace.Events("analytics");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["report"], "level_started");
    EXPECT_EQ(events[0]["level"], "1");
    EXPECT_FALSE(events[0].contains("completed"));
    EXPECT_EQ(events[1]["report"], "level_finished");
    EXPECT_EQ(events[1]["level"], "0");
    EXPECT_EQ(events[1]["completed"], true);
    EXPECT_EQ(events[1]["score"], 0.0);
    EXPECT_FALSE(events[1].contains("properties"));
    EXPECT_EQ(events[2]["properties"]["mode"], "additive");

    analytics.SetBackEnd(std::move(previous));
}

TEST(AnalyticsTests, TheJsonLinesFileGetsOneStampedObjectPerReportAndIsAppendedTo) {
    support::ScratchDir dir;
    {
        // The block destroys the first writer before the second opens the same file, so three
        // lines at the end prove that reopening appends instead of truncating.
        Analytics analytics(std::make_unique<JsonLinesAnalytics>(AnalyticsSettings{.DataDir = dir / "data"}));
        analytics.LevelStarted("3");
        analytics.LevelFinished(false, 0.0f, "2");
    }
    {
        Analytics analytics(std::make_unique<JsonLinesAnalytics>(AnalyticsSettings{.DataDir = dir / "data"}));
        analytics.LevelStarted("3");
    }
    const auto lines = ReadLines(dir / "data" / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["report"], "level_started");
    EXPECT_EQ(lines[0]["level"], "3");
    EXPECT_EQ(lines[1]["report"], "level_finished");
    EXPECT_EQ(lines[1]["completed"], false);
    EXPECT_EQ(lines[1]["score"], 0.0);
    EXPECT_EQ(lines[1]["level"], "2");
    for (const auto& line : lines)
        EXPECT_TRUE(IsUtcStamp(line["time"].get<std::string>())) << line;
}

TEST(AnalyticsTests, AnUnwritableFileIsOneErrorAndReportsAreDropped) {
    support::ScratchDir dir;
    std::filesystem::create_directory(dir / "analytics.jsonl"); // a folder in the file's place
    platform::log::LogRecorder log;
    JsonLinesAnalytics backEnd(AnalyticsSettings{.DataDir = dir.Path()});
    EXPECT_FALSE(backEnd.IsOpen());
    // Sending to a back end that failed to open drops the report quietly; the error count below
    // stays at one.
    backEnd.Send({.Name = "level_started", .Level = "1"});
    const auto errors = log.Messages(platform::log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find((dir / "analytics.jsonl").string()), std::string::npos) << errors[0];
}

// A long run sends reports for as long as it plays: the recorder keeps a bounded window of the
// latest, in order, and counts them all.
TEST(AnalyticsTests, TheRecorderKeepsABoundedWindowOfTheLatestAndCountsThemAll) {
    RecordingAnalytics recorded;
    const std::size_t capacity = RecordingAnalytics::WindowCapacity;
    // Enough to fill the window three times over, with 5 more so the end does not fall on a
    // multiple of the capacity.
    const std::size_t sent = capacity * 3 + 5;
    for (std::size_t i = 0; i < sent; ++i) {
        AnalyticsReport report;
        report.Level = std::to_string(i);
        recorded.Send(report);
    }
    ASSERT_LE(recorded.Reports.size(), capacity);
    // The window may drop a batch of old reports at once, so its size can lie anywhere from half
    // the capacity to all of it.
    ASSERT_GE(recorded.Reports.size(), capacity / 2);
    EXPECT_EQ(recorded.Reports.capacity(), capacity) << "the window never grows its storage";
    // With a capacity of 100, 305 reports are sent; if 60 are kept, the first must be number 245
    // and the last 304.
    const std::size_t first = sent - recorded.Reports.size();
    for (std::size_t j = 0; j < recorded.Reports.size(); ++j)
        ASSERT_EQ(recorded.Reports[j].Level, std::to_string(first + j)) << "entry " << j;
    EXPECT_EQ(recorded.Total, sent);
}

} // namespace
