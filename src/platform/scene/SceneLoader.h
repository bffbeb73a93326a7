#pragma once
// Builds objects from the JSON shape shared by scenes and prefabs:
//   {"id": 1, "name": "Gate", "tag": "Gate", "layer": 3, "active": true,
//    "transform": {"position": [0,0,5], "rotation": [0,90,0], "scale": [1,1,1]},
//    "components": [{"type": "MultiplierGate", "id": 2, "enabled": true, "_factor": 2}],
//    "children": [ ... ]}
// or a prefab instance {"prefab": "prefabs/Enemy.json", "id": 7, "name": ..., "transform": ...}.
// An instance may change fields of the prefab's components, each named by the object's name path
// from the prefab's root ("" is the root), the component's type (and its index among those of
// that type when there are several) and the field:
//   "overrides": [{"object": "Label", "component": "TextMesh", "field": "Text", "value": "x3"}]
// A prefab file whose root is such an instance is a variant of the prefab it names.
// Objects are created first and fields read second, so references may point forward.

#include "platform/scene/JsonFields.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <unordered_map>
#include <vector>

namespace platform::scene {

class IAssetResolver;

class SceneLoader final : public FieldReadContext {
public:
    SceneLoader(SceneManager& manager, std::string displayFile, IAssetResolver* assets);

    /// Creates the objects of `array` (at `pointer`) under `parent` or as roots of `scene`.
    std::vector<GameObject*> CreateObjects(const nlohmann::json& array, const std::string& pointer,
                                           Scene& scene, Transform* parent);
    GameObject& CreateObject(const nlohmann::json& object, const std::string& pointer, Scene& scene,
                             Transform* parent);
    /// Reads the fields of every created component. Call once after the Create calls.
    void ReadFields();

    Object* ResolveRef(const nlohmann::json& value, const std::string& pointer) override;
    Object* ResolveAsset(const nlohmann::json& value, AssetKind kind, const std::string& pointer,
                         std::string& path) override;
    void CheckSceneName(const std::string& name, const std::string& pointer) override;
    void CheckAddress(const std::string& path, const std::string& pointer) override;

    /// Parses a scene document {"objects": [...]} into `scene` (which should be building).
    static std::vector<GameObject*> LoadInto(const nlohmann::json& document, const std::string& displayFile,
                                             Scene& scene, IAssetResolver* assets,
                                             PlaceMap* places = nullptr);

    /// When set, receives the JSON pointer of every object and component this file creates (the
    /// objects a prefab instance copies are found through their instance's root).
    PlaceMap* Places = nullptr;

private:
    struct PendingFields {
        Component* Target;
        const nlohmann::json* Json;
        std::string Pointer;
    };
    struct PendingOverride {
        Component* Target;
        const nlohmann::json* Value;
        std::string Field;
        std::string Pointer; ///< of the override entry
    };
    void RegisterId(const nlohmann::json& object, const std::string& pointer, Object& target);
    void AddOverrides(const nlohmann::json& overrides, const std::string& pointer, GameObject& instance,
                      const std::string& prefabPath);
    void ReadTransform(const nlohmann::json& value, const std::string& pointer, Transform& transform);

    SceneManager* _manager;
    IAssetResolver* _assets;
    std::unordered_map<std::int64_t, Object*> _ids;
    std::vector<PendingFields> _pending;
    std::vector<PendingOverride> _overrides;
};

} // namespace platform::scene
