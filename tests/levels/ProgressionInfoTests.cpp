/*
 * Checks how the static ProgressionInfo::CurrentLevel travels to and from the preference store,
 * with an in-memory store in place of the platform's. A test seeds or reads storage through
 * Disk(), calls Reopen() so that the next Load() starts from what is stored, then compares
 * CurrentLevel with the expected level. CurrentLevel outlives a test, so the tests give it a known
 * value before they rely on a load changing it.
 */
#include "levels/ProgressionInfo.h"

#include "levels/ProgressionInfoSaveDataLoader.h"
#include "platform/log/LogRecorder.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/HeadlessEngine.h"
#include "support/MemoryPrefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using levels::ProgressionInfo;

TEST(ProgressionInfoTests, MissingKeyReadsZeroSaveFlushesLoadDropsUnsavedChanges) {
    support::MemoryPrefs prefs;
    // A level other than 0, so the 0 read below can only come from Load() and not from a leftover
    // default.
    ProgressionInfo::CurrentLevel = 7;
    ProgressionInfo::Load();
    EXPECT_EQ(ProgressionInfo::CurrentLevel, 0);

    ProgressionInfo::CurrentLevel = 3;
    ProgressionInfo::Save();
    EXPECT_EQ(prefs.Disk().at("rq_current_level"), 3); // on storage, not only in memory

    ProgressionInfo::CurrentLevel = 4; // not saved
    prefs.Reopen();
    ProgressionInfo::Load();
    EXPECT_EQ(ProgressionInfo::CurrentLevel, 3);
}

TEST(ProgressionInfoTests, AStoredLevelOutOfRangeIsHeldWithOneWarningAndCompletingNeverOverflows) {
    struct Case {
        int Stored;
        int Loaded;
        int AfterWin;
        std::size_t Warnings;
    };
    // Loading clamps to 0..MaxLevel and warns once when it had to: -5 loads as 0, and a win then
    // makes it 1. MaxLevel - 1 is in range and reaches MaxLevel without a warning, while INT_MAX
    // loads as MaxLevel and a win leaves it there.
    for (const Case c :
         {Case{12, 12, 13, 0}, Case{-5, 0, 1, 1}, Case{INT_MIN, 0, 1, 1},
          Case{ProgressionInfo::MaxLevel - 1, ProgressionInfo::MaxLevel - 1, ProgressionInfo::MaxLevel, 0},
          Case{2147483646, ProgressionInfo::MaxLevel, ProgressionInfo::MaxLevel, 1},
          Case{INT_MAX, ProgressionInfo::MaxLevel, ProgressionInfo::MaxLevel, 1}}) {
        SCOPED_TRACE(c.Stored);
        support::MemoryPrefs prefs;
        prefs.Disk()["rq_current_level"] = c.Stored;
        prefs.Reopen();
        platform::log::LogRecorder log;
        ProgressionInfo::Load();
        EXPECT_EQ(ProgressionInfo::CurrentLevel, c.Loaded);
        const auto warnings = log.Messages(platform::log::Level::Warning);
        ASSERT_EQ(warnings.size(), c.Warnings);
        if (c.Warnings > 0) {
            EXPECT_NE(warnings[0].find("\"rq_current_level\" holds " + std::to_string(c.Stored)),
                      std::string::npos)
                << warnings[0];
        }
        ProgressionInfo::CompleteLevel();
        EXPECT_EQ(ProgressionInfo::CurrentLevel, c.AfterWin);
        // CompleteLevel() saves as well, so the new level is on storage with no separate Save().
        EXPECT_EQ(prefs.Disk().at("rq_current_level"), c.AfterWin);
    }
    // Written directly past the limit (as a caller may): the next win still stays in range.
    ProgressionInfo::CurrentLevel = INT_MAX;
    // Adding one to INT_MAX would overflow a signed int, so the limit has to be applied before the
    // increment.
    ProgressionInfo::CompleteLevel();
    EXPECT_EQ(ProgressionInfo::CurrentLevel, ProgressionInfo::MaxLevel);
    ProgressionInfo::CurrentLevel = 0;
}

TEST(ProgressionInfoTests, LoaderLoadsOnCreationThenActsByItsSetting) {
    support::MemoryPrefs prefs;
    prefs.Disk()["rq_current_level"] = 5;
    prefs.Reopen();

    struct Case {
        levels::AfterLoadAction Action;
        bool ObjectStays;
        bool ComponentStays;
    };
    for (const Case c : {Case{levels::AfterLoadAction::RemoveComponent, true, false},
                         Case{levels::AfterLoadAction::RemoveSceneObject, false, false},
                         Case{levels::AfterLoadAction::DoNothing, true, true},
                         Case{static_cast<levels::AfterLoadAction>(9), true, true}}) {
        ProgressionInfo::CurrentLevel = 0;
        support::HeadlessEngine engine;
        platform::scene::Scene& scene = engine.GetScenes().CreateScene("Game");
        platform::scene::GameObject& o = scene.CreateObject("Loader");
        // The object is inactive while the component is added, so _afterLoad is set before
        // activation triggers the load. The level is already 5 before the first step; removal is
        // checked after it.
        o.SetActive(false);
        o.AddComponent<levels::ProgressionInfoSaveDataLoader>()._afterLoad = c.Action;
        o.SetActive(true);
        EXPECT_EQ(ProgressionInfo::CurrentLevel, 5);
        engine.Step();
        platform::scene::GameObject* left = scene.TryFindRoot("Loader");
        EXPECT_EQ(left != nullptr, c.ObjectStays) << int(c.Action);
        if (left) {
            EXPECT_EQ(left->TryGetComponent<levels::ProgressionInfoSaveDataLoader>() != nullptr,
                      c.ComponentStays)
                << int(c.Action);
        }
    }
}

} // namespace
