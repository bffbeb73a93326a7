#pragma once
// The real game for the progression tests: start-up scene, game scene, the first level, with the
// physics, navigation, tweens and presentation of `bx`; the pointer is a script of taps or the
// automatic player.

#include "autoplay/AutoPlayer.h"
#include "autoplay/Picture.h"
#include "frame/RegisterAllTypes.h"
#include "platform/input/components/InputSystem.h"
#include "platform/scene/Scene.h"
#include "platform/ui/components/UiComponents.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace progression::testing {

class Game : public support::GameFixture {
public:
    ecs::World* TryGetWorld() { return autoplay::Picture::TryFindWorld(GetEngine()); }

    /// Hands the pointer to the automatic player in `mode`.
    void Autoplay(autoplay::AutoPlayMode mode) {
        autoplay::AutoPlayerSettings settings;
        settings.Mode = mode;
        GetEngine().GetSubsystem<platform::input::components::InputSystem>().SetSource(
            std::make_unique<autoplay::AutoPlayer>(GetEngine(), settings));
    }

    /// Takes the pointer away from the automatic player: nothing more is pressed.
    void StopPointer() { SetScript("", "none"); }
};

} // namespace progression::testing
