#pragma once

#include "levels/RandomIDShuffle.h"
#include "platform/scene/ConfigAsset.h"
#include "platform/scene/FieldVisitor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace levels {

/// What `LevelsCollection` gives for level numbers past the end of its list.
enum class OverfillStrategy { Loop = 0, PureRandom = 1, Shuffled = 2 };

/// The addressable mode's level list: asset addresses in first-pass order. Level numbers past
/// the list follow `_overfillStrategy`.
class LevelsCollection final : public platform::scene::ConfigAsset {
public:
    static constexpr const char* SaveKey = "levels_collection_a";
    /// What a file may write as `_shuffleStartId`: a start past the end is allowed (the whole list
    /// is replayed), a negative one is not a position.
    static constexpr platform::scene::FieldRange ShuffleStartRange{0, 2147483647};

    void Fields(platform::scene::FieldVisitor& v) override;
    /// An empty list is a file error: every level number needs an entry.
    void OnLoaded() override;

    /// Prepares the shuffle (loading its saved state); called once, only in the addressable mode.
    void Init();
    /// The address for level number `id` (>= 0) by the strategy; always an entry of the list
    /// (empty only when the list is).
    const std::string& Get(int id);
    const std::string& GetWithRandomOverFill(int id);
    /// Runs Init first when it has not run.
    const std::string& GetWithShuffle(int id);
    const std::string& GetRandom();

    OverfillStrategy _overfillStrategy = OverfillStrategy::Loop;
    std::int32_t _shuffleStartId = 0;
    /// Checked when the list loads: each must name a file under the assets folder.
    std::vector<platform::scene::AssetAddress> Levels;
    /// Created by Init; absent before.
    std::unique_ptr<RandomIDShuffle> randomIDShuffle;
};

} // namespace levels
