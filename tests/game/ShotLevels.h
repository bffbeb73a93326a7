#pragma once
// Small levels for the shot's tests, built from the real prefabs.

#include <string>

namespace shot_test {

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

} // namespace shot_test
