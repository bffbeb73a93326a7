/*
 * Checks haptics from the front end down to the back ends: playing a kind looks up its pattern,
 * hands both to the current back end and writes a trace event. Patterns are lists of timed
 * segments, which are turned into pulses and given out by a scheduler as time passes. The front
 * end is one shared object, so the test that swaps its back end puts the old one back. A recording
 * back end lets the tests read what was played, and a silent one stands in when there is no
 * device.
 */
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/haptics/SdlHaptics.h"
#include "platform/haptics/SilentHaptics.h"

#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace platform::haptics;

TEST(HapticsTests, PlaysEachKindThroughTheBackEndAndTracesIt) {
    support::TraceCapture trace;
    Haptics& haptics = Haptics::Get();
    auto recorder = std::make_unique<RecordingHaptics>();
    // Taken before the recorder is moved into the front end, which then owns it. The pointer must
    // not be used once the previous back end is restored at the end of the test.
    RecordingHaptics* recorded = recorder.get();
    std::unique_ptr<IHapticsBackEnd> previous = haptics.SetBackEnd(std::move(recorder));

    haptics.Play(HapticKind::LightImpact);
    haptics.Play(HapticKind::Win);
    haptics.Play(HapticKind::Loose);
    haptics.Vibrate();
    haptics.Update();

    EXPECT_EQ(recorded->Played, (std::vector<HapticKind>{HapticKind::LightImpact, HapticKind::Win,
                                                         HapticKind::Loose, HapticKind::Vibrate}));
    ASSERT_EQ(recorded->Patterns.size(), 4u);
    EXPECT_EQ(recorded->Patterns[1].size(), 7u);
    const auto events = trace.Events("haptic");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["kind"], "LightImpact");
    EXPECT_EQ(events[1]["kind"], "Win");
    EXPECT_EQ(events[2]["kind"], "Loose");
    EXPECT_EQ(events[3]["kind"], "Vibrate");

    haptics.SetBackEnd(std::move(previous));
}

TEST(HapticsTests, PatternsGiveTheirPulses) {
    struct Case {
        HapticKind Kind;
        std::vector<HapticPulse> Pulses;
    };
    // Strengths are fractions of 255, so 120 becomes about 0.47. Each pulse below gives its start,
    // its length in milliseconds and then its strength.
    const float a120 = 120.0f / 255.0f;
    const std::vector<Case> cases = {
        {HapticKind::LightImpact, {{0, 20, 40.0f / 255.0f}}},
        {HapticKind::MediumImpact, {{0, 40, a120}}},
        {HapticKind::Win, {{0, 20, a120}, {60, 20, a120}, {120, 20, a120}}},
        {HapticKind::Loose, {{0, 40, a120}, {80, 40, a120}, {160, 40, a120}}},
        {HapticKind::Vibrate, {{0, 400, 1.0f}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToPulses(GetPattern(c.Kind)), c.Pulses) << KindName(c.Kind);

    int winLength = 0;
    for (const HapticSegment& segment : GetPattern(HapticKind::Win))
        winLength += segment.DurationMs;
    // The last Win pulse starts at 120 and lasts 20, so it ends at 140; the remaining 40 ms are
    // the closing pause.
    EXPECT_EQ(winLength, 180); // ends with its last pause: played once, not looped
}

TEST(HapticsTests, TheSchedulerHandsOutPulsesAsTheirTimeComesAndANewPatternReplacesTheOld) {
    HapticScheduler scheduler;
    // Win pulses at 0, 60 and 120 fall due at 1000, 1060 and 1120. So 1059 is just too early and
    // 1061 yields the second one, whose StartMs still counts from the pattern's start.
    scheduler.Start(GetPattern(HapticKind::Win), 1000);
    EXPECT_EQ(scheduler.TakeDue(1000).size(), 1u);
    EXPECT_TRUE(scheduler.TakeDue(1059).empty());
    const auto second = scheduler.TakeDue(1061);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].StartMs, 60);
    scheduler.Start(GetPattern(HapticKind::LightImpact), 1070); // the last Win pulse never plays
    // Only the LightImpact pulse comes out. The Win pulse due at 1120 would have made two if Start
    // had kept the old pattern.
    EXPECT_EQ(scheduler.TakeDue(1500).size(), 1u);
    EXPECT_TRUE(scheduler.IsIdle());
    EXPECT_TRUE(scheduler.TakeDue(5000).empty());
}

TEST(HapticsTests, HeadlessSettingsGiveASilentBackEnd) {
    auto backEnd = SdlHaptics::Create({.UseDevice = false});
    EXPECT_NE(dynamic_cast<SilentHaptics*>(backEnd.get()), nullptr);
    // With a device asked for, this machine has none: still a back end that plays without failing.
    auto device = SdlHaptics::Create({});
    ASSERT_NE(device, nullptr);
    device->Play(HapticKind::Win, GetPattern(HapticKind::Win));
    device->Update();
}

// Headless runs record every haptic for as long as they play: the lists stay a bounded window of
// the latest ones, in order, and the counts still cover the whole run.
TEST(HapticsTests, TheRecorderKeepsABoundedWindowOfTheLatestAndCountsThemAll) {
    RecordingHaptics recorded;
    const std::size_t capacity = RecordingHaptics::WindowCapacity;
    // Enough plays to overflow the window several times, with a remainder so that the end does not
    // fall on a multiple of the capacity.
    const std::size_t played = capacity * 3 + 7;
    const auto kindOf = [](std::size_t i) { return static_cast<HapticKind>(i % HapticKindCount); };
    const std::vector<HapticSegment> pattern(3);
    // Kinds and pattern lengths cycle with the index, so each entry can be checked against the
    // play it should be. Lengths go 1, 2, 3, 1 and so on.
    for (std::size_t i = 0; i < played; ++i)
        recorded.Play(kindOf(i), std::span(pattern).first(i % 3 + 1));

    ASSERT_LE(recorded.Played.size(), capacity);
    // Trimming may drop up to half of the window at once, so after an overflow anything from half
    // to full is allowed.
    ASSERT_GE(recorded.Played.size(), capacity / 2);
    ASSERT_EQ(recorded.Patterns.size(), recorded.Played.size());
    EXPECT_EQ(recorded.Played.capacity(), capacity) << "the window never grows its storage";
    // The index of the oldest play still kept: entry j must be play first + j, which proves that
    // the window is the latest run without gaps.
    const std::size_t first = played - recorded.Played.size();
    for (std::size_t j = 0; j < recorded.Played.size(); ++j) {
        ASSERT_EQ(recorded.Played[j], kindOf(first + j)) << "entry " << j << " is haptic " << first + j;
        ASSERT_EQ(recorded.Patterns[j].size(), (first + j) % 3 + 1) << "entry " << j;
    }
    EXPECT_EQ(recorded.Total, played);
    // Kinds repeat every five plays. With 12 plays, the first kind comes at 0, 5 and 10, (12 + 4)
    // / 5 = 3 times, and the last at 4 and 9, 12 / 5 = 2 times.
    EXPECT_EQ(recorded.Count(HapticKind::LightImpact), (played + 4) / 5);
    EXPECT_EQ(recorded.Count(HapticKind::Vibrate), played / 5);
}

} // namespace
