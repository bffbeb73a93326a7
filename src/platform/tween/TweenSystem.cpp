/*
 * Plays tweens and sequences out of a pool of reusable records, which callers reach through
 * handles made of an index and a generation. Create takes a record and schedules it; each
 * LateFrame then runs Advance, which steps the scheduled records, and Step works out the time
 * within the tween and hands it to ApplyTween or ApplySequence, which write to the targets. A
 * sequence takes its children off the schedule and drives them itself by start offset. Finish
 * marks a record as ended, and Free later returns it to the pool with a new generation, which
 * turns old handles into no-ops.
 */
#include "platform/tween/TweenSystem.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace platform::tween {

namespace {
// Frame times are summed in floats; a tween whose end is this close counts as ended, so that a
// 1 s tween over sixty 1/60 s frames ends on the sixtieth frame, exactly at its target.
constexpr float EndTolerance = 1e-4f;

// Colours share the vec4 From and To fields with positions and scales, so one interpolation serves
// them all; alpha travels in w.
glm::vec4 ToVec(const scene::Color& c) {
    return {c.R, c.G, c.B, c.A};
}
scene::Color ToColor(const glm::vec4& v) {
    return {v.x, v.y, v.z, v.w};
}
} // namespace

// --- Tween handle ---------------------------------------------------------------------------

bool Tween::IsActive() const {
    // A default handle has no system, and a stale one resolves to null, so both simply read as
    // inactive. The other handle methods start from the same lookup.
    const auto* r = _system ? _system->TryGetRecord(*this) : nullptr;
    return r && r->Status == TweenSystem::State::Running;
}

bool Tween::IsSequence() const {
    const auto* r = _system ? _system->TryGetRecord(*this) : nullptr;
    return r && r->Type == TweenSystem::Kind::Sequence;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* r = _system ? _system->TryGetRecord(*this) : nullptr) r->Curve = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* r = _system ? _system->TryGetRecord(*this) : nullptr) r->Delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* r = _system ? _system->TryGetRecord(*this) : nullptr) {
        // Stored as either -1 or at least 1, so later code can test `Loops > 0` for a finite
        // tween: -5 becomes -1, and 0 becomes 1.
        r->Loops = count < 0 ? -1 : std::max(1, count);
        // ApplySequence only plays children forward and ResetChildren only rewinds them, so a
        // sequence has no way to play back and forth.
        r->Loop = r->Type == TweenSystem::Kind::Sequence ? LoopType::Restart : type;
    }
    return *this;
}

Tween& Tween::SetTimeBase(time::TimeBase base) {
    if (auto* r = _system ? _system->TryGetRecord(*this) : nullptr) r->Base = base;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* r = _system ? _system->TryGetRecord(*this) : nullptr) r->Complete = std::move(callback);
    return *this;
}

Tween& Tween::From(const glm::vec3& value) {
    auto* r = _system ? _system->TryGetRecord(*this) : nullptr;
    if (r && (r->Type == TweenSystem::Kind::Move || r->Type == TweenSystem::Kind::LocalMove ||
              r->Type == TweenSystem::Kind::Scale)) {
        r->From = glm::vec4(value, 0.0f);
        // Marks the start value as known, so ApplyTween does not overwrite it with the target's
        // current value when the delay is over.
        r->Captured = true;
        _system->Write(*r, r->From);
    }
    return *this;
}

Tween& Tween::From(const scene::Color& value) {
    auto* r = _system ? _system->TryGetRecord(*this) : nullptr;
    if (r && r->Type == TweenSystem::Kind::Color) {
        r->From = ToVec(value);
        r->Captured = true;
        _system->Write(*r, r->From);
    }
    return *this;
}

Tween& Tween::Append(Tween tween) {
    if (_system) _system->AddChild(_index, tween, false);
    return *this;
}

Tween& Tween::Join(Tween tween) {
    if (_system) _system->AddChild(_index, tween, true);
    return *this;
}

Tween& Tween::AppendInterval(float seconds) {
    if (_system && IsSequence()) {
        // A pause is an ordinary record with no target. Create schedules it like any tween, and
        // AddChild then moves it into the sequence.
        Tween pause = _system->Create(TweenSystem::Kind::Interval, nullptr, {}, std::max(0.0f, seconds));
        _system->AddChild(_index, pause, false);
    }
    return *this;
}

Tween& Tween::AppendCallback(std::function<void()> callback) {
    if (_system && IsSequence()) {
        Tween call = _system->Create(TweenSystem::Kind::Callback, nullptr, {}, 0.0f);
        // The record was created on the line above, so the lookup cannot return null here.
        _system->TryGetRecord(call)->Complete = std::move(callback);
        _system->AddChild(_index, call, false);
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    // A child has no schedule entry of its own, so the kill is applied to the outermost sequence
    // that holds it.
    const std::uint32_t top = _system->GetTopLevel(_index);
    TweenSystem::Record& r = _system->_records[top];
    if (complete) {
        // Jumping to the end runs what is left of a sequence's current round: children already
        // done are skipped, while pending callbacks and completions still run. Rounds not yet
        // started are not played.
        const TweenSystem::Outcome end =
            r.Type == TweenSystem::Kind::Sequence
                ? _system->ApplySequence(top, r.SequenceDuration)
                : _system->ApplyTween(top, r.Duration * static_cast<float>(std::max(1, r.Loops)));
        if (end == TweenSystem::Outcome::Ended) return; // a callback on the way ended it
        // When the target turns out to be gone, the record still ends, but its completion callback
        // is not run.
        _system->Finish(top, end != TweenSystem::Outcome::TargetGone);
    } else {
        _system->Finish(top, false);
    }
}

// --- TweenSystem ------------------------------------------------------------------------------

namespace {
// Room for the steps of a usual sequence in every record, whatever it is used for first, so that
// a record reused as a sequence does not allocate.
constexpr std::size_t ChildCapacity = 4;
} // namespace

TweenSystem::TweenSystem(const time::Clock& clock, const TweenSettings& settings) : _clock(&clock) {
    _records.resize(settings.InitialCapacity);
    for (Record& r : _records)
        r.Children.reserve(ChildCapacity);
    _free.reserve(settings.InitialCapacity);
    // Filled from the highest index down, because Create takes from the back: the first tween gets
    // record 0, the next one record 1.
    for (std::size_t i = settings.InitialCapacity; i-- > 0;)
        _free.push_back(static_cast<std::uint32_t>(i));
    _active.reserve(settings.InitialCapacity);
    _starting.reserve(settings.InitialCapacity);
    _ended.reserve(settings.InitialCapacity);
}

TweenSystem::~TweenSystem() = default;

// Takes a free record or adds one, and resets the fields that a former use may have left behind.
// The generation is left alone, as Free has already raised it. A record created inside Advance
// goes to `_starting`, otherwise to `_active`.
Tween TweenSystem::Create(Kind kind, const scene::Object* target, const glm::vec4& to, float duration) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_records.size());
        _records.emplace_back().Children.reserve(ChildCapacity);
        // The lists that hold record indices grow with the records, here, so that freeing,
        // starting and ending a tween never allocate.
        if (_free.capacity() < _records.size()) {
            // Doubling keeps this rare: with room for 4 indices, the fifth record reserves 10 in
            // each list, and the next growth comes with the eleventh.
            const std::size_t room = 2 * _records.size();
            _free.reserve(room);
            _active.reserve(room);
            _starting.reserve(room);
            _ended.reserve(room);
        }
    }
    Record& r = _records[index];
    r.Status = State::Running;
    r.Type = kind;
    r.Curve = Ease::OutQuad;
    r.Loop = LoopType::Restart;
    r.Base = time::TimeBase::Scaled;
    r.Stepped = r.Captured = r.Done = false;
    r.Loops = 1;
    r.LoopIndex = 0;
    r.Duration = std::max(0.0f, duration);
    r.Delay = r.Elapsed = 0.0f;
    r.Parent = None;
    r.Target.Set(target);
    r.From = glm::vec4(0.0f);
    r.To = to;
    r.SequenceDuration = r.LastStart = 0.0f;
    (_advancing ? _starting : _active).push_back(index);
    return Tween(this, index, r.Generation);
}

Tween TweenSystem::DoMove(scene::Transform& target, const glm::vec3& to, float duration) {
    return Create(Kind::Move, &target, glm::vec4(to, 0.0f), duration);
}

Tween TweenSystem::DoLocalMove(scene::Transform& target, const glm::vec3& to, float duration) {
    return Create(Kind::LocalMove, &target, glm::vec4(to, 0.0f), duration);
}

Tween TweenSystem::DoScale(scene::Transform& target, const glm::vec3& to, float duration) {
    return Create(Kind::Scale, &target, glm::vec4(to, 0.0f), duration);
}

// The owner only tells whether the target still exists; the colour itself goes through `get` and
// `set`, which are called only while the owner resolves.
Tween TweenSystem::DoColor(const scene::RefBase& owner, ColorGetter get, ColorSetter set,
                           const scene::Color& to, float duration) {
    Tween t = Create(Kind::Color, owner.TryGetObject(), ToVec(to), duration);
    Record& r = _records[t._index];
    r.GetColor = std::move(get);
    r.SetColor = std::move(set);
    return t;
}

Tween TweenSystem::CreateSequence() {
    return Create(Kind::Sequence, nullptr, {}, 0.0f);
}

// Resolves a handle, or gives null when it belongs to another system, its index is out of range or
// its record was freed. A handle with generation 7 stops matching once Free raises the record to
// 8, even if the slot is in use again.
TweenSystem::Record* TweenSystem::TryGetRecord(const Tween& handle) {
    if (handle._system != this || handle._index >= _records.size()) return nullptr;
    Record& r = _records[handle._index];
    return r.Generation == handle._generation && r.Status != State::Free ? &r : nullptr;
}

const TweenSystem::Record* TweenSystem::TryGetRecord(const Tween& handle) const {
    return const_cast<TweenSystem*>(this)->TryGetRecord(handle);
}

// Sequences may be nested, so this climbs parent by parent; a record without a parent is its own
// top level.
std::uint32_t TweenSystem::GetTopLevel(std::uint32_t index) const {
    while (_records[index].Parent != None)
        index = _records[index].Parent;
    return index;
}

// The time a child occupies in its sequence, delay included: a delay of 0.5 s and three loops of 1
// s give 3.5 s. An endless tween counts as one round, and the loops of a nested sequence are not
// counted.
float TweenSystem::GetSpan(const Record& r) const {
    switch (r.Type) {
    case Kind::Sequence:
        return r.Delay + r.SequenceDuration;
    case Kind::Callback:
        return r.Delay;
    case Kind::Interval:
        return r.Delay + r.Duration;
    default:
        return r.Delay + r.Duration * static_cast<float>(std::max(1, r.Loops));
    }
}

// Places `child` on the sequence's timeline. Appending a 1 s tween, joining a 2 s one and
// appending a third gives starts of 0, 0 and 2: the join reuses LastStart, and the longer of the
// pair sets where the next step begins.
void TweenSystem::AddChild(std::uint32_t sequence, const Tween& child, bool join) {
    Record* seq = TryGetRecord(Tween(this, sequence, _records[sequence].Generation));
    Record* c = TryGetRecord(child);
    // Only a fresh top-level tween can move into a sequence: one that has already played, or
    // that belongs to another sequence, would be played twice.
    if (!seq || seq->Type != Kind::Sequence || seq->Status != State::Running || !c || c == seq ||
        c->Status != State::Running || c->Parent != None || c->Stepped)
        return;
    for (std::uint32_t p = sequence; p != None; p = _records[p].Parent) {
        if (p == child._index) return; // a sequence cannot hold its own ancestor
    }
    // From here on only ApplySequence may drive the child; left on the schedule, it would be
    // stepped by Advance as well.
    RemoveFromSchedule(child._index);
    c->Parent = sequence;
    c->Stepped = true;
    const float start = join ? seq->LastStart : seq->SequenceDuration;
    seq->Children.push_back({child._index, start});
    seq->LastStart = start;
    // The span is read once, at this point, so a delay, loop count or nested step added to the
    // child later does not move the sequence's end. The maximum keeps a short joined tween from
    // shortening the sequence.
    seq->SequenceDuration = std::max(seq->SequenceDuration, start + GetSpan(*c));
}

// Erasing keeps the order of the remaining entries, so they are still stepped in the order they
// were scheduled.
void TweenSystem::RemoveFromSchedule(std::uint32_t index) {
    for (auto* list : {&_active, &_starting}) {
        if (auto it = std::find(list->begin(), list->end(), index); it != list->end()) list->erase(it);
    }
}

// Fetches the value the tween starts from. False means there is nothing to read from, and
// ApplyTween reports that as TargetGone. Kinds without a value leave `out` as it is.
bool TweenSystem::ReadCurrent(Record& r, glm::vec4& out) {
    scene::Object* target = r.Target.TryGetObject();
    if (!target) return false;
    switch (r.Type) {
    case Kind::Move:
        // The cast rests on the kind: DoMove, DoLocalMove and DoScale accept only a Transform, so
        // a record of these kinds never holds another type of object.
        out = glm::vec4(static_cast<scene::Transform*>(target)->GetPosition(), 0.0f);
        return true;
    case Kind::LocalMove:
        out = glm::vec4(static_cast<scene::Transform*>(target)->GetLocalPosition(), 0.0f);
        return true;
    case Kind::Scale:
        out = glm::vec4(static_cast<scene::Transform*>(target)->GetLocalScale(), 0.0f);
        return true;
    case Kind::Color:
        if (!r.GetColor) return false;
        out = ToVec(r.GetColor());
        return true;
    default:
        return true;
    }
}

// The counterpart of ReadCurrent, which resolves the target again on each write, as it may have
// been destroyed since the last one. A false result ends the tween without its completion.
bool TweenSystem::Write(Record& r, const glm::vec4& value) {
    scene::Object* target = r.Target.TryGetObject();
    if (!target) return false;
    switch (r.Type) {
    case Kind::Move:
        static_cast<scene::Transform*>(target)->SetPosition(glm::vec3(value));
        return true;
    case Kind::LocalMove:
        static_cast<scene::Transform*>(target)->SetLocalPosition(glm::vec3(value));
        return true;
    case Kind::Scale:
        static_cast<scene::Transform*>(target)->SetLocalScale(glm::vec3(value));
        return true;
    case Kind::Color:
        if (!r.SetColor) return false;
        r.SetColor(ToColor(value));
        return true;
    default:
        return true;
    }
}

// Writes the value for `time`, counted in seconds from the end of the delay. With a duration of 2
// s and Yoyo, time 2.5 falls in round 1 with 0.5 s played; progress 0.25 is mirrored to 0.75, so
// the target is on its way back.
TweenSystem::Outcome TweenSystem::ApplyTween(std::uint32_t index, float time) {
    Record& r = _records[index];
    // The start value is read as late as possible, so that it includes whatever moved the target
    // during the delay or in earlier steps of a sequence.
    if (!r.Captured) {
        if (!ReadCurrent(r, r.From)) return Outcome::TargetGone;
        r.Captured = true;
    }
    // A tween without duration keeps this value and goes straight to its target, which also avoids
    // dividing by zero.
    float progress = 1.0f;
    if (r.Duration > 0.0f) {
        int round;
        float local;
        // At the exact end the division would open a new round: three loops of 2 s at time 6 give
        // round 3 with nothing played, which is the start value. The last round is used instead,
        // fully played.
        if (r.Loops > 0 && time >= r.Duration * static_cast<float>(r.Loops)) {
            round = r.Loops - 1;
            local = r.Duration;
        } else {
            round = static_cast<int>(std::floor(time / r.Duration));
            local = time - static_cast<float>(round) * r.Duration;
        }
        progress = local / r.Duration;
        if (r.Loop == LoopType::Yoyo && (round % 2) == 1) progress = 1.0f - progress;
    }
    // The eased value may pass 1 on the way (OutBack), so the end tests below look at `progress`,
    // not at `e`.
    const float e = Evaluate(r.Curve, progress);
    // The ends are written as given: a finished tween sits exactly on its target.
    const glm::vec4 value = progress >= 1.0f   ? r.To
                            : progress <= 0.0f ? r.From
                                               : r.From + (r.To - r.From) * e;
    return Write(r, value) ? Outcome::Running : Outcome::TargetGone;
}

// Advances one child, with `local` counted from the end of its own delay. Setting Done is what
// keeps ApplySequence from playing it again in the same round.
TweenSystem::Outcome TweenSystem::ApplyChild(std::uint32_t index, float local) {
    Record& c = _records[index];
    switch (c.Type) {
    case Kind::Interval:
        if (local >= c.Duration - EndTolerance) c.Done = true;
        return Outcome::Running;
    case Kind::Callback:
        // Set before the callback runs, so that a callback which completes its own sequence does
        // not come round to itself again.
        c.Done = true;
        RunCallback(c.Complete);
        return Outcome::Running;
    case Kind::Sequence: {
        const Outcome o = ApplySequence(index, std::min(local, c.SequenceDuration));
        // If the whole sequence has ended or a target is gone, the nested sequence has not
        // completed, so its completion must not run.
        if (o != Outcome::Running) return o;
        if (local >= c.SequenceDuration) {
            c.Done = true;
            RunCallback(c.Complete);
        }
        return Outcome::Running;
    }
    default: {
        // A child that loops for ever plays one round inside a sequence.
        const float span = c.Duration * static_cast<float>(std::max(1, c.Loops));
        // Snaps a near miss to the end: for a span of 1 s, a local time of 0.99995 counts as 1.
        if (local >= span - EndTolerance) local = span;
        const Outcome o = ApplyTween(index, local);
        if (o != Outcome::Running) return o;
        if (local >= span) {
            c.Done = true;
            RunCallback(c.Complete);
        }
        return Outcome::Running;
    }
    }
}

// Brings the children up to `time` in the order they were added. A child that starts at 2 with a
// delay of 0.5 gets a local time of 0.5 at time 3; one whose local time is negative has not begun
// yet.
TweenSystem::Outcome TweenSystem::ApplySequence(std::uint32_t index, float time) {
    const std::uint32_t top = GetTopLevel(index);
    const std::uint32_t generation = _records[top].Generation;
    for (std::size_t k = 0; k < _records[index].Children.size(); ++k) {
        // Copied, and the size is read again each time round, because a callback may append to
        // this sequence and move the list's storage.
        const Child child = _records[index].Children[k];
        Record& c = _records[child.Record];
        if (c.Done) continue;
        const float local = time - child.Start - c.Delay;
        if (local < 0.0f) continue;
        const Outcome o = ApplyChild(child.Record, local);
        // A callback may have killed the sequence, and its record may even be in use for something
        // else by now. Ended tells the callers to leave the record alone.
        if (_records[top].Generation != generation || _records[top].Status != State::Running)
            return Outcome::Ended;
        // A child whose target is gone ends the whole sequence, not just that child.
        if (o != Outcome::Running) return o;
    }
    return Outcome::Running;
}

// Makes the children playable for another round, at any depth. Captured stays set, so each round
// starts from the values read in the first one rather than from where the last round left the
// target.
void TweenSystem::ResetChildren(std::uint32_t sequence) {
    for (const Child& child : _records[sequence].Children) {
        _records[child.Record].Done = false;
        if (_records[child.Record].Type == Kind::Sequence) ResetChildren(child.Record);
    }
}

void TweenSystem::Step(std::uint32_t index, float delta) {
    Record& r = _records[index];
    // Set even while the delay is still running, so a tween that has been through one update can
    // no longer be added to a sequence.
    r.Stepped = true;
    r.Elapsed += delta;
    float time = r.Elapsed - r.Delay;
    // Nothing is read or written during the delay, so the target remains free to move.
    if (time < 0.0f) return;
    if (r.Loops > 0) {
        const float total =
            static_cast<float>(r.Loops) * (r.Type == Kind::Sequence ? r.SequenceDuration : r.Duration);
        if (time >= total - EndTolerance) time = total;
    }

    Outcome o;
    bool finished;
    if (r.Type == Kind::Sequence) {
        const float length = r.SequenceDuration;
        const std::uint32_t generation = r.Generation;
        int round = 0;
        if (length > 0.0f) round = static_cast<int>(std::floor(time / length));
        // At the exact end the division gives one round too many, so the last round is kept and
        // played to its full length.
        if (r.Loops > 0) round = std::min(round, r.Loops - 1);
        o = Outcome::Running;
        // Rounds passed since the last update are played to their end first, so that every
        // callback and completion of a round runs once, in order.
        while (o == Outcome::Running && r.LoopIndex < round) {
            o = ApplySequence(index, length);
            if (o != Outcome::Running || r.Generation != generation) break;
            ResetChildren(index);
            ++r.LoopIndex;
        }
        if (o == Outcome::Running) o = ApplySequence(index, time - static_cast<float>(round) * length);
        finished = r.Loops > 0 && time >= length * static_cast<float>(r.Loops);
        // A sequence of zero length that loops for ever would spin: it ends after one round.
        if (length <= 0.0f && r.Loops < 0) finished = true;
    } else if (r.Type == Kind::Interval || r.Type == Kind::Callback) {
        o = Outcome::Running;
        finished = time >= r.Duration;
    } else {
        o = ApplyTween(index, time);
        finished = r.Loops > 0 && time >= r.Duration * static_cast<float>(r.Loops);
    }
    // Whatever ended the record has already been through Finish, so nothing is left to do here.
    if (o == Outcome::Ended) return;
    if (o == Outcome::TargetGone) {
        Finish(index, false);
    } else if (finished) {
        Finish(index, true);
    }
}

void TweenSystem::Finish(std::uint32_t index, bool complete) {
    Record& r = _records[index];
    // Makes a second call harmless, so the completion callback runs at most once.
    if (r.Status != State::Running) return;
    // Changed before the callback runs, so that the handle already reads as inactive inside it and
    // a Kill from there does nothing.
    r.Status = State::Ended;
    if (complete) RunCallback(r.Complete);
    // Erasing from `_active` during Advance would shift entries under its index loop, so the
    // record is only noted here and freed once the loop is over.
    if (_advancing) {
        _ended.push_back(index);
    } else {
        RemoveFromSchedule(index);
        Free(index);
    }
}

void TweenSystem::RunCallback(std::function<void()>& callback) {
    // Records sit in a deque and are freed only after the update, so the stored callback stays
    // valid while it runs even when it starts or kills tweens.
    if (callback) callback();
}

// Frees a sequence together with its children, at any depth. Clearing the functions releases what
// they captured now, instead of when the record is next used.
void TweenSystem::Free(std::uint32_t index) {
    Record& r = _records[index];
    for (const Child& child : r.Children)
        Free(child.Record);
    r.Children.clear(); // keeps its capacity for the next sequence
    r.Status = State::Free;
    ++r.Generation;
    r.Target.Reset();
    r.GetColor = nullptr;
    r.SetColor = nullptr;
    r.Complete = nullptr;
    r.Parent = None;
    _free.push_back(index);
}

// A sequence has no target of its own and matches when a child at any depth does, so killing an
// object's tweens also ends sequences that merely include it.
bool TweenSystem::Targets(std::uint32_t index, const scene::Object& target) const {
    const Record& r = _records[index];
    if (r.Target.TryGetObject() == &target) return true;
    for (const Child& child : r.Children) {
        if (Targets(child.Record, target)) return true;
    }
    return false;
}

int TweenSystem::KillTweensOf(const scene::Object& target, bool complete) {
    // Matches are gathered first, because completing one may start or kill others. The list is
    // a stack segment: a completion that kills tweens in turn works above this call's part.
    const std::size_t begin = _scratch.size();
    for (const auto* list : {&_active, &_starting}) {
        for (std::uint32_t index : *list) {
            const Record& r = _records[index];
            if (r.Status == State::Running && Targets(index, target))
                _scratch.push_back(Tween(this, index, r.Generation));
        }
    }
    const std::size_t end = _scratch.size();
    int count = 0;
    for (std::size_t k = begin; k < end; ++k) {
        // Copied, because a nested call may grow `_scratch` while this one is being killed.
        Tween t = _scratch[k];
        // An earlier completion in this loop may have ended it already; such a tween is not
        // counted.
        if (!t.IsActive()) continue;
        t.Kill(complete);
        ++count;
    }
    _scratch.resize(begin);
    return count;
}

// Ends the scheduled tweens without running their completions. The handles are gathered first
// because, outside Advance, Finish erases from the very lists being walked.
void TweenSystem::KillAll() {
    const std::size_t begin = _scratch.size();
    for (const auto* list : {&_active, &_starting}) {
        for (std::uint32_t index : *list)
            _scratch.push_back(Tween(this, index, _records[index].Generation));
    }
    const std::size_t end = _scratch.size();
    for (std::size_t k = begin; k < end; ++k) {
        const Tween t = _scratch[k];
        if (t.IsActive()) Finish(t._index, false);
    }
    _scratch.resize(begin);
}

// The lists may still hold ended records during an update, so the status decides. A sequence
// counts as one, since its children are not on the lists.
std::size_t TweenSystem::GetActiveCount() const {
    std::size_t n = 0;
    for (const auto* list : {&_active, &_starting}) {
        for (std::uint32_t index : *list)
            n += _records[index].Status == State::Running ? 1 : 0;
    }
    return n;
}

void TweenSystem::Advance(float scaledDelta, float unscaledDelta) {
    _advancing = true;
    // Tweens started during this update (by callbacks) wait in _starting for the next one.
    for (std::size_t k = 0; k < _active.size(); ++k) {
        const std::uint32_t index = _active[k];
        const Record& r = _records[index];
        if (r.Status != State::Running) continue;
        Step(index, r.Base == time::TimeBase::Scaled ? scaledDelta : unscaledDelta);
    }
    _advancing = false;
    std::erase_if(_active, [this](std::uint32_t i) { return _records[i].Status != State::Running; });
    for (std::uint32_t index : _starting) {
        // A tween killed before its first update is left out here; its record is already in
        // `_ended`.
        if (_records[index].Status == State::Running) _active.push_back(index);
    }
    _starting.clear();
    // Freed last, so that no record index is handed out again while the update still has it on a
    // list.
    for (std::uint32_t index : _ended)
        Free(index);
    _ended.clear();
}

// `deltaTime` serves as the scaled delta, while the unscaled one comes from the clock, so tweens
// on real time keep moving when the scaled delta is 0.
void TweenSystem::LateFrame(float deltaTime) {
    Advance(deltaTime, _clock->GetUnscaledDeltaTime());
}

} // namespace platform::tween
