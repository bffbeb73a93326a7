#pragma once
// A readable snapshot of objects and their serialized fields, for logs and the inspector.

#include <nlohmann/json.hpp>

namespace platform::scene {

class GameObject;
class Scene;

/// The object, its transform, components (with every field) and children. References are shown
/// as the target's object name and type, assets as their path.
nlohmann::json DumpObject(const GameObject& object);
nlohmann::json DumpScene(const Scene& scene);

} // namespace platform::scene
