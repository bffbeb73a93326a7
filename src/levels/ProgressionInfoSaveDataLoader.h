#pragma once

#include "platform/scene/Component.h"

namespace levels {

/// What the loader does once the record is loaded.
enum class AfterLoadAction { RemoveComponent = 0, RemoveSceneObject = 1, DoNothing = 2 };

/// Loads the progression record when it is created (on scene start), then acts by `_afterLoad`.
class ProgressionInfoSaveDataLoader final : public platform::scene::Component {
public:
    void Fields(platform::scene::FieldVisitor& v) override;
    void Awake() override;

    AfterLoadAction _afterLoad = AfterLoadAction::RemoveComponent;
};

} // namespace levels
