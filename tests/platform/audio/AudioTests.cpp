/*
 * Checks the audio service through a back end that records starts instead of sounding them. A call
 * passes through the service, which applies the on/off switch, the limit of one start per effect
 * and frame, and the music it was asked for, and what gets through reaches the recorder and the
 * trace. EndFrame opens the next frame for effects; in a headless run the engine's step does that.
 * The final test drives the recorder alone.
 */
#include "platform/app/AppServices.h"
#include "platform/app/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudio.h"

#include "support/HeadlessEngine.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace platform::audio;

// The service owns the recorder and Recorded only borrows it. After SetBackEnd the recorder
// belongs to the returned pointer, and Recorded is valid only as long as that lives.
struct RecordedAudio {
    RecordedAudio() : Service(std::make_unique<RecordingAudio>()) {
        Recorded = static_cast<RecordingAudio*>(Service.GetBackEnd());
        Service.SetEnabled(true);
    }
    Audio Service;
    RecordingAudio* Recorded;
};

TEST(AudioTests, EachEffectStartsOncePerFrameAndIsTracedWithPitchAndVolumeWhenGiven) {
    support::TraceCapture trace;
    RecordedAudio audio;
    EXPECT_TRUE(audio.Service.Play(SoundEffect::EnemyHit));
    EXPECT_FALSE(audio.Service.Play(SoundEffect::EnemyHit)) << "a second hit in the same frame stacks";
    // The limit holds for each effect separately, so another effect still starts in this frame.
    EXPECT_TRUE(audio.Service.Play(SoundEffect::Multiply, {.Pitch = PitchForSemitones(2), .Volume = 0.5f}));
    audio.Service.EndFrame();
    EXPECT_TRUE(audio.Service.Play(SoundEffect::EnemyHit));

    // Four calls, one refused: the refused hit is neither recorded nor traced.
    ASSERT_EQ(audio.Recorded->Played.size(), 3u);
    EXPECT_EQ(audio.Recorded->Played[1].Effect, SoundEffect::Multiply);
    // Two semitones are 2^(2/12) = 1.122462. The trace below carries it rounded to 1.122.
    EXPECT_FLOAT_EQ(audio.Recorded->Played[1].Options.Pitch, 1.122462f);
    EXPECT_EQ(audio.Recorded->Count(SoundEffect::EnemyHit), 2);

    const auto events = trace.Events("sound");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "enemy_hit");
    // Options the caller did not give are left out of the event.
    EXPECT_FALSE(events[0].contains("pitch") || events[0].contains("volume")) << events[0].dump();
    EXPECT_EQ(events[1]["name"], "multiply");
    EXPECT_EQ(events[1]["pitch"], 1.122);
    EXPECT_EQ(events[1]["volume"], 0.5);
}

TEST(AudioTests, RisingPitchClimbsInWholeSemitonesToAnOctave) {
    struct Case {
        int Count, OctaveAt;
        float Semitones;
    };
    // The expected steps are 12 * (Count - 1) / (OctaveAt - 1), rounded: 2 of 20 is 12 / 19 =
    // 0.63, so 1, and 11 of 20 is 120 / 19 = 6.3, so 6. Counts below 1 stay at the base pitch and
    // counts past OctaveAt at the octave. An OctaveAt of 1 would make the divisor zero and gives
    // the octave.
    for (const Case c : {Case{-3, 20, 0}, Case{1, 20, 0}, Case{2, 20, 1}, Case{11, 20, 6}, Case{19, 20, 11},
                         Case{20, 20, 12}, Case{500, 20, 12}, Case{2, 3, 6}, Case{5, 1, 12}})
        EXPECT_FLOAT_EQ(RisingPitch(c.Count, c.OctaveAt), PitchForSemitones(c.Semitones))
            << c.Count << " of " << c.OctaveAt;
    EXPECT_FLOAT_EQ(PitchForSemitones(12), 2.0f);
}

TEST(AudioTests, WithSoundOffNothingPlaysOrIsTracedAndTheMusicWishWaitsForSoundToComeBack) {
    support::TraceCapture trace;
    RecordedAudio audio;
    audio.Service.SetEnabled(false);
    EXPECT_FALSE(audio.Service.Play(SoundEffect::Shot));
    // Nothing sounds yet, but the service remembers the request.
    audio.Service.PlayMusic();
    EXPECT_FALSE(audio.Recorded->MusicPlaying);
    EXPECT_TRUE(audio.Recorded->Played.empty());
    EXPECT_TRUE(trace.Events("sound").empty());

    audio.Service.SetEnabled(true);
    EXPECT_TRUE(audio.Recorded->MusicPlaying) << "the round's music comes in when sound is switched on";
    EXPECT_TRUE(audio.Service.Play(SoundEffect::Shot))
        << "an effect refused while off did not use up the frame";
    audio.Service.PlayMusic(); // asked again while it runs: no restart
    EXPECT_EQ(audio.Recorded->MusicStarts, 1);
    audio.Service.SetEnabled(false);
    EXPECT_FALSE(audio.Recorded->MusicPlaying);
    // Withdraws the remembered request; otherwise the next switch-on would start the music again.
    audio.Service.StopMusic(); // the round ends while off
    audio.Service.SetEnabled(true);
    EXPECT_FALSE(audio.Recorded->MusicPlaying) << "music of an ended round stays off";

    std::vector<std::string> seen;
    for (const auto& e : trace.Events("sound")) {
        std::string name = e["name"].get<std::string>();
        if (e.contains("action")) name.append(":").append(e["action"].get<std::string>());
        seen.push_back(std::move(name));
    }
    // Only changes that reach the back end are traced: the switch-on, the shot and the switch-off.
    // Requests made while off and the repeated PlayMusic leave no event.
    EXPECT_EQ(seen, (std::vector<std::string>{"music:play", "shot", "music:stop"}));
}

TEST(AudioTests, AskingForTheOtherLoopSwitchesToItOnceAndTracesTheTrack) {
    support::TraceCapture trace;
    RecordedAudio audio;
    audio.Service.PlayMusic(MusicTrack::Menu);
    audio.Service.PlayMusic(MusicTrack::Menu); // the tap-to-start screen after the title: no restart
    EXPECT_EQ(audio.Recorded->MusicStarts, 1);
    audio.Service.PlayMusic(MusicTrack::Round);
    EXPECT_EQ(audio.Recorded->MusicStarts, 2);
    EXPECT_EQ(audio.Recorded->Track, MusicTrack::Round);
    EXPECT_EQ(audio.Service.GetMusicTrack(), MusicTrack::Round);
    std::vector<std::string> tracks;
    // An event without a track would show up as an empty entry, so the list also proves that
    // nothing of that kind comes between the two loops.
    for (const auto& e : trace.Events("sound"))
        tracks.push_back(e.value("track", ""));
    EXPECT_EQ(tracks, (std::vector<std::string>{"menu", "round"}));
}

TEST(AudioTests, ANewBackEndTakesOverTheRunningMusic) {
    RecordedAudio audio;
    audio.Service.PlayMusic(MusicTrack::Menu);
    auto next = std::make_unique<RecordingAudio>();
    // Fetched before the move, which leaves next empty.
    RecordingAudio* second = next.get();
    // The old back end comes back to the caller, which keeps it alive for the check that its music
    // was stopped.
    std::unique_ptr<IAudioBackEnd> first = audio.Service.SetBackEnd(std::move(next));
    EXPECT_FALSE(static_cast<RecordingAudio*>(first.get())->MusicPlaying);
    EXPECT_TRUE(second->MusicPlaying);
    EXPECT_EQ(second->Track, MusicTrack::Menu) << "the track that was playing, not the default";
    std::unique_ptr<IAudioBackEnd> taken =
        audio.Service.SetBackEnd(nullptr); // silent, not a null to crash on
    EXPECT_EQ(taken.get(), second);
    EXPECT_FALSE(second->MusicPlaying);
    // Play still reports a start, although the back end is now silent.
    EXPECT_TRUE(audio.Service.Play(SoundEffect::Win));
}

TEST(AudioTests, AHeadlessRunRecordsAndEveryFrameEndLetsEffectsStartAgain) {
    support::TempAssets files;
    files.WriteBuildList({{"Game", "scenes/Game.json"}});
    files.Write("scenes/Game.json", R"({"objects": []})");
    support::ScratchDir data;
    platform::app::EngineSettings settings;
    settings.AssetsRoot = files.GetRoot();
    settings.DataDir = data.Path() / "bx";
    auto engine = std::make_unique<platform::app::Engine>(settings);
    platform::app::InstallAppServices(*engine);
    engine->Start(0);
    Audio& audio = Audio::Get();
    audio.SetEnabled(true);
    // The engine's setup chose this back end, so its type is checked at run time.
    auto* recorded = dynamic_cast<RecordingAudio*>(audio.GetBackEnd());
    ASSERT_NE(recorded, nullptr);

    for (int frame = 0; frame < 3; ++frame) {
        for (int hit = 0; hit < 5; ++hit)
            audio.Play(SoundEffect::EnemyHit);
        // Nothing here calls EndFrame, so the step has to: five hits in each of three frames must
        // give three starts.
        engine->Step();
    }
    EXPECT_EQ(recorded->Count(SoundEffect::EnemyHit), 3);
    audio.PlayMusic();
    EXPECT_TRUE(recorded->MusicPlaying);

    engine.reset(); // the back end goes with the engine, and the round's music with it
    // recorded must not be used from here on, so the checks ask the service, which outlives the
    // engine.
    EXPECT_EQ(dynamic_cast<RecordingAudio*>(audio.GetBackEnd()), nullptr);
    EXPECT_FALSE(audio.IsMusicPlaying());
    // The service is shared by the whole process, so its switch would otherwise stay on for later
    // tests.
    audio.SetEnabled(false);
}

// Headless runs start sounds for as long as they play: the recorder keeps a bounded window of the
// latest starts, in order, and counts them all.
TEST(AudioTests, TheRecorderKeepsABoundedWindowOfTheLatestStartsAndCountsThemAll) {
    RecordingAudio recorded;
    const std::size_t capacity = RecordingAudio::WindowCapacity;
    // Fills the window more than three times over, so old entries have to be dropped repeatedly.
    const std::size_t started = capacity * 3 + 9;
    // Works as a tag that ties a recorded entry to its start number. Both sides compute it the
    // same way, so exact comparison holds.
    const auto volumeOf = [](std::size_t i) { return static_cast<float>(i % 1000) / 1000.0f; };
    for (std::size_t i = 0; i < started; ++i)
        recorded.Play(i % 2 ? SoundEffect::Shot : SoundEffect::EnemyHit, {.Volume = volumeOf(i)});

    ASSERT_LE(recorded.Played.size(), capacity);
    // Old entries may go in bulk, but at least half a window must remain.
    ASSERT_GE(recorded.Played.size(), capacity / 2);
    EXPECT_EQ(recorded.Played.capacity(), capacity) << "the window never grows its storage";
    // Number of the oldest start still kept: with 309 started and 80 kept, entry 0 must be start
    // 229.
    const std::size_t first = started - recorded.Played.size();
    for (std::size_t j = 0; j < recorded.Played.size(); ++j) {
        ASSERT_EQ(recorded.Played[j].Effect, (first + j) % 2 ? SoundEffect::Shot : SoundEffect::EnemyHit);
        ASSERT_EQ(recorded.Played[j].Options.Volume, volumeOf(first + j)) << "entry " << j;
    }
    // Odd numbers are shots: of 309 starts, 154 are shots and 155 are hits.
    EXPECT_EQ(recorded.Count(SoundEffect::Shot), static_cast<int>(started / 2));
    EXPECT_EQ(recorded.Count(SoundEffect::EnemyHit), static_cast<int>(started - started / 2));
}

} // namespace
