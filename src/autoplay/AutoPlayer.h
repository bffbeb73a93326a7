#pragma once
// The automatic player: an input source like the window's and the script's, which looks at the
// picture of the game (Picture) and answers only with pointer presses, moves and releases in
// display pixels, so whatever it does a person could do. It taps TAP TO START, aims at the enemy
// closest to the launcher (or through a multiplier when that kills more), releases, waits for the
// reload and presses NEXT or RETRY on the result screens. Idle, it never shoots. The careless
// modes play as a new player who never aims: they tap where the finger happens to be (straight
// ahead, anywhere, or sweeping across), which is how a level is checked to reward aim.
//
// Everything it decides follows from the frames it saw, so under a fixed seed and headless frames
// two runs press the same pixels on the same frames.

#include "autoplay/Picture.h"
#include "autoplay/ShotPlanner.h"
#include "platform/input/IInputSource.h"
#include "platform/random/Random.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::app {
class Engine;
}

namespace autoplay {

struct Picture;
struct SeenButton;

/// Play shoots; Idle never does; Shop plays and, at every tap-to-start screen, first visits the
/// shop and buys whatever it can pay for. The careless ones never look at the field: Straight taps
/// the centre, Random a spot drawn anew each tap, Wiper a spot sweeping from edge to edge and
/// back; each taps as soon as the reload is over. Slow taps a random spot every quarter second
/// whether the launcher is ready or not.
enum class AutoPlayMode { Play, Idle, Shop, Straight, Random, Wiper, Slow };

/// The mode named on the command line ("play", "idle", "shop", "straight", "random", "wiper",
/// "slow"); false for any other name.
bool TryParseAutoPlayMode(const std::string& name, AutoPlayMode& mode);

struct AutoPlayerSettings {
    AutoPlayMode Mode = AutoPlayMode::Play;
    /// Frames a button must stand still (its screen sliding in) before it is tapped.
    int SteadyFrames = 8;
    /// Frames after a tap before another button is tapped.
    int TapCooldownFrames = 20;
    /// Frames the finger stays down on the aim before release.
    int HoldFrames = 2;
    /// Height of the aiming finger, as a fraction of the display height from the bottom.
    float AimHeight = 0.3f;
    /// The wiper's time from one edge to the other and back, seconds of game time.
    double WiperPeriod = 3.0;
    /// The slow careless player's time between taps, seconds of game time.
    double SlowTapInterval = 0.25;
};

class AutoPlayer final : public platform::input::IInputSource {
public:
    AutoPlayer(platform::app::Engine& engine, const AutoPlayerSettings& settings = {});

    void Poll(platform::input::InputState& state, const platform::input::InputClock& clock) override;

    int GetTaps() const { return _taps; }
    int GetReleases() const { return _releases; }

private:
    enum class Gesture { Press, Move, Release };
    struct Step {
        std::int64_t Frame = 0;
        Gesture What = Gesture::Press;
        glm::vec2 At{0.0f};
        bool Aim = false; ///< the x is worked out again from the picture of that frame
    };
    struct Track {
        std::uint64_t Key = 0;
        glm::vec3 Position{0.0f};
        glm::vec3 Velocity{0.0f};
        double Time = 0.0;
    };
    /// Tracks in order of their keys.
    using Tracks = std::vector<Track>;

    void Follow(const Picture& picture, double time);
    void Follow(const std::vector<SeenThing>& seen, double time, Tracks& tracks, float* fastest);
    static const Track* TryGetTrack(const Tracks& tracks, std::uint64_t key);
    bool TapButton(const Picture& picture, std::int64_t frame);
    const SeenButton* PickButton(const Picture& picture) const;
    bool Shoot(const Picture& picture, std::int64_t frame);
    bool TapCarelessly(const Picture& picture, std::int64_t frame, double time);
    bool IsCareless() const;
    ShotPlan PlanShot(const Picture& picture);
    float AimX(const Picture& picture, const ShotPlan& plan) const;
    float FindSensitivity() const;
    glm::vec2 FreeSpot(const Picture& picture, float x) const;

    platform::app::Engine* _engine;
    AutoPlayerSettings _settings;
    // Everything below keeps its room from frame to frame: the player looks and plans every frame
    // of a round, and must not allocate once the round is under way.
    std::vector<Step> _steps; ///< in order of their frames; a handful at most
    Picture _picture;
    // The button about to be tapped and since when it has stood still.
    std::string _steadyLabel;
    glm::vec2 _steadyCentre{0.0f};
    std::int64_t _steadySince = 0;
    std::int64_t _nextTapFrame = 0;
    // After a release: until this frame a reload may still show up; then the launcher is free.
    std::int64_t _shotSettlesAt = -1;
    Tracks _enemies;
    Tracks _multipliers;
    Tracks _balls;
    Tracks _nextTracks;
    ShotPlanner _planner;
    std::vector<FieldMover> _plannedEnemies;
    std::vector<FieldMultiplier> _plannedMultipliers;
    std::vector<FieldObstacle> _plannedObstacles;
    float _ballSpeed = 0.0f;
    // The careless players' own draws, so that their taps leave the game's random numbers alone.
    platform::random::Random _careless{0};
    bool _carelessSeeded = false;
    double _nextSlowTap = 0.0;
    // Shop mode: the shop has been visited since the last round ended.
    bool _shopVisited = false;
    int _taps = 0;
    int _releases = 0;
};

} // namespace autoplay
