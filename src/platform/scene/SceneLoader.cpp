/*
 * Turns a parsed scene document into objects in two passes. The first walks the tree, creates
 * objects and components, applies names, layers and transforms, records ids and queues each
 * component's JSON. The second, ReadFields, fills the component fields, so a field may name an
 * object written later in the file. Overrides of prefab instances are matched to a component in
 * the first pass and applied after the file's own fields. Queued entries point into the JSON
 * document, which must therefore stay alive and unchanged until ReadFields is done. A problem is
 * thrown with its file and JSON pointer, and objects created before it are not removed here.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/scene/IAssetResolver.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace platform::scene {

using nlohmann::json;

namespace {

// Walks of a hierarchy (world matrices, activation, destruction, copies) recurse along it, so a
// file's nesting is bounded here rather than by the stack; real scenes stay under ten levels.
constexpr std::size_t kMaxObjectDepth = 64;

// Counts the transform and its ancestors: null gives 0, a root gives 1 and its child gives 2.
std::size_t DepthOf(const Transform* transform) {
    std::size_t depth = 0;
    for (; transform; transform = transform->TryGetParent())
        ++depth;
    return depth;
}

// Levels of the tree under `root`, itself included; a loaded prefab is at most kMaxObjectDepth.
std::size_t HeightOf(const Transform& root) {
    std::size_t height = 0;
    // A list of open nodes with their levels replaces recursion. A root with a child and a
    // grandchild yields levels 1, 2 and 3, so the height is 3.
    std::vector<std::pair<const Transform*, std::size_t>> open{{&root, 1}};
    while (!open.empty()) {
        const auto [transform, level] = open.back();
        open.pop_back();
        height = std::max(height, level);
        for (const Transform* child : transform->GetChildren())
            open.emplace_back(child, level + 1);
    }
    return height;
}

} // namespace

// The asset resolver may be null: ResolveAsset then refuses any path, and CheckAddress accepts
// whatever it is given.
SceneLoader::SceneLoader(SceneManager& manager, std::string displayFile, IAssetResolver* assets)
    : _manager(&manager), _assets(assets) {
    File = std::move(displayFile);
}

// Returns the new roots in file order. BeginBuild is not called here, so the scene must already be
// building or be dormant for hooks to stay held back.
std::vector<GameObject*> SceneLoader::LoadInto(const json& document, const std::string& displayFile,
                                               Scene& scene, IAssetResolver* assets, PlaceMap* places) {
    if (!document.is_object())
        ThrowLoadError(displayFile, "",
                       "expected a scene object {\"objects\": [...]}, got " + DescribeJson(document));
    // An unknown member is an error, so a misspelling such as "object" is reported at /object
    // instead of being ignored.
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() != "objects")
            ThrowLoadError(displayFile, JoinPointer("", it.key()),
                           "unknown member \"" + it.key() + "\" of a scene");
    }
    auto objects = document.find("objects");
    if (objects == document.end()) ThrowLoadError(displayFile, "", "a scene needs an \"objects\" array");
    SceneLoader loader(scene.GetManager(), displayFile, assets);
    loader.Places = places;
    auto roots = loader.CreateObjects(*objects, "/objects", scene, nullptr);
    loader.ReadFields();
    return roots;
}

// Recurses together with CreateObject: the top-level array comes with a null parent, a "children"
// array with the transform of its owner. Element 2 of /objects gets the pointer /objects/2.
std::vector<GameObject*> SceneLoader::CreateObjects(const json& array, const std::string& pointer,
                                                    Scene& scene, Transform* parent) {
    if (!array.is_array())
        ThrowLoadError(File, pointer, "expected an array of objects, got " + DescribeJson(array));
    std::vector<GameObject*> created;
    for (std::size_t i = 0; i < array.size(); ++i) {
        created.push_back(&CreateObject(array[i], JoinPointer(pointer, i), scene, parent));
    }
    return created;
}

// The id is optional, but without it no reference in the file can name the target. Objects and
// components share one set of ids, so an object and a component that both use 5 clash.
void SceneLoader::RegisterId(const json& object, const std::string& pointer, Object& target) {
    auto it = object.find("id");
    if (it == object.end()) return;
    const std::string p = JoinPointer(pointer, "id");
    if (!it->is_number_integer()) ThrowLoadError(File, p, "expected an integer id, got " + DescribeJson(*it));
    const auto id = it->get<std::int64_t>();
    if (!_ids.emplace(id, &target).second)
        ThrowLoadError(File, p, "id " + std::to_string(id) + " is used twice in this file");
}

// Starts from the transform's current values, so whatever the reader does not overwrite is written
// back unchanged. On a prefab instance those values come from the instance, not from fixed
// defaults.
void SceneLoader::ReadTransform(const json& value, const std::string& pointer, Transform& transform) {
    if (!value.is_object())
        ThrowLoadError(File, pointer, "expected a transform object, got " + DescribeJson(value));
    glm::vec3 position = transform.GetLocalPosition();
    glm::quat rotation = transform.GetLocalRotation();
    glm::vec3 scale = transform.GetLocalScale();
    JsonFieldReader reader(value, pointer, *this);
    reader.Field("position", position);
    reader.Field("rotation", rotation);
    reader.Field("scale", scale);
    // Checked before the setters run, so a misspelled member leaves the transform as it was.
    reader.CheckUnknownMembers("a transform");
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    transform.SetLocalScale(scale);
}

// Creates one object, plain or from a prefab, and then its subtree. The object must exist and have
// its parent before the later steps, which attach an id, members, components and children to it. A
// null parent makes a root.
GameObject& SceneLoader::CreateObject(const json& object, const std::string& pointer, Scene& scene,
                                      Transform* parent) {
    if (!object.is_object()) ThrowLoadError(File, pointer, "expected an object, got " + DescribeJson(object));
    static const char* known[] = {"id",        "name",     "tag",        "layer",  "active",
                                  "transform", "children", "components", "prefab", "overrides"};
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
            ThrowLoadError(File, JoinPointer(pointer, it.key()),
                           "unknown member \"" + it.key() + "\" of an object");
    }

    // The new object sits one level below its parent: a parent at level 63 may take a child, one
    // at level 64 may not. Testing this before creating anything also bounds the recursion through
    // CreateObjects.
    const std::size_t above = DepthOf(parent);
    const auto tooDeep = [&] {
        ThrowLoadError(File, pointer,
                       "objects are nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    };
    if (above >= kMaxObjectDepth) tooDeep();

    GameObject* created = nullptr;
    if (auto p = object.find("prefab"); p != object.end()) {
        std::string path;
        Object* asset = ResolveAsset(*p, AssetKind::Prefab, JoinPointer(pointer, "prefab"), path);
        // ResolveAsset answers null for a JSON null, which is fine for a field but not for an
        // object that says it is a prefab instance.
        if (!asset) ThrowLoadError(File, JoinPointer(pointer, "prefab"), "expected a prefab path");
        // The cast is unchecked and relies on the resolver returning a Prefab for
        // AssetKind::Prefab. Its root must have been set, since GetRoot dereferences it.
        const GameObject& root = static_cast<Prefab*>(asset)->GetRoot();
        // The whole template has to fit, not just its root: a prefab of height 5 fits under a
        // parent at level 59 (59 + 5 = 64) but not at level 60.
        if (above + HeightOf(root.GetTransform()) > kMaxObjectDepth) tooDeep();
        created = &_manager->InstantiateInto(root, scene, parent);
        // Resolved now, against the prefab's own objects, before the instance adds its own.
        if (auto o = object.find("overrides"); o != object.end())
            AddOverrides(*o, JoinPointer(pointer, "overrides"), *created, path);
    } else {
        if (object.contains("overrides"))
            ThrowLoadError(File, JoinPointer(pointer, "overrides"),
                           "only a prefab instance (an object with a \"prefab\") has overrides");
        // Scene::CreateObject makes a root, so a nested object is moved under its parent straight
        // away.
        created = &scene.CreateObject("GameObject");
        if (parent) created->GetTransform().SetParent(parent, false);
    }
    GameObject& go = *created;
    // On a prefab instance the id names the instance's root; nothing here registers ids for the
    // objects below it.
    RegisterId(object, pointer, go);
    if (Places) (*Places)[&go] = pointer;

    // Plain members read through the field reader for uniform messages.
    JsonFieldReader reader(object, pointer, *this);
    // Seeded from the object itself, so that a prefab instance is not reset to plain defaults
    // where the file gives no value.
    std::string name = go.GetName(), tag = go.GetTag();
    int layer = go.GetLayer();
    bool active = go.IsActiveSelf();
    reader.Field("name", name);
    reader.Field("tag", tag);
    reader.Field("layer", layer);
    reader.Field("active", active);
    // 0 and 31 pass, -1 and 32 do not. The test comes before the setters, so a bad layer leaves
    // the name and tag unchanged too.
    if (layer < 0 || layer > 31)
        ThrowLoadError(File, JoinPointer(pointer, "layer"), "a layer is a number from 0 to 31");
    go.SetName(std::move(name));
    go.SetTag(std::move(tag));
    go.SetLayer(layer);
    go._activeSelf = active; // the scene is building: no hooks, they run at activation

    if (auto t = object.find("transform"); t != object.end())
        ReadTransform(*t, JoinPointer(pointer, "transform"), go.GetTransform());

    // Components are created here but filled later by ReadFields. On a prefab instance they are
    // added to those it already has.
    if (auto comps = object.find("components"); comps != object.end()) {
        const std::string cp = JoinPointer(pointer, "components");
        if (!comps->is_array())
            ThrowLoadError(File, cp, "expected an array of components, got " + DescribeJson(*comps));
        for (std::size_t i = 0; i < comps->size(); ++i) {
            const json& c = (*comps)[i];
            const std::string p = JoinPointer(cp, i);
            if (!c.is_object())
                ThrowLoadError(File, p, "expected a component object, got " + DescribeJson(c));
            auto type = c.find("type");
            if (type == c.end() || !type->is_string())
                ThrowLoadError(File, JoinPointer(p, "type"), "a component needs a \"type\" name");
            const std::string typeName = type->get<std::string>();
            const TypeInfo* info = _manager->GetTypes().TryGet(typeName);
            if (!info || info->Kind != TypeKind::Component)
                ThrowLoadError(File, JoinPointer(p, "type"), "unknown component type \"" + typeName + "\"");
            // A component type can be registered without a Create function. It gets its own
            // message because the name in the file is correct.
            if (!info->Create)
                ThrowLoadError(File, JoinPointer(p, "type"),
                               "component type \"" + typeName + "\" cannot be created from a file");
            Component* component = go.AddComponent(*info);
            RegisterId(c, p, *component);
            if (Places) (*Places)[component] = p;
            if (auto e = c.find("enabled"); e != c.end()) {
                if (!e->is_boolean())
                    ThrowLoadError(File, JoinPointer(p, "enabled"),
                                   "expected true or false, got " + DescribeJson(*e));
                component->_enabled = e->get<bool>();
            }
            // The address is that of the element in the caller's document, as c is a reference.
            // Making c a copy would leave the queue with a dangling pointer.
            _pending.push_back({component, &c, p});
        }
    }
    // Children come after the components, so ReadFields fills a parent's components before those
    // of its children.
    if (auto children = object.find("children"); children != object.end()) {
        CreateObjects(*children, JoinPointer(pointer, "children"), scene, &go.GetTransform());
    }
    return go;
}

// Matches each override to a component of the new instance and queues it without writing a field.
// For example, object "Body/Arm", component "Light" and index 1 select the second Light on the
// child Arm of Body.
void SceneLoader::AddOverrides(const json& overrides, const std::string& pointer, GameObject& instance,
                               const std::string& prefabPath) {
    if (!overrides.is_array())
        ThrowLoadError(
            File, pointer,
            "expected an array of overrides {\"object\", \"component\", \"field\", \"value\"}, got " +
                DescribeJson(overrides));
    for (std::size_t i = 0; i < overrides.size(); ++i) {
        const json& entry = overrides[i];
        const std::string p = JoinPointer(pointer, i);
        if (!entry.is_object())
            ThrowLoadError(File, p,
                           "expected an override {\"object\", \"component\", \"field\", \"value\"}, got " +
                               DescribeJson(entry));
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            if (key != "object" && key != "component" && key != "index" && key != "field" && key != "value")
                ThrowLoadError(File, JoinPointer(p, key), "unknown member \"" + key + "\" of an override");
        }
        // Reads a string member of the entry. A missing optional member gives an empty string,
        // while a member of another kind is an error whether it is required or not.
        const auto text = [&](const char* key, bool required) -> std::string {
            auto it = entry.find(key);
            if (it == entry.end()) {
                if (required)
                    ThrowLoadError(File, p, std::string("an override needs a \"") + key + "\" (a string)");
                return {};
            }
            if (!it->is_string())
                ThrowLoadError(File, JoinPointer(p, key), "expected a string, got " + DescribeJson(*it));
            return it->get<std::string>();
        };

        // The object: names from the prefab's root, each unique among its siblings.
        const std::string objectPath = text("object", false);
        GameObject* target = &instance;
        std::string walked;
        // For "Body/Arm" the first round takes "Body" (slash at 4) and continues at 5; the second
        // finds no slash, takes "Arm" up to the length 8 and ends with start at 9. An empty path
        // skips the loop and leaves the root as target. A trailing slash, as in "Body/", changes
        // nothing.
        for (std::size_t start = 0; start < objectPath.size();) {
            const std::size_t slash = std::min(objectPath.find('/', start), objectPath.size());
            const std::string part = objectPath.substr(start, slash - start);
            GameObject* next = nullptr;
            // The scan goes on after a match, so a second sibling of the same name is reported
            // rather than the first one being picked silently.
            for (Transform* child : target->GetTransform().GetChildren()) {
                if (child->GetGameObject().GetName() != part) continue;
                if (next)
                    ThrowLoadError(File, JoinPointer(p, "object"),
                                   "two objects named \"" + part + "\" under " +
                                       (walked.empty() ? "the root" : "\"" + walked + "\"") + " of \"" +
                                       prefabPath + "\"");
                next = &child->GetGameObject();
            }
            if (!next)
                ThrowLoadError(File, JoinPointer(p, "object"),
                               "no object \"" + part + "\" under " +
                                   (walked.empty() ? "the root" : "\"" + walked + "\"") + " of \"" +
                                   prefabPath + "\"");
            target = next;
            walked = objectPath.substr(0, slash);
            start = slash + 1;
        }
        const std::string where = objectPath.empty() ? "the root" : "\"" + objectPath + "\"";

        // The component: by type, and by index among those of that type when there are several.
        const std::string typeName = text("component", true);
        // Type names are compared exactly, so naming a base type does not find a component
        // registered under a derived one.
        std::vector<Component*> matches;
        for (std::size_t c = 0; c < target->GetComponentCount(); ++c)
            if (target->GetComponentAt(c).GetTypeName() == typeName)
                matches.push_back(&target->GetComponentAt(c));
        if (matches.empty())
            ThrowLoadError(File, JoinPointer(p, "component"),
                           "no " + typeName + " on " + where + " of \"" + prefabPath + "\"");
        // With a single match the index may be left out; with three, it is required and runs from
        // 0 to 2.
        std::size_t index = 0;
        if (auto ix = entry.find("index"); ix != entry.end()) {
            // The parser stores non-negative integers as unsigned, so -1 and 1.5 fail the kind
            // test before a value is read. The subtraction in the message cannot wrap, because an
            // empty list was refused above.
            if (!ix->is_number_unsigned() || ix->get<std::uint64_t>() >= matches.size())
                ThrowLoadError(File, JoinPointer(p, "index"),
                               "expected an index from 0 to " + std::to_string(matches.size() - 1) + " (" +
                                   std::to_string(matches.size()) + " " + typeName + " on " + where +
                                   "), got " + DescribeJson(*ix));
            index = static_cast<std::size_t>(ix->get<std::uint64_t>());
        } else if (matches.size() > 1) {
            ThrowLoadError(File, p,
                           std::to_string(matches.size()) + " " + typeName + " on " + where +
                               ": say which with \"index\"");
        }

        const std::string field = text("field", true);
        auto value = entry.find("value");
        // Only a missing member is refused. An explicit null counts as a value, which ResolveRef
        // turns into no target.
        if (value == entry.end()) ThrowLoadError(File, p, "an override needs a \"value\"");
        // The field name is not checked yet; whether the component has such a field shows only
        // when its Fields method runs.
        _overrides.push_back({matches[index], &*value, field, p});
    }
}

// Passes a reader to the Fields method of each queued component. This has to wait for the whole
// tree, because ResolveRef looks in _ids: a component of the first object may refer to id 7 on the
// last one.
void SceneLoader::ReadFields() {
    for (const auto& p : _pending) {
        // These three members were already handled by CreateObject and are not fields of the
        // component, so they are named to the reader up front.
        JsonFieldReader reader(*p.Json, p.Pointer, *this, {"type", "id", "enabled"});
        reader.Owner = &p.Target->GetGameObject();
        p.Target->Fields(reader);
        // Runs after Fields, since only then is it known which members the component asked for.
        reader.CheckUnknownMembers(p.Target->GetTypeName());
    }
    _pending.clear();
    // After the file's own components, so that a value naming one of them finds it filled.
    for (const auto& o : _overrides) {
        // Overrides are applied in file order, so when two set the same field the later one is
        // written last.
        JsonFieldReader reader =
            JsonFieldReader::ForOneField(*o.Value, JoinPointer(o.Pointer, "value"), o.Field, *this);
        reader.Owner = &o.Target->GetGameObject();
        o.Target->Fields(reader);
        // Without this test a misspelled field name would match nothing and the override would
        // have no effect, with no message.
        if (!reader.WasVisited(o.Field))
            ThrowLoadError(File, JoinPointer(o.Pointer, "field"),
                           "unknown field \"" + o.Field + "\" for " + o.Target->GetTypeName());
    }
    _overrides.clear();
}

// An integer is looked up among the ids of this file, a string is loaded as a Config asset, and
// null means no target. The result is an untyped Object, so whether it suits the field is for the
// caller to check.
Object* SceneLoader::ResolveRef(const json& value, const std::string& pointer) {
    if (value.is_null()) return nullptr;
    if (value.is_number_integer()) {
        const auto id = value.get<std::int64_t>();
        auto it = _ids.find(id);
        if (it == _ids.end())
            ThrowLoadError(File, pointer,
                           "no object or component with id " + std::to_string(id) + " in this file");
        return it->second;
    }
    if (value.is_string()) {
        std::string path;
        return ResolveAsset(value, AssetKind::Config, pointer, path);
    }
    // ThrowLoadError does not return, so no value is needed after it.
    ThrowLoadError(File, pointer,
                   "expected an id (integer), an asset path (string) or null, got " + DescribeJson(value));
}

// Checking the name while loading ties a wrong one to its place in the file.
void SceneLoader::CheckSceneName(const std::string& name, const std::string& pointer) {
    // Without a build list (a tool loading one file) there is nothing to check against.
    if (_manager->GetBuildList().empty() || _manager->FindBuildIndex(name) >= 0) return;
    ThrowLoadError(File, pointer, "no scene named \"" + name + "\" in the build list");
}

// Checks that a path names an existing file without loading it.
void SceneLoader::CheckAddress(const std::string& path, const std::string& pointer) {
    if (!_assets) return;
    // An empty text from CheckPath means the path is acceptable. This comes first, so a refused
    // path gets the resolver's explanation instead of a missing-file message.
    if (auto problem = _assets->CheckPath(path); !problem.empty()) ThrowLoadError(File, pointer, problem);
    // With an error code, is_regular_file returns false on failure instead of throwing, so a file
    // that cannot be queried is reported like a missing one.
    std::error_code error;
    if (!std::filesystem::is_regular_file(_assets->GetFullPath(path), error))
        ThrowLoadError(File, pointer, "no file \"" + path + "\" under the assets folder");
}

// Hands back the asset and, through path, the string it was named by. For a null value path is
// left untouched; for a string it is set before loading is tried.
Object* SceneLoader::ResolveAsset(const json& value, AssetKind kind, const std::string& pointer,
                                  std::string& path) {
    if (value.is_null()) return nullptr;
    if (!value.is_string())
        ThrowLoadError(File, pointer, "expected an asset path (string), got " + DescribeJson(value));
    path = value.get<std::string>();
    if (!_assets) ThrowLoadError(File, pointer, "assets cannot be loaded here");
    try {
        return &_assets->LoadAsset(path, kind);
    } catch (const LoadException& e) {
        // The asset's own problem is more useful than the reference to it, unless it is missing.
        const LoadError& inner = e.GetError();
        // All three tests are needed to tell a missing asset from a problem inside it. If this
        // file names B and B names a missing C, the error from B has another message and passes
        // through, still pointing into B. The comparison depends on the exact text "file not
        // found", so that wording must not change on one side alone.
        if (inner.File == _assets->GetDisplayPath(path) && inner.Message == "file not found" &&
            inner.Pointer.empty())
            ThrowLoadError(File, pointer, "asset \"" + path + "\" not found");
        if (inner.File == path) ThrowLoadError(File, pointer, inner.Message); // a path the database refused
        // Rethrows the same exception, keeping the file and pointer of the asset where the problem
        // lies.
        throw;
    }
}

} // namespace platform::scene
