#pragma once

#include "platform/audio/SoundEffect.h"
#include "platform/scene/Component.h"

namespace utils {

/// Asks for a music loop when its object comes alive: a scene that opens on a title puts one there,
/// so the calm loop is heard from the first frame the player sees. Asking for the loop that already
/// plays changes nothing, so a screen shown after it carries on without a restart.
class MusicCue final : public platform::scene::Component {
public:
    void Fields(platform::scene::FieldVisitor& v) override;
    void OnEnable() override;

    platform::audio::MusicTrack Track = platform::audio::MusicTrack::Menu;
};

} // namespace utils
