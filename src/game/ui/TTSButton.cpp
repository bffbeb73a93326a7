#include "game/ui/TTSButton.h"

#include "platform/audio/Audio.h"
#include "states/StateFactory.h"

namespace game {

void TTSButton::Init(ecs::World& world, ecs::Entity) {
    _world = ecs::WorldRef(&world);
}

void TTSButton::OnPointerDown(const platform::scene::PointerEventData&) {
    // A press before the screen was set up, or after its world ended, has no game to start.
    ecs::World* world = _world.TryGet();
    if (!world) return;
    platform::audio::Audio::Get().Play(platform::audio::SoundEffect::Button);
    states::StateFactory::CreateState<states::GamePlayState>(*world);
}

} // namespace game
