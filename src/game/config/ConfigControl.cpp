/*
 * Maps the aiming settings to their keys and stops the load when the sensitivity is not finite or
 * the target sprite is empty.
 */
#include "game/config/ConfigControl.h"

#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/LoadError.h"

#include <cmath>

namespace game {

void ConfigControl::Fields(platform::scene::FieldVisitor& v) {
    v.Field("SensitivityOfControl", SensitivityOfControl, {-1000, 1000});
    v.Field("SizeOfArrow", SizeOfArrow, {0, 100});
    v.Field("ArrowSprite", ArrowSprite, platform::render::components::SpritePath);
    v.Field("TargetSprite", TargetSprite, platform::render::components::SpritePath);
}

void ConfigControl::OnLoaded() {
    // ArrowDirectionSystem::AngleFor clamps the angle, but std::clamp lets NaN through, so NaN
    // here would reach the launcher's rotation.
    if (!std::isfinite(SensitivityOfControl))
        platform::scene::ThrowLoadError(GetPath(), "/SensitivityOfControl", "expected a finite number");
    if (TargetSprite.empty())
        platform::scene::ThrowLoadError(GetPath(), "/TargetSprite", "expected a sprite name or PNG path");
}

} // namespace game
