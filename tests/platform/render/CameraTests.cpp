#include "platform/render/CameraView.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace platform::render;

TEST(Camera, RayThroughTheCentreLooksForwardAndRoundTripsAWorldPoint) {
    const glm::vec2 screen{1080, 1920};
    CameraView camera = CameraView::LookAt({0, 12, -14}, {0, 0, 4}, 55.0f);
    const glm::vec3 forward = glm::normalize(glm::vec3(0, 0, 4) - glm::vec3(0, 12, -14));
    EXPECT_NEAR(glm::dot(camera.Rotation * glm::vec3(0, 0, 1), forward), 1.0f, 1e-5f);

    const Ray centre = camera.ScreenPointToRay(screen * 0.5f, screen);
    EXPECT_NEAR(glm::dot(centre.Direction, forward), 1.0f, 1e-5f);

    for (const glm::vec3 world : {glm::vec3(3, 0, 10), glm::vec3(-5, 1, 2), glm::vec3(0, 0, 4)}) {
        const glm::vec3 p = camera.WorldToScreenPoint(world, screen);
        EXPECT_GT(p.z, 0.0f);
        const Ray ray = camera.ScreenPointToRay(glm::vec2(p), screen);
        // The ray passes through the world point.
        const glm::vec3 toPoint = world - ray.Origin;
        const glm::vec3 closest = ray.Origin + ray.Direction * glm::dot(toPoint, ray.Direction);
        EXPECT_LT(glm::length(closest - world), 1e-3f);
    }
    // A world point to the camera's right appears right of the centre, one above appears higher.
    const glm::vec3 right = camera.Rotation * glm::vec3(1, 0, 0); // left-handed: +x is right
    EXPECT_GT(camera.WorldToScreenPoint(glm::vec3(0, 0, 4) + right, screen).x, 540.0f);
    EXPECT_GT(camera.WorldToScreenPoint(glm::vec3(0, 2, 4), screen).y, 960.0f);
}
