// Whole rounds of the real game, run by `bx` itself: the trace is how a round's sounds are read.
#include "platform/prefs/SqlitePrefsStorage.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>

namespace {

struct Round {
    // Stays -1 when the process could not be started or did not exit normally, so a test for 0
    // catches both.
    int Status = -1;
    std::string Out;
    std::map<std::string, int> Sounds; // "shot", "music:play:round", ... and how often
    int Shots = 0;
};

// One headless round of the automatic player; `storedSound` is written to the store beforehand.
Round PlayRound(const support::ScratchDir& dir, std::optional<int> storedSound,
                const std::string& extra = {}) {
    const std::filesystem::path data = dir / "data";
    // The store is closed at the end of this block, before the game opens the same directory.
    // Without a value nothing is written and the game runs on its default.
    if (storedSound) {
        platform::prefs::SqlitePrefsStorage store({.DataDir = data});
        store.Save({{"sound_enabled", *storedSound}});
    }
    const std::filesystem::path trace = dir / "trace.jsonl";
    // `extra` is put directly before the executable's path, so a non-empty one must end with a
    // space. Errors are merged into the output that failed assertions print.
    const std::string cmd = extra + std::string(BX_EXECUTABLE) + " --assets " + BX_SOURCE_DIR +
                            "/assets --headless --autoplay --rounds 1 --seed 1 --data-dir '" + data.string() +
                            "' --trace '" + trace.string() + "' 2>&1";
    Round r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buf{};
    // Read to the end before pclose, so the game cannot block on a full pipe while the test waits
    // for it.
    while (std::fgets(buf.data(), buf.size(), pipe))
        r.Out += buf.data();
    const int raw = pclose(pipe);
    r.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(trace);
    // One JSON object per line. If no trace was written the loop does not run and both counts stay
    // empty.
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        if (e["event"] == "shot") ++r.Shots;
        if (e["event"] != "sound") continue;
        // Name "music", action "play" and track "round" make "music:play:round"; a stop without a
        // track makes "music:stop".
        std::string key = e["name"];
        // Appended piece by piece: a chain of + trips the optimiser's overlap warning.
        if (e.contains("action")) key.append(":").append(e["action"].get<std::string>());
        if (e.contains("track")) key.append(":").append(e["track"].get<std::string>());
        ++r.Sounds[key];
    }
    return r;
}

TEST(SoundRound, AHeadlessRoundTracesItsSoundsAndTheMusicFromStartToEnd) {
    support::ScratchDir dir;
    const Round r = PlayRound(dir, std::nullopt);
    ASSERT_EQ(r.Status, 0) << r.Out;
    ASSERT_GT(r.Shots, 0) << r.Out;
    EXPECT_EQ(r.Sounds.at("shot"), r.Shots) << "shots are frames apart, so every one is heard";
    // count() on a map is 0 or 1, so these sums tell which kinds of sound occurred, not how often.
    EXPECT_GT(r.Sounds.count("wall_bounce") + r.Sounds.count("enemy_hit"), 0u);
    EXPECT_EQ(r.Sounds.count("win") + r.Sounds.count("loss"), 1u);
    EXPECT_EQ(r.Sounds.at("music:play:menu"), 1) << "the title's loop, kept on the tap-to-start screen";
    EXPECT_EQ(r.Sounds.at("music:play:round"), 1);
    EXPECT_EQ(r.Sounds.at("music:stop"), 1);
    EXPECT_GE(r.Sounds.count("button"), 1u) << "the tap-to-start button";
}

TEST(SoundRound, WithTheSettingOffARoundRecordsNoSoundAtAll) {
    support::ScratchDir dir;
    const Round r = PlayRound(dir, 0);
    ASSERT_EQ(r.Status, 0) << r.Out;
    EXPECT_GT(r.Shots, 0) << "the round was played";
    // The message is evaluated only on failure, when the map has a first entry to name.
    EXPECT_TRUE(r.Sounds.empty()) << r.Sounds.begin()->first;
}

} // namespace
