#pragma once
// Sound is a service like haptics: gameplay code calls Audio::Get() and never picks a back end. The
// service, not its callers, holds the sound setting's switch, so the platform's own callers (the UI
// buttons) obey it as the game's do; and it lets an effect start once per frame, because a volley
// of hits landing together would otherwise stack into one loud noise.

#include "platform/audio/IAudioBackEnd.h"

#include <array>
#include <memory>

namespace platform::audio {

class Audio {
public:
    /// The process-wide service; silent until the application sets a back end, and switched off
    /// until the sound setting has loaded.
    static Audio& Get();

    Audio();
    explicit Audio(std::unique_ptr<IAudioBackEnd> backEnd);

    /// Replaces the back end (null: silent) and returns the previous one. Music that was asked for
    /// goes on in the new back end.
    std::unique_ptr<IAudioBackEnd> SetBackEnd(std::unique_ptr<IAudioBackEnd> backEnd);
    IAudioBackEnd* GetBackEnd() const { return _backEnd.get(); }

    /// The sound setting. Switching off stops the music; switching on again resumes music that is
    /// still asked for.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return _enabled; }

    /// Starts `effect` and writes {"event":"sound","name":..} (with "pitch" and "volume" when not 1)
    /// to the trace. Nothing happens while sound is off or when `effect` already started this frame;
    /// returns whether it started.
    bool Play(SoundEffect effect, const SoundOptions& options = {});

    /// Asks for the music loop `track` ({"event":"sound","name":"music","action":"play","track":..});
    /// asking again for the track that runs changes nothing, asking for the other cross-fades. While
    /// sound is off the wish is kept and nothing is traced.
    void PlayMusic(MusicTrack track = MusicTrack::Round);
    /// Ends the music ({"event":"sound","name":"music","action":"stop"} when it was playing).
    void StopMusic();
    bool IsMusicPlaying() const { return _musicWanted && _enabled; }
    /// The track last asked for.
    MusicTrack GetMusicTrack() const { return _track; }

    /// Once per frame, at its end: every effect may start again.
    void EndFrame() { _startedThisFrame.fill(false); }

private:
    void StartMusic();
    void EndMusic();

    std::unique_ptr<IAudioBackEnd> _backEnd;
    std::array<bool, SoundEffectCount> _startedThisFrame{};
    bool _enabled = false;
    bool _musicWanted = false;
    MusicTrack _track = MusicTrack::Round;
};

} // namespace platform::audio
