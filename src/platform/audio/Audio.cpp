/*
 * Passes effect and music requests on to the current back end, first applying the sound switch and
 * the flags that mark effects already started this frame. The wanted track outlives a switch-off,
 * and the back end plays music only while the wish and the switch are both on. Starts and stops
 * made through the service are also written to the trace when one is open.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/SilentAudio.h"
#include "platform/trace/Trace.h"

#include <cmath>
#include <string>

namespace platform::audio {

namespace {
// Three decimals keep trace lines readable; the back end gets the exact value.
double Rounded(float value) {
    // The value is widened to double before scaling, so 1.05946 is written as 1.059 without the
    // stray digits a float would add.
    return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}

void TraceMusic(const char* action, const MusicTrack* track = nullptr) {
    if (!Trace::Get().IsOpen()) return;
    nlohmann::json fields = {{"name", "music"}, {"action", action}};
    if (track) fields["track"] = std::string(MusicName(*track));
    Trace::Get().Emit("sound", fields);
}
} // namespace

Audio& Audio::Get() {
    static Audio audio;
    return audio;
}

Audio::Audio() : _backEnd(std::make_unique<SilentAudio>()) {}

Audio::Audio(std::unique_ptr<IAudioBackEnd> backEnd)
    : _backEnd(backEnd ? std::move(backEnd) : std::make_unique<SilentAudio>()) {}

// The old back end is stopped before the swap and the new one started after it. The swap leaves
// the old one in the parameter, which is then returned. Both calls bypass the trace, since the
// music itself has not changed.
std::unique_ptr<IAudioBackEnd> Audio::SetBackEnd(std::unique_ptr<IAudioBackEnd> backEnd) {
    if (!backEnd) backEnd = std::make_unique<SilentAudio>();
    if (IsMusicPlaying()) _backEnd->StopMusic();
    _backEnd.swap(backEnd);
    if (IsMusicPlaying()) _backEnd->PlayMusic(_track);
    return backEnd;
}

void Audio::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    // EndMusic leaves _musicWanted set, which lets the last line resume the same track.
    if (!enabled && _musicWanted) EndMusic();
    _enabled = enabled;
    if (enabled && _musicWanted) StartMusic();
}

bool Audio::Play(SoundEffect effect, const SoundOptions& options) {
    bool& started = _startedThisFrame[static_cast<std::size_t>(effect)];
    // A start refused while sound is off leaves the flag clear.
    if (!_enabled || started) return false;
    started = true;
    // Built only when a trace is written: a round's frames do not allocate.
    if (Trace::Get().IsOpen()) {
        nlohmann::json fields = {{"name", std::string(EffectName(effect))}};
        if (options.Pitch != 1.0f) fields["pitch"] = Rounded(options.Pitch);
        if (options.Volume != 1.0f) fields["volume"] = Rounded(options.Volume);
        Trace::Get().Emit("sound", fields);
    }
    _backEnd->Play(effect, options);
    return true;
}

void Audio::PlayMusic(MusicTrack track) {
    if (_musicWanted && _track == track) return;
    _musicWanted = true;
    _track = track;
    if (_enabled) StartMusic();
}

void Audio::StopMusic() {
    if (!_musicWanted) return;
    if (_enabled) EndMusic();
    _musicWanted = false;
}

void Audio::StartMusic() {
    TraceMusic("play", &_track);
    _backEnd->PlayMusic(_track);
}

void Audio::EndMusic() {
    TraceMusic("stop");
    _backEnd->StopMusic();
}

} // namespace platform::audio
