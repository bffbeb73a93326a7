/*
 * Builds the view and projection matrices and converts between screen pixels and world space with
 * them. ScreenPointToRay inverts the same matrix product that WorldToScreenPoint applies, so both
 * directions agree for one camera and screen size. Nothing is cached, so a changed field takes
 * effect at the next call.
 */
#include "platform/render/CameraView.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace platform::render {

glm::mat4 CameraView::GetViewMatrix() const {
    // The world is left-handed, as level data is authored: looking along +z with +y up, +x is on
    // the right. GL's eye space looks down -z, so the view mirrors z.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), Position) * glm::mat4_cast(Rotation);
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 CameraView::GetProjectionMatrix(float aspect) const {
    // Keeps the projection's width above zero, since a zero width would divide by zero.
    aspect = std::max(aspect, 1e-4f);
    if (Orthographic) {
        const float h = OrthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, Near, Far);
    }
    return glm::perspective(glm::radians(FieldOfView), aspect, Near, Far);
}

Ray CameraView::ScreenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const {
    const glm::vec2 size = glm::max(screenSize, glm::vec2(1.0f));
    // Pixels become -1 to 1 on both axes: on an 800x600 screen (400, 300) gives (0, 0) and (800,
    // 0) gives (1, -1).
    const glm::vec2 ndc = screenPoint / size * 2.0f - 1.0f;
    const glm::mat4 inverse = glm::inverse(GetProjectionMatrix(size.x / size.y) * GetViewMatrix());
    // Unprojecting one point on each clip plane serves perspective and orthographic views alike.
    // The ray therefore starts on the near plane, not at Position.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.Origin = glm::vec3(nearPoint);
    ray.Direction = glm::normalize(glm::vec3(farPoint - nearPoint));
    return ray;
}

glm::vec3 CameraView::WorldToScreenPoint(glm::vec3 world, glm::vec2 screenSize) const {
    const glm::vec2 size = glm::max(screenSize, glm::vec2(1.0f));
    const glm::vec4 view = GetViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = GetProjectionMatrix(size.x / size.y) * view;
    // In perspective w is zero for a point level with the camera, and the division below would
    // fail.
    if (std::abs(clip.w) < 1e-6f) clip.w = 1e-6f;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // The view mirrors z, so a point 10 units ahead has view.z of -10 and returns 10. This is
    // depth along the viewing axis, not straight-line distance.
    return {(ndc * 0.5f + 0.5f) * size, -view.z};
}

CameraView CameraView::LookAt(glm::vec3 position, glm::vec3 target, float fieldOfView) {
    CameraView view;
    view.Position = position;
    view.FieldOfView = fieldOfView;
    // The target must differ from the position, as a zero vector has no direction.
    const glm::vec3 forward = glm::normalize(target - position);
    view.Rotation = glm::quatLookAtLH(forward, glm::vec3(0, 1, 0));
    return view;
}

} // namespace platform::render
