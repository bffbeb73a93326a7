#pragma once

#include "platform/scene/ConfigAsset.h"

#include <string>

namespace game {

/// Aiming settings.
class ConfigControl final : public platform::scene::ConfigAsset {
public:
    /// Degrees of turn per screen width, divided by 10; positive turns the launcher against the finger.
    float SensitivityOfControl = 1.0f;
    /// Read by no system.
    float SizeOfArrow = 1.0f;
    /// Read by no system.
    std::string ArrowSprite = "disc";
    /// The picture of every dot of the target line: a built-in sprite name or a PNG under assets/.
    std::string TargetSprite = "disc";

    void Fields(platform::scene::FieldVisitor& v) override;
    void OnLoaded() override;
};

} // namespace game
