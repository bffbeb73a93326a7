#pragma once

#include "levels/LevelsCollection.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace pausing {

/// On the round-completed screen: "All levels cleared", once in the player's life, when the last
/// level of the list has just been won. The preferences store remembers that it was said, so a
/// restart never says it again; the replays then go on with the numbering as it stands.
class AllLevelsClearedNotice final : public platform::scene::Component {
public:
    static constexpr const char* SAVE_KEY = "all_levels_cleared";

    /// The screen is shown (its object activated): the notice shows or stays hidden.
    void OnEnable() override;
    void Fields(platform::scene::FieldVisitor& v) override;

    /// The notice, activated only when it is due.
    platform::scene::Ref<platform::scene::Transform> _view;
    /// The level list whose length is the number of levels of the first pass.
    platform::scene::AssetRef<levels::LevelsCollection> _levels;
};

} // namespace pausing
