#include "levels/ProgressionInfo.h"

#include "levels/ProgressionInfoSaveDataLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/HeadlessEngine.h"
#include "support/MemoryPrefs.h"

#include <gtest/gtest.h>

namespace {

using levels::ProgressionInfo;

TEST(ProgressionInfoTests, MissingKeyReadsZeroSaveFlushesLoadDropsUnsavedChanges) {
    support::MemoryPrefs prefs;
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
