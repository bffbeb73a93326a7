#include "cameras/LaneFraming.h"

#include "platform/app/Engine.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace cameras {

namespace {

struct Solved {
    bool Valid = false;
    glm::vec3 Position{0.0f};
    float HalfWidth = 0.0f; // seen at WidthAt
};

// With the pitch and the field of view given, the two ground lines fix the camera's height and
// distance: each screen row looks down at its own angle, and the two rays meet the ground
// FarLine - NearEdge apart.
Solved Solve(const LaneFramingSettings& s, float pitchDegrees, float aspect) {
    const float pitch = glm::radians(pitchDegrees);
    const float halfFov = glm::radians(s.FieldOfView) * 0.5f;
    const float farNdc = s.FarLineHeight * 2.0f - 1.0f;
    const float bottomAngle = pitch + halfFov;
    const float farAngle = pitch - std::atan(farNdc * std::tan(halfFov));
    Solved out;
    if (farAngle <= 0.01f || bottomAngle >= 1.5607f)
        return out; // the spawn line would be at or above the horizon
    const float span = 1.0f / std::tan(farAngle) - 1.0f / std::tan(bottomAngle);
    const float height = (s.FarLine - s.NearEdge) / span;
    const float z = s.NearEdge - height / std::tan(bottomAngle);
    // Depth along the view axis of the ground point where the width is measured.
    const float depth = height * std::sin(pitch) + (s.WidthAt - z) * std::cos(pitch);
    out.Valid = depth > 0.0f;
    out.Position = {0.0f, height, z};
    out.HalfWidth = depth * std::tan(halfFov) * aspect;
    return out;
}

} // namespace

LaneShot FrameLane(const LaneFramingSettings& s, float aspect) {
    LaneShot shot;
    shot.FieldOfView = s.FieldOfView;
    // The width seen grows with the pitch: find the pitch where it is the lane's.
    float low = s.MinPitch, high = s.MaxPitch;
    const Solved lowest = Solve(s, low, aspect);
    if (!lowest.Valid || lowest.HalfWidth > s.HalfWidth) {
        shot.Pitch = s.WidePitch;
        shot.Position = Solve(s, s.WidePitch, aspect).Position;
        return shot;
    }
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (low + high);
        const Solved m = Solve(s, mid, aspect);
        if (m.Valid && m.HalfWidth < s.HalfWidth)
            low = mid;
        else
            high = mid;
    }
    shot.Pitch = low;
    shot.Position = Solve(s, low, aspect).Position;
    shot.FillsWidth = true;
    return shot;
}

void LaneFraming::Place(float width, float height) {
    if (!(width > 0.0f) || !(height > 0.0f)) return;
    _aspect = width / height;
    const LaneShot shot = FrameLane(Settings, _aspect);
    platform::scene::Transform& t = GetTransform();
    t.SetPosition(shot.Position);
    t.SetRotation(glm::angleAxis(glm::radians(shot.Pitch), glm::vec3(1.0f, 0.0f, 0.0f)));
    if (auto* camera = GetGameObject().TryGetComponent<platform::render::components::Camera>())
        camera->FieldOfView = shot.FieldOfView;
}

void LaneFraming::OnEnable() {
    _aspect = 0.0f;
    Update();
}

void LaneFraming::Update() {
    auto* render = GetEngine().TryGetSubsystem<platform::render::components::RenderSystem>();
    if (!render) return;
    const glm::ivec2 size = render->GetDisplaySize();
    if (size.x <= 0 || size.y <= 0) return;
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    if (aspect != _aspect) Place(static_cast<float>(size.x), static_cast<float>(size.y));
}

void LaneFraming::Fields(platform::scene::FieldVisitor& v) {
    v.Field("NearEdge", Settings.NearEdge);
    v.Field("FarLine", Settings.FarLine);
    v.Field("FarLineHeight", Settings.FarLineHeight, {0.05, 0.95});
    v.Field("HalfWidth", Settings.HalfWidth, {0.1, 1000.0});
    v.Field("WidthAt", Settings.WidthAt);
    v.Field("FieldOfView", Settings.FieldOfView, {5.0, 120.0});
    v.Field("MinPitch", Settings.MinPitch, {1.0, 89.0});
    v.Field("MaxPitch", Settings.MaxPitch, {1.0, 89.0});
    v.Field("WidePitch", Settings.WidePitch, {1.0, 89.0});
}

} // namespace cameras
