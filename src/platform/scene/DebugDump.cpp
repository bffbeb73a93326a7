/*
 * Builds a JSON snapshot of a scene by walking each root object depth first. For every object it
 * writes the local transform, then lets each component list its own fields through a
 * JsonFieldWriter, then recurses into the children. DumpContext turns references and assets into
 * short readable text, so a dump shows links without following them.
 */
#include "platform/scene/DebugDump.h"

#include "platform/scene/JsonFields.h"
#include "platform/scene/Scene.h"

namespace platform::scene {

namespace {

class DumpContext final : public FieldWriteContext {
public:
    nlohmann::json EncodeRef(const Object* target) override {
        if (!target) return nullptr;
        // The cast holds because ToGameObject returns either a GameObject or null; a component or
        // transform yields its owner.
        auto* go = static_cast<GameObject*>(detail::ToGameObject(const_cast<Object*>(target)));
        const std::string type =
            target->GetTypeName().empty() ? DemangleTypeName(typeid(*target).name()) : target->GetTypeName();
        // A component of type "Mover" on object "Door" becomes "Door (Mover)"; a target with no
        // owning object, such as an asset, shows its type alone.
        return go ? go->GetName() + " (" + type + ")" : type;
    }
    nlohmann::json EncodeAsset(const AssetRefBase& asset) override {
        return asset.GetPath().empty() ? nlohmann::json(nullptr) : nlohmann::json(asset.GetPath());
    }
};

} // namespace

nlohmann::json DumpObject(const GameObject& object) {
    DumpContext context;
    const Transform& t = object.GetTransform();
    const glm::vec3 p = t.GetLocalPosition(), e = t.GetLocalEulerAngles(), s = t.GetLocalScale();
    nlohmann::json out = {
        {"name", object.GetName()},
        {"tag", object.GetTag()},
        {"layer", object.GetLayer()},
        {"active", object.IsActiveSelf()},
        {"transform",
         {{"position", {p.x, p.y, p.z}}, {"rotation", {e.x, e.y, e.z}}, {"scale", {s.x, s.y, s.z}}}}};
    nlohmann::json components = nlohmann::json::array();
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        Component& c = object.GetComponentAt(i);
        nlohmann::json fields = nlohmann::json::object();
        JsonFieldWriter writer(fields, context);
        c.Fields(writer);
        // Written after the visit, so these two keys replace a serialized field that has the same
        // name.
        fields["type"] = c.GetTypeName();
        fields["enabled"] = c.IsEnabled();
        components.push_back(std::move(fields));
    }
    out["components"] = std::move(components);
    nlohmann::json children = nlohmann::json::array();
    // Inactive children are dumped too; their "active" value tells them apart.
    for (const Transform* child : t.GetChildren())
        children.push_back(DumpObject(child->GetGameObject()));
    out["children"] = std::move(children);
    return out;
}

nlohmann::json DumpScene(const Scene& scene) {
    nlohmann::json objects = nlohmann::json::array();
    for (const GameObject* root : scene.GetRootObjects())
        objects.push_back(DumpObject(*root));
    return {{"name", scene.GetName()}, {"objects", std::move(objects)}};
}

} // namespace platform::scene
