#pragma once
// A scene component that plays the states of an AnimatorController on its object and the
// objects below it. The AnimationSystem advances every enabled animator once per frame, in game
// time or in real time (so screens can animate while the game is paused). A disabled animator
// keeps the pose it last applied.

#include "platform/anim/AnimatorController.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace platform::tween {
class IColorTarget;
}

namespace platform::anim {

/// Written in files as its number: 0 game time, 1 real time.
enum class AnimatorUpdateMode { Scaled = 0, Unscaled = 1 };

class Animator final : public scene::Component {
public:
    void Fields(scene::FieldVisitor& v) override;
    static void Methods(scene::MethodList& m);
    void OnEnable() override;

    AnimatorController* TryGetController() const { return _controller.TryGet(); }
    /// Uses `controller` (an asset of the database) from the next update, from its default state.
    void SetController(const scene::AssetRef<AnimatorController>& controller);
    AnimatorUpdateMode GetUpdateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }

    /// Enters the state named `state` at `normalizedTime` (0 its start, 1 its end); the pose is
    /// applied at the next update, which does not advance the time. Only layer 0 exists. False,
    /// with a warning, for an unknown state or layer.
    bool Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    /// Sets a trigger; it stays set until a transition on it is taken. A name that no
    /// transition uses gives a warning.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    /// True while a state runs: a looping one, or one short of its end.
    bool IsPlaying() const;
    /// True when the current state is named `state`.
    bool IsInState(std::string_view state) const;
    /// Name of the current state, or "" before the first one.
    const std::string& GetCurrentStateName() const;
    /// Time in the current state over its duration; counts on past 1 in looping states.
    float GetNormalizedTime() const;

    /// Takes triggered transitions, advances the time by `delta` seconds and applies the pose.
    /// Called by the AnimationSystem.
    void Advance(float delta);

private:
    friend class AnimationSystem;
    struct Binding {
        std::string Path;
        AnimProperty Property = AnimProperty::Position;
        scene::Ref<scene::Transform> Target;
        scene::RefBase ColorOwner;
        tween::IColorTarget* Color = nullptr;
        glm::vec3 RestVector{0.0f};
        glm::quat RestRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec4 RestColor{1.0f};
        glm::vec4 Value{0.0f}; ///< scratch: the value being built this update
        bool Touched = false;  ///< scratch: a track of the current state wrote Value
    };
    void Bind(const AnimatorController& controller);
    void Enter(int state, float normalizedTime);
    void ApplyPose(const AnimatorController& controller);
    /// Writes every binding: its Value when Touched, its rest value otherwise.
    void WritePose();
    void PlayFromStart(std::string state) { Play(state); }
    void FireTrigger(std::string name) { SetTrigger(name); }
    std::string Describe() const;

    scene::AssetRef<AnimatorController> _controller;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Scaled;

    const AnimatorController* _bound = nullptr; ///< the controller the bindings were made for
    std::vector<Binding> _bindings;
    std::vector<int> _trackBinding; ///< per flat track index: binding index or -1
    std::vector<char> _triggers;    ///< per trigger of the controller: set or not
    int _state = -1;
    float _time = 0.0f;
    bool _entered = false;    ///< the state was entered since the last update
    bool _registered = false; ///< in the AnimationSystem's list
};

} // namespace platform::anim
