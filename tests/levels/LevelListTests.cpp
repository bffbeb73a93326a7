/*
 * Checks how the two level lists turn a level number into an entry: in list order on the first
 * pass, then by shuffling or another overfill rule. The shuffle keeps its position and current
 * entry in the preferences, under a key suffix for each kind of list, so a MemoryPrefs stands
 * before a list is initialised and a restart is played by reopening it. Seeding the shared random
 * generator before a list is made keeps the draws repeatable. Two further tests load or validate
 * config files and check that errors name the file and the place in it.
 */
#include "levels/AdditiveSceneModeSpawnConfig.h"
#include "levels/LevelsCollection.h"
#include "levels/RandomIDShuffle.h"
#include "levels/RegisterLevelsTypes.h"
#include "platform/app/App.h"
#include "platform/random/Random.h"
#include "platform/scene/LoadError.h"
#include "support/HeadlessEngine.h"
#include "support/MemoryPrefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using levels::AdditiveSceneModeSpawnConfig;
using levels::LevelsCollection;
using levels::OverfillStrategy;
using levels::RandomIDShuffle;

// Both keys are prefixes: a list appends its own suffix, levels_collection_s for scenes or
// levels_collection_a for addresses.
const std::string IdKey = std::string(RandomIDShuffle::LAST_ID_VALUE_SAVE_KEY);
const std::string ValueKey = std::string(RandomIDShuffle::LAST_VALUE_SAVE_KEY);

// Appended rather than "L" + number: that form trips a false overlap warning of the optimiser.
std::string Name(int index) {
    std::string name = "L";
    name += std::to_string(index);
    return name;
}

// Names and start are set before Init, which replaces a start outside the list with 0:
// MakeScenes(4, 4) ends with start 0.
std::unique_ptr<AdditiveSceneModeSpawnConfig> MakeScenes(int count, int shuffleStart) {
    auto config = std::make_unique<AdditiveSceneModeSpawnConfig>();
    for (int i = 0; i < count; ++i)
        config->SceneNames.push_back({Name(i)});
    config->_shuffleStartId = shuffleStart;
    config->Init();
    return config;
}

int Index(const std::string& name) {
    return std::stoi(name.substr(1));
}

TEST(LevelListTests, FirstPassInOrderThenEachPassCoversTheShuffledTailOnceAndNeverRepeatsAcrossTheSeam) {
    support::MemoryPrefs prefs;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        platform::random::Random::Shared().SetSeed(seed);
        auto config = MakeScenes(10, 3);
        for (int level = 0; level < 10; ++level)
            EXPECT_EQ(config->GetWithShuffle(level), Name(level));
        // Levels 10 to 23 are 14 lookups, two whole passes over the 7 entries from 3 to 9, so pass
        // 0 is order[0] to order[6] and pass 1 is order[7] to order[13].
        std::vector<int> order;
        for (int level = 10; level < 24; ++level)
            order.push_back(Index(config->GetWithShuffle(level)));
        for (int pass = 0; pass < 2; ++pass) {
            const std::set<int> seen(order.begin() + pass * 7, order.begin() + pass * 7 + 7);
            EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7, 8, 9})) << "seed " << seed << " pass " << pass;
        }
        // A set per pass cannot show a repeat across the border: order[6] is level 16, the last of
        // one pass, and order[7] is level 17, the first of the next.
        EXPECT_NE(order[6], order[7]) << "level 17 repeats level 16, seed " << seed;
    }
}

TEST(LevelListTests, EdgeCasesOfTheShuffledRule) {
    support::MemoryPrefs prefs;
    platform::random::Random::Shared().SetSeed(7);

    // A start at or past the list's length shuffles the whole list after the first pass.
    auto whole = MakeScenes(4, 4);
    // 4 is one past the last index, so Init turns it into 0 and levels 4 to 7 then cover all four
    // entries.
    EXPECT_EQ(whole->_shuffleStartId, 0);
    std::set<int> seen;
    for (int level = 4; level < 8; ++level)
        seen.insert(Index(whole->GetWithShuffle(level)));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));

    // One entry always yields it; asking twice for the same number yields the same entry.
    auto single = MakeScenes(1, 0);
    // Level 0 is the first pass and the others lie past it; with one entry there is nothing else
    // to draw, so the no-repeat rule has to give way.
    for (int level : {0, 1, 2, 2, 50})
        EXPECT_EQ(single->GetWithShuffle(level), "L0");
    auto ten = MakeScenes(10, 3);
    const std::string first = ten->GetWithShuffle(12);
    EXPECT_EQ(ten->GetWithShuffle(12), first);
}

TEST(LevelListTests, ARestartMidPassKeepsTheCurrentEntryAndAShortenedListStartsAFreshPass) {
    support::MemoryPrefs prefs;
    platform::random::Random::Shared().SetSeed(3);
    std::string before;
    {
        auto config = MakeScenes(10, 3);
        for (int level = 10; level <= 13; ++level)
            before = config->GetWithShuffle(level);
    }
    // The saved position is the level number less the shuffle start: level 13, the fourth lookup
    // past the first pass, is stored as 10 and not as 3.
    ASSERT_EQ(prefs.Disk().at(IdKey + "levels_collection_s"), 13 - 3);
    prefs.Reopen();
    for (std::uint32_t seed : {11u, 12u, 13u}) { // whatever the fresh order, position 10 keeps its entry
        platform::random::Random::Shared().SetSeed(seed);
        auto restarted = MakeScenes(10, 3);
        EXPECT_EQ(restarted->randomIDShuffle->Current, 10);
        EXPECT_EQ(restarted->GetWithShuffle(13), before);
    }

    // The saved entry no longer exists in a list of 2: the order is drawn anew from position 0.
    prefs.Disk()[ValueKey + "levels_collection_s"] = 6;
    prefs.Reopen();
    auto shortened = MakeScenes(5, 3);
    EXPECT_EQ(shortened->randomIDShuffle->Current, 0);
    // IDS holds offsets into the shuffled tail, not list indexes: 0 and 1 stand for entries 3 and
    // 4 here.
    std::set<int> ids(shortened->randomIDShuffle->IDS.begin(), shortened->randomIDShuffle->IDS.end());
    EXPECT_EQ(ids, (std::set<int>{0, 1}));
}

TEST(LevelListTests, ConstructionWritesNothingAndOnlyLookupsPastTheFirstPassSave) {
    support::MemoryPrefs prefs;
    auto config = MakeScenes(3, 0);
    config->GetWithShuffle(2);
    EXPECT_TRUE(prefs.Disk().empty());
    config->GetWithShuffle(3);
    EXPECT_EQ(prefs.Disk().count(IdKey + "levels_collection_s"), 1u);
    EXPECT_EQ(prefs.Disk().count(ValueKey + "levels_collection_s"), 1u);
}

TEST(LevelListTests, OverfillStrategiesOfTheAddressList) {
    support::MemoryPrefs prefs;
    platform::random::Random::Shared().SetSeed(5);
    LevelsCollection collection;
    collection.Levels = {{"a"}, {"b"}, {"c"}};
    collection.Init();
    struct Case {
        OverfillStrategy Strategy;
        int Id;
        std::set<std::string> Allowed;
    };
    // An id inside the list is read directly in these cases. Past the end Loop wraps, 7 % 3 = 1
    // giving b; the random rules may give any entry; and a value that names no rule acts like
    // Loop, 4 % 3 = 1, again b.
    const Case cases[] = {
        {OverfillStrategy::Loop, 1, {"b"}},           {OverfillStrategy::Loop, 7, {"b"}},
        {OverfillStrategy::PureRandom, 2, {"c"}},     {OverfillStrategy::PureRandom, 9, {"a", "b", "c"}},
        {OverfillStrategy::Shuffled, 0, {"a"}},       {OverfillStrategy::Shuffled, 4, {"a", "b", "c"}},
        {static_cast<OverfillStrategy>(9), 4, {"b"}},
    };
    for (const Case& c : cases) {
        collection._overfillStrategy = c.Strategy;
        EXPECT_TRUE(c.Allowed.count(collection.Get(c.Id))) << int(c.Strategy) << " id " << c.Id;
    }
    // Only the shuffled rule touched the store, under the address list's own key.
    EXPECT_EQ(prefs.Disk().count(IdKey + "levels_collection_a"), 1u);
    EXPECT_EQ(prefs.Disk().count(IdKey + "levels_collection_s"), 0u);
}

TEST(LevelListTests, ConfigurationStringRoundTripsAndIgnoresBlanksAndEmptyPieces) {
    AdditiveSceneModeSpawnConfig config;
    EXPECT_EQ(config.ToConfigString(), "");
    // Blanks around a name are trimmed and empty pieces dropped, so this holds two names; writing
    // back puts a semicolon after each name, the last included.
    config.ApplyConfigFromString("  A \t;;B;");
    ASSERT_EQ(config.SceneNames.size(), 2u);
    EXPECT_EQ(config.SceneNames[0].Name, "A");
    EXPECT_EQ(config.SceneNames[1].Name, "B");
    EXPECT_EQ(config.ToConfigString(), "A;B;");
    // No piece is left after trimming, and then the list already held stays as it was instead of
    // being emptied.
    config.ApplyConfigFromString(" ; ;;");
    EXPECT_EQ(config.ToConfigString(), "A;B;");
}

TEST(LevelListTests, StartsOutsideTheListSetInCodeOrAListReplacedAfterInitStillReadOnlyItsEntries) {
    support::MemoryPrefs prefs;
    for (int start : {-5, -1, 10, 25}) {
        platform::random::Random::Shared().SetSeed(static_cast<std::uint32_t>(start + 100));
        SCOPED_TRACE(start);
        auto config = MakeScenes(10, start);
        EXPECT_EQ(config->_shuffleStartId, 0);
        std::vector<int> order;
        // Levels 10 to 29 are 20 lookups: with the start reset to 0 each pass has 10 entries, not
        // a shorter tail.
        for (int level = 10; level < 30; ++level)
            order.push_back(Index(config->GetWithShuffle(level)));
        for (int pass = 0; pass < 2; ++pass) {
            const std::set<int> seen(order.begin() + pass * 10, order.begin() + pass * 10 + 10);
            EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "pass " << pass;
        }
    }
    // The shuffle keeps the old length when the list is replaced; the entries stay in the new one.
    auto replaced = MakeScenes(10, 3);
    // The shuffle was drawn for the 7 tail entries from 3, so it can still ask for index 9 in a
    // list of 4; the lookup has to bring that back into range.
    replaced->ApplyConfigFromString("L0;L1;L2;L3");
    for (int level = 0; level < 40; ++level)
        EXPECT_LT(Index(replaced->GetWithShuffle(level)), 4) << "level " << level;
    LevelsCollection addresses;
    addresses.Levels = {{"a"}, {"b"}};
    addresses._overfillStrategy = OverfillStrategy::Shuffled;
    addresses._shuffleStartId = -3;
    addresses.Init();
    for (int level = 0; level < 12; ++level)
        EXPECT_TRUE(addresses.Get(level) == "a" || addresses.Get(level) == "b") << "level " << level;
}

TEST(LevelListTests, ValidateReportsANegativeShuffleStartOfEitherListAtItsPlace) {
    support::TempAssets files;
    files.WriteBuildList({{"Main", "scenes/Main.json"}});
    files.Write("scenes/Main.json", R"({"objects": []})");
    files.Write("config/Scenes.json",
                R"({"type": "AdditiveSceneModeSpawnConfig", "_shuffleStartId": -1, "SceneNames": ["Main"]})");
    files.Write("config/Addresses.json",
                R"({"type": "LevelsCollection", "_shuffleStartId": -4, "Levels": ["scenes/Main.json"]})");
    // Past the end is allowed: the whole list is replayed.
    files.Write("config/Past.json",
                R"({"type": "LevelsCollection", "_shuffleStartId": 7, "Levels": ["scenes/Main.json"]})");
    // Both streams are captured and both captures must be ended below, even though only the error
    // text is examined.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    platform::app::AppHooks hooks;
    hooks.RegisterTypes = levels::RegisterLevelsTypes;
    // The result is the number of problems: 2 for the negative starts, while the start of 7 in a
    // one-entry list adds none.
    const int problems = platform::app::ValidateAssets(files.GetRoot(), hooks);
    const std::string errors = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(problems, 2) << errors;
    for (const auto& [file, value] :
         {std::pair{"config/Scenes.json", "-1"}, {"config/Addresses.json", "-4"}}) {
        // A problem reads as full path, #, JSON pointer, then the message; generic_string gives
        // forward slashes on every platform.
        const std::string line = (files.GetRoot() / file).generic_string() +
                                 "#/_shuffleStartId: expected a value from 0 to 2147483647, got " + value;
        EXPECT_NE(errors.find(line), std::string::npos) << errors;
    }
}

TEST(LevelListTests, EmptyListsAndBadAddressesAreFileErrorsNamingTheFileAndTheEntry) {
    support::TempAssets files;
    files.WriteBuildList({{"Main", "scenes/Main.json"}});
    files.Write("scenes/Main.json", R"({"objects": []})");
    files.Write("config/Scenes.json", R"({"type": "AdditiveSceneModeSpawnConfig", "SceneNames": []})");
    files.Write("config/Addresses.json", R"({"type": "LevelsCollection", "Levels": []})");
    files.Write("config/Unknown.json",
                R"({"type": "AdditiveSceneModeSpawnConfig", "SceneNames": ["Nowhere"]})");
    files.Write("levels/One.json", R"({"objects": [{"name": "One"}]})");
    files.Write("config/Missing.json",
                R"({"type": "LevelsCollection", "Levels": ["levels/One.json", "levels/Two.json"]})");
    files.Write("config/Outside.json", R"({"type": "LevelsCollection", "Levels": ["../levels/One.json"]})");
    files.Write("config/NegativeStart.json",
                R"({"type": "AdditiveSceneModeSpawnConfig", "_shuffleStartId": -2, "SceneNames": ["Main"]})");
    support::HeadlessEngineSettings settings;
    settings.Assets = files.GetRoot();
    settings.RegisterTypes = levels::RegisterLevelsTypes;
    support::HeadlessEngine engine(settings);
    engine.Start(0);
    struct Case {
        std::string Path, Pointer;
    };
    for (const Case& c :
         {Case{"config/Scenes.json", "/SceneNames"}, Case{"config/Addresses.json", "/Levels"},
          Case{"config/Unknown.json", "/SceneNames/0"}, Case{"config/Missing.json", "/Levels/1"},
          Case{"config/Outside.json", "/Levels/0"}, Case{"config/NegativeStart.json", "/_shuffleStartId"}}) {
        try {
            // LoadConfig has to throw; reaching the next line means a bad file was accepted, and
            // an exception of another type fails the test by escaping.
            engine.GetEngine().GetAssets().LoadConfig(c.Path);
            ADD_FAILURE() << c.Path << " loaded";
        } catch (const platform::scene::LoadException& e) {
            EXPECT_NE(e.GetError().File.find(c.Path), std::string::npos) << e.what();
            EXPECT_EQ(e.GetError().Pointer, c.Pointer) << e.what();
        }
    }
}

} // namespace
