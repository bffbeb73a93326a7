#pragma once
// Small levels for the shot's tests, built from the real prefabs.

#include <string>

namespace shot_test {

inline constexpr float DegToRad = 0.017453292f;

inline const std::string Launcher =
    R"({"name": "Launcher", "prefab": "prefabs/Launcher.json", "transform": {"position": [0, 0.3, 0]}})";
inline const std::string Walls =
    R"({"name": "WallLeft", "prefab": "prefabs/Wall.json", "transform": {"position": [-5.75, 0, 8], "scale": [1, 1, 34]}},
       {"name": "WallRight", "prefab": "prefabs/Wall.json", "transform": {"position": [5.75, 0, 8], "scale": [1, 1, 34]}})";

/// The launcher between two walls, and `more` objects.
inline std::string Field(const std::string& more = "") {
    return "[" + Launcher + "," + Walls + (more.empty() ? "" : "," + more) + "]";
}

/// An object of `prefab` at (x, 0, z).
inline std::string At(const std::string& prefab, float x, float z, const std::string& name = "Thing") {
    return R"({"name": ")" + name + R"(", "prefab": ")" + prefab + R"(", "transform": {"position": [)" +
           std::to_string(x) + ", 0, " + std::to_string(z) + "]}}";
}

/// The launcher in a closed box of plain bouncy colliders: balls bounce for ever, nothing counts.
inline std::string BouncingBox() {
    auto box = [](const char* name, float x, float z, float sx, float sz) {
        return R"({"name": ")" + std::string(name) + R"(", "transform": {"position": [)" + std::to_string(x) +
               ", 0, " + std::to_string(z) + R"(]}, "components": [{"type": "BoxCollider", "size": [)" +
               std::to_string(sx) + ", 1.2, " + std::to_string(sz) +
               R"(], "center": [0, 0.6, 0], "bounciness": 1, "friction": 0}]})";
    };
    return "[" + Launcher + "," + box("Left", -5.75f, 10.0f, 0.5f, 30.0f) + "," +
           box("Right", 5.75f, 10.0f, 0.5f, 30.0f) + "," + box("Back", 0.0f, -3.0f, 12.0f, 0.5f) + "," +
           box("Front", 0.0f, 24.0f, 12.0f, 0.5f) + "]";
}

} // namespace shot_test
