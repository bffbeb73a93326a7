#pragma once

#include "levels/RandomIDShuffle.h"
#include "levels/SceneSwitchMode.h"
#include "platform/scene/ConfigAsset.h"
#include "platform/scene/FieldVisitor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace levels {

/// The additive mode's level list: scene names of the build list, in first-pass order; later
/// level numbers replay the scenes from `_shuffleStartId` on in a persisted shuffled order.
class AdditiveSceneModeSpawnConfig final : public platform::scene::ConfigAsset {
public:
    static constexpr const char* SaveKey = "levels_collection_s";
    /// What a file may write as `_shuffleStartId`: a start past the end is allowed (the whole list
    /// is replayed), a negative one is not a position.
    static constexpr platform::scene::FieldRange ShuffleStartRange{0, 2147483647};

    void Fields(platform::scene::FieldVisitor& v) override;
    /// An empty list is a file error: every level number needs a scene.
    void OnLoaded() override;

    /// Prepares the shuffle (loading its saved state); called once, only in the additive mode.
    void Init();
    /// The scene name for level number `id` (>= 0); always an entry of the list (empty only when
    /// the list is). Runs Init first when it has not run.
    const std::string& GetWithShuffle(int id);
    /// The same as GetWithShuffle: a scene name, despite the name.
    const std::string& GetCurrentSceneIndex(int currentLevel) { return GetWithShuffle(currentLevel); }

    /// Every name followed by ";".
    std::string ToConfigString() const;
    /// Replaces the list by the trimmed non-empty pieces between ";"; no piece left keeps the list.
    /// The shuffle is not rebuilt.
    void ApplyConfigFromString(const std::string& from);

    SceneSwitchMode SwitchMode = SceneSwitchMode::KeepMainSceneAsActive;
    std::int32_t _shuffleStartId = 0;
    std::vector<platform::scene::SceneName> SceneNames;
    /// Created by Init; absent before.
    std::unique_ptr<RandomIDShuffle> randomIDShuffle;
};

} // namespace levels
