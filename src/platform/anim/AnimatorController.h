#pragma once
// Animation controllers as data. A controller is a set of named states, each playing one
// procedural clip: per-property keyframe tracks on the animator's object or a descendant named
// by path. Values are offsets from the pose the object had when the animator first touched it
// (position and rotation are added, scale multiplies), so one clip fits every placement of an
// object; colour keys are absolute. Transitions on named triggers switch states.
//
//     {"type": "AnimatorController", "DefaultState": "Walk",
//      "States": [{"Name": "Walk", "Duration": 0.6, "Loop": true, "Tracks": [
//          {"Target": "Model", "Property": "position",
//           "Keys": [{"At": 0, "Value": [0, 0, 0]}, {"At": 0.5, "Value": [0, 0.1, 0], "Ease": "OutQuad"},
//                    {"At": 1, "Value": [0, 0, 0], "Ease": "InQuad"}]}]}],
//      "Transitions": [{"From": "", "Trigger": "Win", "To": "Win"}]}

#include "platform/scene/Color.h"
#include "platform/scene/ConfigAsset.h"
#include "platform/tween/Ease.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace platform::anim {

/// What a track changes: local position (offset), local rotation (Euler offset in degrees),
/// local scale (factor) or the colour of an IColorTarget component on the target object.
enum class AnimProperty { Position, Rotation, Scale, Color };

struct AnimKey {
    float At = 0.0f;                         ///< normalised time of the state, 0..1
    glm::vec3 Value{0.0f};                   ///< position, rotation and scale tracks
    scene::Color Color;                      ///< colour tracks
    std::string Ease = "Linear";             ///< curve from the previous key to this one
    tween::Ease Curve = tween::Ease::Linear; ///< parsed from Ease when loaded
    void Fields(scene::FieldVisitor& v);
};

struct AnimTrack {
    std::string Target;                         ///< path of names below the animator's object; "" for itself
    std::string Property = "position";          ///< "position", "rotation", "scale" or "color"
    std::vector<AnimKey> Keys;                  ///< by rising At; at least one
    AnimProperty Kind = AnimProperty::Position; ///< parsed from Property when loaded
    int Index = 0;                              ///< flat index among all tracks of the controller
    void Fields(scene::FieldVisitor& v);
};

struct AnimState {
    std::string Name;
    float Duration = 1.0f; ///< seconds for normalised time 0..1; > 0
    bool Loop = false;
    std::string Next; ///< state entered when a non-looping clip ends; "" holds the last pose
    std::vector<AnimTrack> Tracks;
    void Fields(scene::FieldVisitor& v);
};

struct AnimTransition {
    std::string From; ///< state name, or "" for any state
    std::string Trigger;
    std::string To;
    void Fields(scene::FieldVisitor& v);
};

class AnimatorController final : public scene::ConfigAsset {
public:
    std::string DefaultState; ///< entered when the animator first runs; "" waits for Play
    std::vector<AnimState> States;
    std::vector<AnimTransition> Transitions;

    void Fields(scene::FieldVisitor& v) override;
    /// Checks names, keys and references; throws scene::LoadException naming the place.
    void OnLoaded() override;

    /// Index of the state named `name`, or -1.
    int FindState(std::string_view name) const;
    /// Index of the trigger named `name` among GetTriggers(), or -1.
    int FindTrigger(std::string_view name) const;
    /// Every trigger name used by a transition, once each.
    const std::vector<std::string>& GetTriggers() const { return _triggers; }
    int GetTrackCount() const { return _trackCount; }
    /// Samples `track` at normalised time `at` (clamped to its first and last keys).
    static glm::vec4 Sample(const AnimTrack& track, float at);

    /// Transitions resolved to indices (filled when loaded).
    struct ResolvedTransition {
        int From = -1; ///< -1: any state
        int Trigger = 0;
        int To = 0;
    };
    const std::vector<ResolvedTransition>& GetResolvedTransitions() const { return _resolved; }
    int GetDefaultStateIndex() const { return _defaultState; }
    /// Index of the state a non-looping state goes on to, or -1.
    int GetNextState(int state) const { return state >= 0 && state < int(_next.size()) ? _next[state] : -1; }

private:
    std::vector<std::string> _triggers;
    std::vector<ResolvedTransition> _resolved;
    std::vector<int> _next;
    int _defaultState = -1;
    int _trackCount = 0;
};

} // namespace platform::anim
