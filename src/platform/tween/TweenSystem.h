#pragma once
// Tweens and sequences over scene objects, advanced once per frame after routines and delayed
// calls. Targets are weak references: a tween whose target object has been destroyed ends
// quietly, without touching anything and without its completion, so game code may start
// fire-and-forget tweens on objects that a pool or a level change can take away at any time.
// Records are pooled and reused, so a game that keeps starting tweens does not allocate per frame
// once the pool has grown to its working size. A tween started before the update of a frame (in
// Update, a routine, a delayed call) gets that frame's time; one started by a completion during
// the update waits for the next frame.

#include "platform/app/ISubsystem.h"
#include "platform/scene/Color.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/time/Clock.h"
#include "platform/tween/IColorTarget.h"
#include "platform/tween/Tween.h"

#include <glm/vec4.hpp>

#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace platform::tween {

struct TweenSettings {
    std::size_t InitialCapacity = 256; ///< tween records made up front (a crowd dying at once uses ~4 each)
};

class TweenSystem final : public app::ISubsystem {
public:
    using ColorGetter = std::function<scene::Color()>;
    using ColorSetter = std::function<void(const scene::Color&)>;

    explicit TweenSystem(const time::Clock& clock, const TweenSettings& settings = {});
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// Moves `target` in world space to `to` over `duration` seconds.
    Tween DoMove(scene::Transform& target, const glm::vec3& to, float duration);
    /// Moves `target` relative to its parent to `to` over `duration` seconds.
    Tween DoLocalMove(scene::Transform& target, const glm::vec3& to, float duration);
    /// Scales `target` (its local scale) to `to` over `duration` seconds.
    Tween DoScale(scene::Transform& target, const glm::vec3& to, float duration);
    /// Changes a colour read and written through `get` and `set` to `to` over `duration` seconds,
    /// for as long as `owner` (the object the functions reach into) exists.
    Tween DoColor(const scene::RefBase& owner, ColorGetter get, ColorSetter set, const scene::Color& to,
                  float duration);
    /// Changes the colour of `target`, an Object that is an IColorTarget.
    template <class T>
    requires std::derived_from<T, scene::Object> && std::derived_from<T, IColorTarget>
        Tween DoColor(T& target, const scene::Color& to, float duration) {
        IColorTarget* color = &target;
        return DoColor(
            scene::RefBase(&target), [color] { return color->GetColor(); },
            [color](const scene::Color& c) { color->SetColor(c); }, to, duration);
    }
    /// An empty sequence; fill it with Append, Join, AppendInterval and AppendCallback.
    Tween CreateSequence();

    /// Ends every tween of `target` (a transform, or the owner given to DoColor), and every
    /// sequence that holds one, without completing them unless `complete`. Returns how many ended.
    int KillTweensOf(const scene::Object& target, bool complete = false);
    /// Ends every tween; used when the game is torn down.
    void KillAll();
    /// Tweens and sequences scheduled at the top level.
    std::size_t GetActiveCount() const;
    /// Tween records made so far (pool size).
    std::size_t GetCapacity() const { return _records.size(); }

    /// Advances scaled tweens by `scaledDelta` and real-time tweens by `unscaledDelta` seconds.
    void Advance(float scaledDelta, float unscaledDelta);
    /// Advances with this frame's scaled delta and the clock's unscaled delta.
    void LateFrame(float deltaTime) override;

private:
    friend class Tween;
    enum class Kind : std::uint8_t { Move, LocalMove, Scale, Color, Sequence, Interval, Callback };
    enum class State : std::uint8_t { Free, Running, Ended };
    enum class Outcome { Running, Finished, TargetGone, Ended };
    static constexpr std::uint32_t None = 0xffffffffu;

    struct Child {
        std::uint32_t Record = None;
        float Start = 0.0f; ///< sequence time at which the child's delay begins
    };
    struct Record {
        std::uint32_t Generation = 1;
        State Status = State::Free;
        Kind Type = Kind::Interval;
        tween::Ease Curve = tween::Ease::OutQuad;
        LoopType Loop = LoopType::Restart;
        time::TimeBase Base = time::TimeBase::Scaled;
        bool Stepped = false;  ///< has had an update (or was appended): too late to append it
        bool Captured = false; ///< start value taken
        bool Done = false;     ///< inside a sequence: reached its end in this round
        int Loops = 1;         ///< -1 for ever
        int LoopIndex = 0;     ///< sequences: the round being played
        float Duration = 0.0f;
        float Delay = 0.0f;
        float Elapsed = 0.0f; ///< top level: seconds since it was started, delay included
        std::uint32_t Parent = None;
        scene::RefBase Target;
        glm::vec4 From{0.0f};
        glm::vec4 To{0.0f};
        ColorGetter GetColor;
        ColorSetter SetColor;
        std::function<void()> Complete;
        std::vector<Child> Children;
        float SequenceDuration = 0.0f; ///< sequences: end of the last child
        float LastStart = 0.0f;        ///< sequences: start of the last appended child (for Join)
    };

    Tween Create(Kind kind, const scene::Object* target, const glm::vec4& to, float duration);
    Record* TryGetRecord(const Tween& handle);
    const Record* TryGetRecord(const Tween& handle) const;
    std::uint32_t GetTopLevel(std::uint32_t index) const;
    /// One round's length of a child: its delay plus all its loops (infinite children count once).
    float GetSpan(const Record& r) const;
    void AddChild(std::uint32_t sequence, const Tween& child, bool join);

    bool ReadCurrent(Record& r, glm::vec4& out);
    bool Write(Record& r, const glm::vec4& value);
    /// Applies a simple tween at `time` seconds into its own timeline (delay excluded).
    Outcome ApplyTween(std::uint32_t index, float time);
    /// Applies a sequence round at `time`; children that reach their end complete in order.
    Outcome ApplySequence(std::uint32_t index, float time);
    Outcome ApplyChild(std::uint32_t index, float localTime);
    void Step(std::uint32_t index, float delta);
    /// Finishes a top-level record: runs its completion when `complete` and frees it with its children.
    void Finish(std::uint32_t index, bool complete);
    void Free(std::uint32_t index);
    void RunCallback(std::function<void()>& callback);
    bool Targets(std::uint32_t index, const scene::Object& target) const;

    void ResetChildren(std::uint32_t sequence);
    void RemoveFromSchedule(std::uint32_t index);

    const time::Clock* _clock;
    // A deque, so that a callback stored in a record stays put while tweens made by that callback
    // grow the pool; records are freed only outside an update.
    std::deque<Record> _records;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _active;   ///< top-level records in start order
    std::vector<std::uint32_t> _starting; ///< made during an update; join _active afterwards
    std::vector<std::uint32_t> _ended;    ///< ended during an update; freed afterwards
    std::vector<Tween> _scratch;          ///< kill lists, kept for their capacity
    bool _advancing = false;
};

} // namespace platform::tween
