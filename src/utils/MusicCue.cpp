/*
 * Requests the configured music track every time the component is enabled, not just when it is
 * first created.
 */
#include "utils/MusicCue.h"

#include "platform/audio/Audio.h"
#include "platform/scene/FieldVisitor.h"

namespace utils {

void MusicCue::Fields(platform::scene::FieldVisitor& v) {
    // 0 the menu loop, 1 the round's.
    v.Field("Track", Track, platform::scene::FieldRange{0, platform::audio::MusicTrackCount - 1});
}

void MusicCue::OnEnable() {
    platform::audio::Audio::Get().PlayMusic(Track);
}

} // namespace utils
