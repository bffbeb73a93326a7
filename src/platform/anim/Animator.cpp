/*
 * Plays a controller's states on this object and those below it by sampling tracks and combining
 * the values with the rest pose recorded at binding. Binding happens on first use of a controller,
 * from an update, a play call or a trigger. Each update then takes at most one triggered
 * transition, moves the time on, hands over to the next state at a clip's end and writes the pose.
 * Trigger flags and track bindings are sized by the bound controller, so code that indexes them
 * first makes sure that it is the current one.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/IColorTarget.h"

#include <cmath>

namespace platform::anim {

using log::Log;

namespace {
constexpr float EndTolerance = 1e-4f;
}

void Animator::Fields(scene::FieldVisitor& v) {
    v.Field("_controller", _controller);
    v.Field("_updateMode", _updateMode);
}

// The strings are the names that files bind to, and they differ from the C++ method names;
// changing a string breaks those files, while renaming a method does not.
void Animator::Methods(scene::MethodList& m) {
    // For events bound in files (a button that plays a state or fires a trigger).
    m.Add("Play", &Animator::PlayFromStart);
    m.Add("SetTrigger", &Animator::FireTrigger);
}

void Animator::OnEnable() {
    // The bindings are made at the first update, with the pose the objects have then; their room is
    // taken now, so that an object enabled long before it first animates (a pooled enemy, made with
    // the level and sent out mid-round) does not allocate in the frame that sends it out.
    if (const AnimatorController* controller = TryGetController(); controller && _bound != controller) {
        std::size_t tracks = 0;
        for (const AnimState& state : controller->States)
            tracks += state.Tracks.size();
        // Tracks with the same target and property share a binding, so the track total is an upper
        // bound.
        _bindings.reserve(tracks);
        _trackBinding.reserve(static_cast<std::size_t>(controller->GetTrackCount()));
        _triggers.reserve(controller->GetTriggers().size());
    }
    // An animator disabled and enabled again before the system's next pass is still listed and
    // needs no second entry.
    if (_registered) return;
    if (auto* system = GetEngine().TryGetSubsystem<AnimationSystem>()) {
        system->Add(*this);
    } else {
        Log::Warning("{}: the engine has no animation system; the animator will not run", Describe());
    }
}

void Animator::SetController(const scene::AssetRef<AnimatorController>& controller) {
    _controller = controller;
    // Only the playback position is cleared here. The old bindings stay until the next update,
    // play or trigger sees a different controller and rebinds, which also puts the old objects
    // back to rest.
    _state = -1;
    _entered = false;
}

std::string Animator::Describe() const {
    std::string text = "Animator on \"" + GetGameObject().GetName() + "\"";
    if (!_controller.GetPath().empty()) text += " (" + _controller.GetPath() + ")";
    return text;
}

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const AnimatorController* controller = TryGetController();
    if (!controller) {
        Log::Warning("{}: no controller to play \"{}\" with", Describe(), state);
        return false;
    }
    if (layer != 0) {
        Log::Warning("{}: no layer {} (only layer 0 exists)", Describe(), layer);
        return false;
    }
    const int index = controller->FindState(state);
    if (index < 0) {
        Log::Warning("{}: no state named \"{}\"", Describe(), state);
        return false;
    }
    // Binding resets the current state, so it has to come before entering the new one. The name
    // was looked up earlier, so an unknown state leaves the running one undisturbed.
    if (_bound != controller) Bind(*controller);
    Enter(index, normalizedTime);
    return true;
}

void Animator::SetTrigger(std::string_view name) {
    const AnimatorController* controller = TryGetController();
    const int index = controller ? controller->FindTrigger(name) : -1;
    if (index < 0) {
        Log::Warning("{}: no transition uses the trigger \"{}\"", Describe(), name);
        return;
    }
    // The flags are sized while binding, so a trigger fired before the first update needs the
    // binding now. The flag stays set until a matching transition uses it, a reset clears it or
    // another controller is bound.
    if (_bound != controller) Bind(*controller);
    _triggers[static_cast<std::size_t>(index)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    const AnimatorController* controller = TryGetController();
    // A controller not yet bound has no flags of its own, so there is nothing to clear.
    const int index = controller && _bound == controller ? controller->FindTrigger(name) : -1;
    if (index >= 0) _triggers[static_cast<std::size_t>(index)] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const AnimatorController* controller = TryGetController();
    const int index = controller && _bound == controller ? controller->FindTrigger(name) : -1;
    return index >= 0 && _triggers[static_cast<std::size_t>(index)] != 0;
}

bool Animator::IsPlaying() const {
    const AnimatorController* controller = TryGetController();
    if (!controller || _bound != controller || _state < 0) return false;
    const AnimState& s = controller->States[static_cast<std::size_t>(_state)];
    // A looping state plays without end. Others stop counting once the time reaches the duration,
    // which the update sets exactly when a clip ends with no next state.
    return s.Loop || _time < s.Duration;
}

bool Animator::IsInState(std::string_view state) const {
    // The index test keeps an empty name from matching the empty string returned while no state is
    // entered.
    return _state >= 0 && GetCurrentStateName() == state;
}

const std::string& Animator::GetCurrentStateName() const {
    static const std::string none;
    const AnimatorController* controller = TryGetController();
    if (!controller || _bound != controller || _state < 0) return none;
    return controller->States[static_cast<std::size_t>(_state)].Name;
}

float Animator::GetNormalizedTime() const {
    const AnimatorController* controller = TryGetController();
    if (!controller || _bound != controller || _state < 0) return 0.0f;
    // Loop time is not wrapped, so this passes 1: 5 s into a looping 2 s state gives 2.5, two full
    // rounds and a half.
    return _time / controller->States[static_cast<std::size_t>(_state)].Duration;
}

// Records the rest pose of everything the controller's tracks touch and maps each track to its
// binding. It ends with no state entered and all triggers clear.
void Animator::Bind(const AnimatorController& controller) {
    // Objects animated by an earlier controller go back to their rest pose first.
    for (Binding& b : _bindings)
        b.Touched = false;
    // With nothing touched this writes the rest pose. It must run before the new rest values are
    // read, or a half-animated pose would be taken as rest.
    WritePose();
    _bindings.clear();
    // A track keeps -1 when its target or colour is not found, and posing then skips it while the
    // other tracks still play.
    _trackBinding.assign(static_cast<std::size_t>(controller.GetTrackCount()), -1);
    _triggers.assign(controller.GetTriggers().size(), 0);
    _bound = &controller;
    _state = -1;
    _time = 0.0f;
    _entered = false;
    for (const AnimState& state : controller.States) {
        for (const AnimTrack& track : state.Tracks) {
            int found = -1;
            for (std::size_t b = 0; b < _bindings.size(); ++b) {
                // Path and property together identify a binding, so two states that move the same
                // object share one rest value.
                if (_bindings[b].Path == track.Target && _bindings[b].Property == track.Kind)
                    found = static_cast<int>(b);
            }
            if (found < 0) {
                scene::Transform* target =
                    track.Target.empty() ? &GetTransform() : GetTransform().TryFind(track.Target);
                if (!target) {
                    Log::Warning("{}: no object \"{}\" below it for state \"{}\"", Describe(), track.Target,
                                 state.Name);
                    continue;
                }
                Binding b;
                b.Path = track.Target;
                b.Property = track.Kind;
                b.Target = target;
                b.RestVector =
                    track.Kind == AnimProperty::Scale ? target->GetLocalScale() : target->GetLocalPosition();
                b.RestRotation = target->GetLocalRotation();
                if (track.Kind == AnimProperty::Color) {
                    scene::GameObject& o = target->GetGameObject();
                    // The first component that can take a colour is used. The colour pointer is a
                    // plain one, so its component is also held by a reference that can tell when
                    // it is gone.
                    for (std::size_t c = 0; c < o.GetComponentCount() && !b.Color; ++c) {
                        scene::Component& component = o.GetComponentAt(c);
                        if (auto* color = dynamic_cast<tween::IColorTarget*>(&component)) {
                            b.Color = color;
                            b.ColorOwner.Set(&component);
                        }
                    }
                    if (!b.Color) {
                        Log::Warning("{}: \"{}\" has no colour for state \"{}\"", Describe(),
                                     track.Target.empty() ? o.GetName() : track.Target, state.Name);
                        continue;
                    }
                    const scene::Color rest = b.Color->GetColor();
                    b.RestColor = {rest.R, rest.G, rest.B, rest.A};
                }
                found = static_cast<int>(_bindings.size());
                _bindings.push_back(std::move(b));
            }
            _trackBinding[static_cast<std::size_t>(track.Index)] = found;
        }
    }
}

// Needs a bound controller and a valid index. The start is a fraction of the duration, so 0.25 of
// a 2 s state starts at 0.5 s; negative or non-finite values start at 0.
void Animator::Enter(int state, float normalizedTime) {
    const AnimatorController& controller = *_bound;
    _state = state;
    const float n = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
    _time = n * controller.States[static_cast<std::size_t>(state)].Duration;
    _entered = true;
}

void Animator::Advance(float delta) {
    const AnimatorController* controller = TryGetController();
    if (!controller) return;
    if (_bound != controller) Bind(*controller);
    if (_state < 0) {
        if (controller->GetDefaultStateIndex() < 0) return;
        Enter(controller->GetDefaultStateIndex(), 0.0f);
    }
    // One transition per update, the first in file order whose trigger is set.
    for (const auto& t : controller->GetResolvedTransitions()) {
        // A negative source state matches from anywhere. A trigger whose transition starts from
        // another state stays set and can fire once that state is reached.
        if (!_triggers[static_cast<std::size_t>(t.Trigger)] || (t.From >= 0 && t.From != _state)) continue;
        _triggers[static_cast<std::size_t>(t.Trigger)] = 0;
        Enter(t.To, 0.0f);
        break;
    }
    if (_entered) {
        _entered = false; // a state entered since the last update shows its starting pose first
    } else {
        // A negative delta counts as zero, so time never runs backwards here.
        _time += std::max(0.0f, delta);
        const AnimState& s = controller->States[static_cast<std::size_t>(_state)];
        // Frame times are summed in floats: a clip this close to its end has ended, so that a
        // 0.5 s clip over thirty 1/60 s frames ends on the thirtieth.
        if (!s.Loop && _time >= s.Duration - EndTolerance) {
            const int next = controller->GetNextState(_state);
            if (next >= 0) {
                // The overshoot carries into the next state so chained clips keep their rhythm.
                const float over = _time - s.Duration;
                Enter(next, 0.0f);
                // The carried time is already the pose to show, so the hold that entering asks for
                // is cancelled and the next update adds its full delta.
                _entered = false;
                // One hand-over happens per update: an overshoot of 0.3 s into a 0.2 s state is
                // cut to 0.2, and that state's own end is dealt with in the next update.
                _time = std::min(over, controller->States[static_cast<std::size_t>(next)].Duration);
            } else {
                _time = s.Duration;
            }
        }
    }
    ApplyPose(*controller);
}

void Animator::ApplyPose(const AnimatorController& controller) {
    const AnimState& s = controller.States[static_cast<std::size_t>(_state)];
    float at = _time / s.Duration;
    if (s.Loop) {
        // Keeps only the fraction of the current round: 2.25 becomes 0.25, and exactly 1 becomes
        // 0, the start again.
        at -= std::floor(at);
    } else {
        at = std::min(at, 1.0f);
    }
    // Marks left from the previous pose would keep properties this state does not animate from
    // returning to rest.
    for (Binding& b : _bindings)
        b.Touched = false;
    for (const AnimTrack& track : s.Tracks) {
        const int index = _trackBinding[static_cast<std::size_t>(track.Index)];
        if (index < 0) continue;
        Binding& b = _bindings[static_cast<std::size_t>(index)];
        b.Value = AnimatorController::Sample(track, at);
        b.Touched = true;
    }
    WritePose();
}

void Animator::WritePose() {
    // Every bound property is written, so one a state does not animate returns to its rest pose.
    // A value the transform holds already is not written again: a write marks the transform and
    // everything below it for a new world matrix, and hundreds of walkers hold most of their
    // bones at rest.
    for (Binding& b : _bindings) {
        scene::Transform* t = b.Target.TryGet();
        if (!t) continue;
        switch (b.Property) {
        case AnimProperty::Position: {
            // Position tracks are offsets: rest (1, 2, 0) with a value of (0, 3, 0) gives (1, 5,
            // 0).
            const glm::vec3 position = b.RestVector + (b.Touched ? glm::vec3(b.Value) : glm::vec3(0.0f));
            if (t->GetLocalPosition() != position) t->SetLocalPosition(position);
            break;
        }
        case AnimProperty::Rotation: {
            const glm::quat rotation =
                b.Touched ? b.RestRotation * glm::quat(glm::radians(glm::vec3(b.Value))) : b.RestRotation;
            // The product can be slightly off unit length through rounding, so it is normalized
            // before the exact comparison with the held rotation.
            if (t->GetLocalRotation() != glm::normalize(rotation)) t->SetLocalRotation(rotation);
            break;
        }
        case AnimProperty::Scale: {
            // Scale tracks are factors: a rest scale of 2 with a value of 1.5 gives 3, and an
            // untouched one is multiplied by 1.
            const glm::vec3 scale = b.RestVector * (b.Touched ? glm::vec3(b.Value) : glm::vec3(1.0f));
            if (t->GetLocalScale() != scale) t->SetLocalScale(scale);
            break;
        }
        case AnimProperty::Color:
            if (b.ColorOwner.IsAlive()) {
                // Unlike the other properties, an animated colour replaces the rest colour instead
                // of combining with it.
                const glm::vec4 c = b.Touched ? b.Value : b.RestColor;
                b.Color->SetColor({c.x, c.y, c.z, c.w});
            }
            break;
        }
    }
}

} // namespace platform::anim
