/*
 * Plays effects and music loops through SDL2_mixer channels, opening the device on the first play
 * request. Opening happens once: it reserves a block of channels per effect and one channel per
 * track after them, then loads the files. A play request picks a chunk, finds a channel in the
 * right block, sets its volume and starts it. Stopping and the queries work on the same channel
 * numbers but never open the device.
 */
#include "platform/audio/MixerAudio.h"

#include "platform/audio/detail/Resample.h"
#include "platform/log/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace platform::audio {

namespace {
// Maps 0..1 to the mixer's 0..128, so 0.35 gives 44.8 and rounds to 45. A NaN or infinite volume
// plays at full, because clamping would let NaN through to the rounding.
int MixVolume(float volume) {
    if (!std::isfinite(volume)) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
// Why a file could not be read: the mixer's reason for a missing file names its own internals.
std::string LoadProblem(const std::filesystem::path& path) {
    // The error-code overload keeps a failed lookup from throwing, so a bad path still ends in a
    // warning.
    std::error_code ec;
    return std::filesystem::exists(path, ec) ? std::string(Mix_GetError()) : std::string("file not found");
}

int Tag(std::size_t effect) {
    return static_cast<int>(effect);
}

// SDL tries every audio driver it knows, and the sound library under one of them prints pages of its
// own complaints when the machine has no sound card at all (a server, a container, a virtual
// display). When nothing can be there, one line of ours says so instead. A driver chosen in the
// environment is always tried.
bool MayHaveAudioDevice() {
#ifdef __EMSCRIPTEN__
    // A page always has the browser's audio output; it stays silent until the player's first tap
    // lets it start (the toolchain's audio start-up resumes it then).
    return true;
#else
    // A variable that is set but empty counts as not set, here and in the checks below.
    if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); chosen && *chosen) return true;
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path dir(runtime);
        if (std::filesystem::exists(dir / "pulse" / "native", ec) ||
            std::filesystem::exists(dir / "pipewire-0", ec))
            return true;
    }
    if (std::filesystem::exists("/dev/dsp", ec)) return true;
    // If the folder is missing, the error code is set and the loop runs zero times. Control or
    // timer entries alone do not count as a sound card.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().starts_with("pcm")) return true;
    return false;
#endif
}
} // namespace

void MixerAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

MixerAudio::MixerAudio(MixerSettings settings) : _settings(std::move(settings)) {
    // With no voices an effect's channel group would be empty and Play could never find a channel.
    _settings.VoicesPerEffect = std::max(1, _settings.VoicesPerEffect);
}

MixerAudio::~MixerAudio() {
    // A failed open has already undone its own SDL start-up, so only an open device needs closing.
    if (_state != State::Open) return;
    Mix_HaltChannel(-1);
    // Chunks and music go before the device that plays them.
    for (auto& music : _music)
        music.reset();
    // Freed here, not by the member destructors, which run only after the device has closed. A
    // variant's chunk also goes before the samples it points at.
    for (Effect& effect : _effects) {
        effect.Chunk.reset();
        for (Variant& variant : effect.Pitched)
            variant.Chunk.reset();
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::EnsureOpen() {
    if (_state != State::Closed) return _state == State::Open;
    // Set before the attempt, so each early return below leaves the state at Failed. Later calls
    // then return false at once, without another try or another warning.
    _state = State::Failed;
    if (!MayHaveAudioDevice()) {
        log::Log::Warning("audio: no audio device on this machine (SDL_AUDIODRIVER chooses a driver); sounds "
                          "are silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Log::Warning("audio: no audio support ({}); sounds are silent", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(_settings.Frequency, AUDIO_S16SYS, 2, _settings.BufferFrames) != 0) {
        log::Log::Warning("audio: cannot open the audio device ({}); sounds are silent", Mix_GetError());
        // Balances the SDL_InitSubSystem above, since the destructor does nothing in the Failed
        // state.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may differ from what was asked. Chunks are converted to its real format when
    // loaded, so resampling must use the channel count reported here.
    Mix_QuerySpec(&frequency, &format, &channels);
    _channels = channels;
    _canResample = format == AUDIO_S16SYS && channels > 0;
    const int voices = _settings.VoicesPerEffect;
    Mix_AllocateChannels(voices * static_cast<int>(SoundEffectCount) + static_cast<int>(MusicTrackCount));
    // With 4 voices, effect 2 owns channels 8 to 11 under tag 2. Music channels get no tag, so a
    // search for an effect's oldest voice can never cut a loop.
    for (std::size_t e = 0; e < SoundEffectCount; ++e)
        Mix_GroupChannels(Tag(e) * voices, Tag(e) * voices + voices - 1, Tag(e));
    _state = State::Open;
    // Loading has to follow the opening, because the mixer converts each file to the device's
    // format as it reads it.
    LoadFiles();
    return true;
}

void MixerAudio::LoadFiles() {
    // A missing or broken file silences its own sound only; the game plays on.
    for (std::size_t e = 0; e < SoundEffectCount; ++e) {
        const std::filesystem::path path = _settings.AssetsRoot / EffectFile(static_cast<SoundEffect>(e));
        _effects[e].Chunk.reset(Mix_LoadWAV(path.string().c_str()));
        if (!_effects[e].Chunk)
            log::Log::Warning("audio: {}: cannot load the sound ({}); it stays silent", path.string(),
                              LoadProblem(path));
        else
            Mix_VolumeChunk(_effects[e].Chunk.get(), MixVolume(_settings.EffectVolume));
    }
    for (std::size_t t = 0; t < MusicTrackCount; ++t) {
        const std::filesystem::path music = _settings.AssetsRoot / MusicFile(static_cast<MusicTrack>(t));
        _music[t].reset(Mix_LoadWAV(music.string().c_str()));
        if (!_music[t])
            log::Log::Warning("audio: {}: cannot load the music ({}); it stays silent", music.string(),
                              LoadProblem(music));
    }
}

int MixerAudio::MusicChannel(MusicTrack track) const {
    // The first channel past the effects' blocks, plus the track's own index. It must agree with
    // the number of channels allocated in EnsureOpen.
    return _settings.VoicesPerEffect * static_cast<int>(SoundEffectCount) + static_cast<int>(track);
}

Mix_Chunk* MixerAudio::ChunkFor(Effect& effect, float pitch) {
    Mix_Chunk* base = effect.Chunk.get();
    // Written as a negated comparison so that NaN is caught as well as zero and negative pitches.
    // A missing recording returns null, which Play takes as silence.
    if (!base || !_canResample || !(pitch > 0.0f) || !std::isfinite(pitch)) return base;
    // Rounds the pitch to the nearest semitone: 1.5 gives 12 * log2(1.5) = 7.02, so step 7 and
    // slot 19. A pitch of 4 gives 24, which is clamped to 12 and uses the last slot, 24.
    const int step =
        std::clamp(static_cast<int>(std::lround(12.0f * std::log2(pitch))), -PitchSteps, PitchSteps);
    if (step == 0) return base;
    Variant& variant = effect.Pitched[static_cast<std::size_t>(step + PitchSteps)];
    if (!variant.Chunk) {
        // The length is in bytes, hence the division; the samples of all channels are interleaved.
        const std::span<const std::int16_t> samples(reinterpret_cast<const std::int16_t*>(base->abuf),
                                                    base->alen / sizeof(std::int16_t));
        variant.Samples = detail::Resample(samples, _channels, PitchForSemitones(static_cast<float>(step)));
        // The mixer does not copy this buffer, so Samples must not be resized or replaced while
        // the chunk exists.
        variant.Chunk.reset(
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(variant.Samples.data()),
                              static_cast<Uint32>(variant.Samples.size() * sizeof(std::int16_t))));
        if (!variant.Chunk) return base;
        // A raw chunk starts at full volume, so without this a pitched start would be louder than
        // the plain recording.
        variant.Chunk->volume = base->volume;
    }
    return variant.Chunk.get();
}

void MixerAudio::Play(SoundEffect effect, const SoundOptions& options) {
    if (!EnsureOpen()) return;
    const std::size_t e = static_cast<std::size_t>(effect);
    Mix_Chunk* chunk = ChunkFor(_effects[e], options.Pitch);
    if (!chunk) return;
    int channel = Mix_GroupAvailable(Tag(e));
    // All voices are busy, so the one that has played longest is halted and its channel reused.
    if (channel < 0) {
        channel = Mix_GroupOldest(Tag(e));
        if (channel < 0) return;
        Mix_HaltChannel(channel);
    }
    // A channel keeps its volume from the last start, so it is set each time. It multiplies with
    // the chunk's own: 0.5 here over an effect volume of 0.8 sounds at about 0.4.
    Mix_Volume(channel, MixVolume(options.Volume));
    Mix_PlayChannel(channel, chunk, 0);
}

void MixerAudio::PlayMusic(MusicTrack track) {
    if (!EnsureOpen()) return;
    bool other = false;
    for (std::size_t t = 0; t < MusicTrackCount; ++t) {
        const int channel = MusicChannel(static_cast<MusicTrack>(t));
        // Only other tracks that are still sounding matter here. One already fading out, for
        // example after StopMusic, still makes the new track fade in, but its fade is not started
        // again.
        if (static_cast<MusicTrack>(t) == track || Mix_Playing(channel) == 0) continue;
        other = true;
        if (Mix_FadingChannel(channel) != MIX_FADING_OUT)
            Mix_FadeOutChannel(channel, _settings.MusicCrossFadeMs);
    }
    Mix_Chunk* chunk = _music[static_cast<std::size_t>(track)].get();
    // The other loops have been told to fade by now, so a track whose file did not load gives way
    // to silence.
    if (!chunk) return;
    const int channel = MusicChannel(track);
    Mix_HaltChannel(channel); // a fade-out still running would otherwise hold up the new start
    // This is also the level the fade-in below climbs to.
    Mix_Volume(channel, MixVolume(_settings.MusicVolume));
    if (other)
        Mix_FadeInChannel(channel, chunk, -1, _settings.MusicCrossFadeMs);
    else
        Mix_PlayChannel(channel, chunk, -1);
}

void MixerAudio::StopMusic() {
    // Nothing can be sounding before the device opens, so a stop does not open it.
    if (_state != State::Open) return;
    for (std::size_t t = 0; t < MusicTrackCount; ++t) {
        const int channel = MusicChannel(static_cast<MusicTrack>(t));
        // Skipping a loop that is already fading lets its fade finish on time when StopMusic is
        // called twice.
        if (Mix_Playing(channel) != 0 && Mix_FadingChannel(channel) != MIX_FADING_OUT)
            Mix_FadeOutChannel(channel, _settings.MusicFadeMs);
    }
}

int MixerAudio::GetVoiceCount(SoundEffect effect) const {
    if (_state != State::Open) return 0;
    // The same block layout as in EnsureOpen: with 4 voices, effect 2 is counted over channels 8
    // to 11.
    const int first = Tag(static_cast<std::size_t>(effect)) * _settings.VoicesPerEffect;
    int count = 0;
    for (int channel = first; channel < first + _settings.VoicesPerEffect; ++channel)
        count += Mix_Playing(channel) != 0 ? 1 : 0;
    return count;
}

bool MixerAudio::IsMusicSounding() const {
    return IsMusicSounding(MusicTrack::Menu) || IsMusicSounding(MusicTrack::Round);
}

bool MixerAudio::IsMusicSounding(MusicTrack track) const {
    // The state is tested first, so the mixer is not asked about channels before they exist.
    return _state == State::Open && Mix_Playing(MusicChannel(track)) != 0;
}

bool MixerAudio::IsMusicFading(MusicTrack track) const {
    return IsMusicSounding(track) && Mix_FadingChannel(MusicChannel(track)) != MIX_NO_FADING;
}

} // namespace platform::audio
