#pragma once

#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Prefab.h"

namespace utils {

/// Spawns a copy of Effect where a tap on its object meets the 3D scene (the main camera's ray
/// through the pointer, cast into physics up to the camera's far clip plane); a ray that meets
/// nothing spawns nothing.
class TapFX final : public platform::scene::Component {
public:
    platform::scene::AssetRef<platform::scene::Prefab> Effect;

    void OnPointerDown(const platform::scene::PointerEventData& eventData) override;
    bool HandlesPointerEvents() const override { return true; }
    void Fields(platform::scene::FieldVisitor& v) override;
};

} // namespace utils
