#pragma once

#include "platform/nav/NavTypes.h"

namespace platform::nav::testing {

/// A flat floor of width × length metres, top at y = 0, from z = 0 to z = length, centred on x = 0.
inline NavBuildInput Floor(float width, float length, int area = WalkableArea) {
    NavBuildInput input;
    NavBox floor;
    floor.Center = {0.0f, -0.25f, length * 0.5f};
    floor.Size = {width, 0.5f, length};
    floor.Area = area;
    input.AddWalkableBox(floor);
    return input;
}

inline NavBox Obstacle(glm::vec3 center, glm::vec3 size) {
    NavBox box;
    box.Center = center;
    box.Size = size;
    return box;
}

} // namespace platform::nav::testing
