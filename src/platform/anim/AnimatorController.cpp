/*
 * Reads a controller's states, tracks, keys and transitions, checks them and turns their names
 * into enums and indices. The Fields methods hand the written members to the visitor; OnLoaded
 * then works out the rest from them and stops at the first problem. Sample reads the Kind and
 * Curve that OnLoaded parsed, so a track has to pass through OnLoaded before it is sampled.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/LoadError.h"

#include <glm/vec4.hpp>

#include <algorithm>

namespace platform::anim {

// Curve is not visited: OnLoaded derives it from Ease.
void AnimKey::Fields(scene::FieldVisitor& v) {
    v.Field("At", At);
    v.Field("Value", Value);
    v.Field("Color", Color);
    v.Field("Ease", Ease);
}

// Kind and Index stay out of the fields because OnLoaded computes both.
void AnimTrack::Fields(scene::FieldVisitor& v) {
    v.Field("Target", Target);
    v.Field("Property", Property);
    v.Field("Keys", Keys);
}

void AnimState::Fields(scene::FieldVisitor& v) {
    v.Field("Name", Name);
    v.Field("Duration", Duration);
    v.Field("Loop", Loop);
    v.Field("Next", Next);
    v.Field("Tracks", Tracks);
}

void AnimTransition::Fields(scene::FieldVisitor& v) {
    v.Field("From", From);
    v.Field("Trigger", Trigger);
    v.Field("To", To);
}

void AnimatorController::Fields(scene::FieldVisitor& v) {
    v.Field("DefaultState", DefaultState);
    v.Field("States", States);
    v.Field("Transitions", Transitions);
}

namespace {
// The match is exact and case-sensitive; `out` keeps its old value when the name is unknown.
bool TryParseProperty(std::string_view name, AnimProperty& out) {
    if (name == "position")
        out = AnimProperty::Position;
    else if (name == "rotation")
        out = AnimProperty::Rotation;
    else if (name == "scale")
        out = AnimProperty::Scale;
    else if (name == "color")
        out = AnimProperty::Color;
    else
        return false;
    return true;
}
} // namespace

void AnimatorController::OnLoaded() {
    // The asset database names the file when the file name is left empty.
    const std::string file;
    // The code after each call relies on this throwing: past a failed lookup, -1 would be stored
    // as if it were a valid index.
    auto fail = [&](const std::string& pointer, const std::string& message) {
        scene::ThrowLoadError(file, pointer, message);
    };
    _trackCount = 0;
    for (std::size_t s = 0; s < States.size(); ++s) {
        AnimState& state = States[s];
        const std::string sp = "/States/" + std::to_string(s);
        if (state.Name.empty()) fail(sp + "/Name", "a state needs a name");
        // Names must be unique because FindState returns the first match, which would leave a
        // later namesake out of reach.
        for (std::size_t o = 0; o < s; ++o) {
            if (States[o].Name == state.Name)
                fail(sp + "/Name", "a second state named \"" + state.Name + "\"");
        }
        // Written as a negated comparison so that NaN is refused too; the check of At below does
        // the same.
        if (!(state.Duration > 0.0f)) fail(sp + "/Duration", "expected a duration above 0 seconds");
        for (std::size_t t = 0; t < state.Tracks.size(); ++t) {
            AnimTrack& track = state.Tracks[t];
            const std::string tp = sp + "/Tracks/" + std::to_string(t);
            if (!TryParseProperty(track.Property, track.Kind))
                fail(tp + "/Property", "expected \"position\", \"rotation\", \"scale\" or \"color\", got \"" +
                                           track.Property + "\"");
            if (track.Keys.empty()) fail(tp + "/Keys", "a track needs at least one key");
            for (std::size_t k = 0; k < track.Keys.size(); ++k) {
                AnimKey& key = track.Keys[k];
                const std::string kp = tp + "/Keys/" + std::to_string(k);
                if (!(key.At >= 0.0f && key.At <= 1.0f))
                    fail(kp + "/At", "expected a normalised time from 0 to 1");
                // Equal times are allowed and make a jump: with keys at 0, 0.5, 0.5 and 1, Sample
                // gives the second key at 0.5 and blends from the third just after it.
                if (k > 0 && key.At < track.Keys[k - 1].At)
                    fail(kp + "/At", "keys must come in order of time");
                if (!tween::TryParseEase(key.Ease, key.Curve))
                    fail(kp + "/Ease", "unknown ease \"" + key.Ease +
                                           "\" (Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, "
                                           "InOutCubic, OutBack)");
            }
            // Numbering runs on across states: with two tracks in the first state and three in the
            // second, they get 0, 1 and 2, 3, 4.
            track.Index = _trackCount++;
        }
    }
    // States without a Next keep -1. A state may name one further down the list, or itself.
    _next.assign(States.size(), -1);
    for (std::size_t s = 0; s < States.size(); ++s) {
        if (States[s].Next.empty()) continue;
        _next[s] = FindState(States[s].Next);
        if (_next[s] < 0)
            fail("/States/" + std::to_string(s) + "/Next", "no state named \"" + States[s].Next + "\"");
    }
    _defaultState = -1;
    if (!DefaultState.empty()) {
        _defaultState = FindState(DefaultState);
        if (_defaultState < 0) fail("/DefaultState", "no state named \"" + DefaultState + "\"");
    }
    _triggers.clear();
    _resolved.clear();
    for (std::size_t i = 0; i < Transitions.size(); ++i) {
        const AnimTransition& tr = Transitions[i];
        const std::string p = "/Transitions/" + std::to_string(i);
        ResolvedTransition r;
        if (!tr.From.empty()) {
            r.From = FindState(tr.From);
            if (r.From < 0) fail(p + "/From", "no state named \"" + tr.From + "\"");
        }
        r.To = FindState(tr.To);
        if (r.To < 0) fail(p + "/To", "no state named \"" + tr.To + "\"");
        if (tr.Trigger.empty()) fail(p + "/Trigger", "a transition needs a trigger name");
        // Looks only among triggers gathered so far, so indices follow first use: Win, Lose, Win
        // gives 0, 1, 0.
        r.Trigger = FindTrigger(tr.Trigger);
        if (r.Trigger < 0) {
            r.Trigger = static_cast<int>(_triggers.size());
            _triggers.push_back(tr.Trigger);
        }
        // Keeps the order of Transitions, so both lists share their indices.
        _resolved.push_back(r);
    }
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < States.size(); ++i) {
        if (States[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindTrigger(std::string_view name) const {
    for (std::size_t i = 0; i < _triggers.size(); ++i) {
        if (_triggers[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// Finds the first key at or after `at` and blends from the key before it, using the later key's
// curve. Vector tracks carry 0 in w.
glm::vec4 AnimatorController::Sample(const AnimTrack& track, float at) {
    auto value = [&](const AnimKey& k) {
        return track.Kind == AnimProperty::Color ? glm::vec4(k.Color.R, k.Color.G, k.Color.B, k.Color.A)
                                                 : glm::vec4(k.Value, 0.0f);
    };
    const std::vector<AnimKey>& keys = track.Keys;
    if (keys.empty()) return glm::vec4(0.0f);
    if (at <= keys.front().At) return value(keys.front());
    for (std::size_t k = 1; k < keys.size(); ++k) {
        if (at <= keys[k].At) {
            const float span = keys[k].At - keys[k - 1].At;
            // The test of span avoids a division by zero. With keys at 0.5 and 1, `at` 0.6 gives f
            // = 0.1 / 0.5 = 0.2.
            const float f = span > 0.0f ? (at - keys[k - 1].At) / span : 1.0f;
            if (f >= 1.0f) return value(keys[k]); // a key's time shows its value exactly
            const float e = tween::Evaluate(keys[k].Curve, f);
            const glm::vec4 a = value(keys[k - 1]), b = value(keys[k]);
            // e is not clamped, so a curve that overshoots carries the value beyond b.
            return a + (b - a) * e;
        }
    }
    return value(keys.back());
}

} // namespace platform::anim
