/*
 * Moves its own object to the pose of the strongest enabled rig. Each LateUpdate searches the
 * scenes afresh, then cuts, blends or damps depending on whether the rig changed. A blend runs to
 * its end before damping takes over.
 */
#include "cameras/CameraBrain.h"

#include "cameras/VirtualCameraRig.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <cmath>

namespace cameras {

VirtualCameraRig* CameraBrain::TryGetActiveRig() const {
    return _active.TryGet();
}

VirtualCameraRig* CameraBrain::FindLiveRig() {
    platform::scene::SceneManager& scenes = GetSceneManager();
    // Only a reused buffer: its raw pointers are not read after this call.
    _scratch.clear();
    auto collect = [&](platform::scene::Scene& scene) {
        for (platform::scene::GameObject* root : scene.GetRootObjects())
            root->GetComponentsInChildren(_scratch);
    };
    collect(scenes.GetKeptScene());
    for (platform::scene::Scene* scene : scenes.GetLoadedScenes())
        collect(*scene);
    VirtualCameraRig* best = nullptr;
    for (VirtualCameraRig* rig : _scratch) {
        if (!rig->IsActiveAndEnabled()) continue;
        // On equal priority the rig found first stays, with the kept scene searched before the
        // loaded ones.
        if (!best || rig->Priority > best->Priority) best = rig;
    }
    return best;
}

void CameraBrain::LateUpdate() {
    VirtualCameraRig* rig = FindLiveRig();
    if (!rig) {
        // Forgetting the rig makes the next one cut in instead of blending.
        _active.Reset();
        _blending = false;
        return;
    }
    platform::scene::Transform& self = GetTransform();
    const float dt = GetEngine().GetClock().GetDeltaTime();
    glm::vec3 position;
    glm::quat rotation;
    rig->GetPose(position, rotation);

    if (_active.TryGet() != rig) {
        // Must be read before `_active` is replaced. A former rig that has been destroyed counts
        // as none, which gives a cut.
        const bool hadRig = _active.IsAlive();
        _active = platform::scene::Ref<VirtualCameraRig>(rig);
        _blending = hadRig && BlendTime > 0.0f;
        _blendElapsed = 0.0f;
        // Starts from where the camera is now, so a change in the middle of a blend does not jump.
        _blendFromPosition = self.GetPosition();
        _blendFromRotation = self.GetRotation();
        if (!_blending) {
            // A cut (or the first rig): no damping from wherever the camera happened to be.
            self.SetPosition(position);
            self.SetRotation(rotation);
            return;
        }
    }

    if (_blending) {
        _blendElapsed += dt;
        const float t = std::min(_blendElapsed / BlendTime, 1.0f);
        // Eases in and out: a quarter of the time gives about 0.16 of the way.
        const float eased = t * t * (3.0f - 2.0f * t);
        // The end pose is the rig's current one, so a moving rig is still met exactly at the end.
        self.SetPosition(glm::mix(_blendFromPosition, position, eased));
        self.SetRotation(glm::slerp(_blendFromRotation, rotation, eased));
        if (t >= 1.0f) _blending = false;
        return;
    }

    // Exponential approach: frame-rate independent, closes 63% of the gap per Damping seconds.
    const float k = rig->Damping > 0.0f ? 1.0f - std::exp(-dt / rig->Damping) : 1.0f;
    self.SetPosition(glm::mix(self.GetPosition(), position, k));
    self.SetRotation(glm::slerp(self.GetRotation(), rotation, k));
}

} // namespace cameras
