#pragma once
// Camera maths shared by drawing and by picking: both must agree on the same view and projection,
// or a tap would hit something other than what is drawn under the finger.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform::render {

struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f}; ///< unit length
};

struct CameraView {
    glm::vec3 Position{0.0f, 0.0f, 0.0f};
    /// World rotation; the camera looks along its +z axis with +y up and +x to the right (the
    /// world is left-handed, as the level data is authored).
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float FieldOfView = 60.0f; ///< vertical, degrees
    float Near = 0.3f;
    float Far = 1000.0f;
    bool Orthographic = false;
    float OrthographicSize = 5.0f; ///< half the view height in world units

    glm::mat4 GetViewMatrix() const;
    glm::mat4 GetProjectionMatrix(float aspect) const;

    /// A ray from the camera through a screen point (pixels, origin bottom-left) of a viewport of
    /// `screenSize` pixels.
    Ray ScreenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const;
    /// The screen point (pixels, origin bottom-left) of a world point; z is the distance in front
    /// of the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(glm::vec3 world, glm::vec2 screenSize) const;

    /// A view at `position` looking at `target` with world up +y.
    static CameraView LookAt(glm::vec3 position, glm::vec3 target, float fieldOfView = 60.0f);
};

} // namespace platform::render
