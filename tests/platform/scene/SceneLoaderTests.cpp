/*
 * Writes small asset folders to disk, starts a headless engine on them and checks what the loader
 * builds or which error it throws. Start(0) loads the first scene of build.json, and prefabs and
 * configs come in through the paths that scene names. Good files are checked field by field on the
 * live objects. Bad ones must give a LoadException with file, JSON pointer and message, mostly
 * driven from tables of cases. The files have to be written before Start, because that is when
 * they are read. The last part uses a component of its own to test the rules a field can declare.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/scene/SceneManager.h"
#include "support/HeadlessEngine.h"
#include "support/TestComponents.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <string_view>

using namespace platform::scene;
using support::Probe;

namespace {

// The folder is declared before the engine, so it is destroyed after it and exists for the
// engine's whole life. The engine is held by pointer because the build list has to be written
// before it is made.
struct LoaderTest : ::testing::Test {
    support::TempAssets files;
    std::unique_ptr<support::HeadlessEngine> engine;
    void SetUp() override {
        support::ProbeLog().clear();
        files.WriteBuildList({{"Game", "scenes/Game.json"}});
        engine = std::make_unique<support::HeadlessEngine>(support::HeadlessEngineSettings{
            .Assets = files.GetRoot(), .RegisterTypes = support::RegisterTestTypes});
    }
    // Gives a path the form in which errors name a file: the full path with forward slashes.
    std::string Display(const std::string& path) const { return (files.GetRoot() / path).generic_string(); }
};

TEST_F(LoaderTest, ASceneFileLoadsEveryFieldKindWithForwardReferencesPrefabsAndConfigs) {
    // Fast and Slow name each other as _next. Loading must not chase this circle forever, so a
    // config has to be known by its path before its own references are followed.
    files.Write("configs/Fast.json",
                R"({"type": "TestConfig", "_speed": 9.5, "_name": "fast", "_next": "configs/Slow.json"})");
    files.Write("configs/Slow.json", R"({"type": "TestConfig", "_speed": 1, "_next": "configs/Fast.json"})");
    files.Write("prefabs/Enemy.json", R"({"name": "Enemy", "tag": "Enemy",
        "components": [{"type": "Probe", "_label": "enemy", "_config": "configs/Fast.json"}]})");
    // The launcher refers to ids 2 and 20 before the file reaches them, so references can be
    // resolved only when the objects exist. Id 2 is an object and 20 its Probe; "_anchor": 2 asks
    // for the object's transform. The second root is inactive and its Probe disabled, and the
    // third is a prefab instance with its own name and position.
    files.Write("scenes/Game.json", R"({"objects": [
        {"id": 1, "name": "Launcher", "layer": 3, "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
         "components": [{"type": "Probe", "id": 10, "_label": "launcher", "_speed": 2.5, "_count": 3, "_flag": true,
                         "_mode": 2, "_direction": [0, 0, 1], "_tint": [1, 0, 0], "_items": [4, 5],
                         "_entries": [{"name": "a", "weight": 7}],
                         "_other": 2, "_peer": 20, "_anchor": 2, "_config": "configs/Fast.json",
                         "_template": "prefabs/Enemy.json",
                         "_onFire": [{"target": 20, "method": "Add", "arg": 4}, {"target": 2, "method": "Fire"}]}]},
        {"id": 2, "name": "Target", "active": false, "components": [{"type": "Probe", "id": 20, "enabled": false}],
         "children": [{"name": "Child"}]},
        {"id": 3, "prefab": "prefabs/Enemy.json", "name": "Enemy A", "transform": {"position": [0, 0, 9]}}
    ]})");
    engine->Start(0);
    Scene& scene = engine->GetScenes().GetActiveScene();
    EXPECT_EQ(scene.GetName(), "Game");
    ASSERT_EQ(scene.GetRootObjects().size(), 3u);
    GameObject& launcher = *scene.GetRootObjects()[0];
    GameObject& target = *scene.GetRootObjects()[1];
    GameObject& enemy = *scene.GetRootObjects()[2];
    auto& p = launcher.GetComponent<Probe>();
    EXPECT_EQ(launcher.GetLayer(), 3);
    EXPECT_EQ(launcher.GetTransform().GetLocalScale(), glm::vec3(2));
    // Compared with a tolerance, since an angle read back from a rotation need not be exactly the
    // 90 that was written.
    EXPECT_NEAR(launcher.GetTransform().GetLocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(p.Speed, 2.5f);
    EXPECT_EQ(p.Count, 3);
    EXPECT_TRUE(p.Flag);
    EXPECT_EQ(p.Kind, support::Mode::Fast);
    // The file gives three numbers for the colour; the missing alpha becomes 1.
    EXPECT_EQ(p.Tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(p.Items, (std::vector<int>{4, 5}));
    ASSERT_EQ(p.Entries.size(), 1u);
    EXPECT_EQ(p.Entries[0].Weight, 7);
    EXPECT_EQ(p.Other.TryGet(), &target);
    EXPECT_EQ(p.Peer.TryGet(), target.TryGetComponent<Probe>());
    EXPECT_EQ(p.Anchor.TryGet(), &target.GetTransform());
    ASSERT_TRUE(p.Config);
    EXPECT_EQ(p.Config->Speed, 9.5f);
    // Going from Fast to Slow and back ends at the same object, not at a second copy of Fast.
    EXPECT_EQ(p.Config->Next->Next.TryGet(), p.Config.TryGet()) << "configs are shared by path";
    EXPECT_FALSE(target.IsActiveSelf());
    EXPECT_FALSE(target.GetComponent<Probe>().IsEnabled());
    EXPECT_EQ(enemy.GetName(), "Enemy A");
    // The instance writes a name and a position of its own. The tag comes from the prefab, as does
    // the config, which is the same shared object that the launcher holds.
    EXPECT_EQ(enemy.GetTag(), "Enemy");
    EXPECT_EQ(enemy.GetTransform().GetLocalPosition(), glm::vec3(0, 0, 9));
    EXPECT_EQ(enemy.GetComponent<Probe>().Config.TryGet(), p.Config.TryGet());
    ASSERT_TRUE(p.Template);
    // A prefab named by a field is kept as a template in a holder scene of its own. It is
    // therefore neither among the three roots above nor in the hook log below.
    EXPECT_EQ(&p.Template->GetRoot().GetScene(), &p.Template->GetHolder())
        << "templates stay out of live scenes";

    // Runs two calls: Add with 4 on component 20, and Fire on object 2, which has to find the
    // Probe there. Both reach the target although it is inactive and its Probe disabled.
    EXPECT_TRUE(p.OnFire.Invoke());
    EXPECT_EQ(target.GetComponent<Probe>().Added, 4);
    EXPECT_EQ(target.GetComponent<Probe>().Fired, 1)
        << "an object id names its first component with the method";
    // Every Awake comes before the first OnEnable. The target is inactive and gets neither; its
    // only entry is the Fire just invoked, under the default label. There is no Start, as no frame
    // has been stepped.
    EXPECT_EQ(support::ProbeLog(),
              (std::vector<std::string>{"launcher:Awake", "enemy:Awake", "launcher:OnEnable",
                                        "enemy:OnEnable", "probe:Fire"}));
}

TEST_F(LoaderTest, AnInstanceOverridesFieldsInsideItsPrefabAndAVariantPrefabIsAnInstanceOfAnother) {
    files.Write("configs/Fast.json", R"({"type": "TestConfig", "_speed": 9.5})");
    // Two probes on the root make an index necessary to tell them apart, and the Hand two levels
    // down needs an object path to be reached.
    files.Write("prefabs/Base.json", R"({"name": "Base", "components": [{"type": "Probe", "_label": "first"},
        {"type": "Probe", "_label": "second", "_count": 1}],
        "children": [{"name": "Arm", "children": [{"name": "Hand", "components": [
            {"type": "Probe", "_label": "hand", "_speed": 1, "_entries": [{"name": "a", "weight": 1}], "_items": [1]}]}]}]})");
    // The variant changes the hand's speed and the second root probe; the scene then changes the
    // hand again, a list wholesale and a reference to one of its own objects.
    files.Write("prefabs/Variant.json", R"({"prefab": "prefabs/Base.json", "name": "Variant", "overrides": [
        {"object": "Arm/Hand", "component": "Probe", "field": "_speed", "value": 4},
        {"component": "Probe", "index": 1, "field": "_count", "value": 7}]})");
    // An override's path starts below the instance's root, and an override without "object" means
    // the root itself. The "_other": 1 is an id of this scene file, not of the prefab.
    files.Write("scenes/Game.json", R"({"objects": [
        {"id": 1, "name": "Target"},
        {"prefab": "prefabs/Variant.json", "name": "Copy", "overrides": [
            {"object": "Arm/Hand", "component": "Probe", "field": "_label", "value": "mine"},
            {"object": "Arm/Hand", "component": "Probe", "field": "_items", "value": [5, 6]},
            {"object": "Arm/Hand", "component": "Probe", "field": "_other", "value": 1},
            {"object": "Arm/Hand", "component": "Probe", "field": "_config", "value": "configs/Fast.json"}]},
        {"prefab": "prefabs/Base.json"}
    ]})");
    engine->Start(0);
    const auto& roots = engine->GetScenes().GetActiveScene().GetRootObjects();
    ASSERT_EQ(roots.size(), 3u);
    // Returns the root's two probes in order, then the Hand's, so indices 0, 1 and 2 mean the same
    // for each instance. The root must have an "Arm/Hand" with a Probe.
    const auto probes = [](const GameObject& root) {
        std::vector<Probe*> out;
        root.GetComponents(out);
        out.push_back(&root.GetTransform().TryFind("Arm/Hand")->GetGameObject().GetComponent<Probe>());
        return out;
    };
    const std::vector<Probe*> copy = probes(*roots[1]), plain = probes(*roots[2]);
    EXPECT_EQ(roots[1]->GetName(), "Copy");
    EXPECT_EQ(copy[0]->Count, 0) << "the index names the second probe, not the first";
    EXPECT_EQ(copy[1]->Count, 7);
    // The layers apply from the inside out: the base says 1, the variant 4, and the scene does not
    // touch this field, so 4 remains. The label, which the scene does override, goes from "hand"
    // to "mine".
    EXPECT_EQ(copy[2]->Speed, 4.0f) << "the variant's override stays under the instance's";
    EXPECT_EQ(copy[2]->Label, "mine");
    // A list is replaced as a whole: [1] becomes [5, 6], not [1, 5, 6].
    EXPECT_EQ(copy[2]->Items, (std::vector<int>{5, 6}));
    ASSERT_EQ(copy[2]->Entries.size(), 1u) << "fields not overridden keep the prefab's values";
    EXPECT_EQ(copy[2]->Entries[0].Weight, 1);
    EXPECT_EQ(copy[2]->Other.TryGet(), roots[0]);
    ASSERT_TRUE(copy[2]->Config);
    EXPECT_EQ(copy[2]->Config->Speed, 9.5f);
    // This instance comes from the same base after the variant was used, so a variant that wrote
    // into the base's data would show here as 7.
    EXPECT_EQ(plain[1]->Count, 1) << "the base prefab is not changed by its variant";
    EXPECT_EQ(plain[2]->Speed, 1.0f);
    EXPECT_EQ(plain[2]->Label, "hand");

    // A file's numbers stay within a million; a copy repeats what the program made, however far.
    copy[2]->Speed = 5e7f;
    GameObject& again = engine->GetScenes().Instantiate(*roots[1]);
    // Had the copy gone through the file rules, 5e7 would be refused as larger than 1000000.
    EXPECT_EQ(probes(again)[2]->Speed, 5e7f);
}

// One broken file and the single error expected from it. The file at fault and the file named can
// differ, because an error belongs where the bad thing is written.
struct BadFile {
    const char* Name;
    const char* File;      ///< path of the broken file
    const char* Text;      ///< nullptr: the file is missing
    const char* ErrorFile; ///< the file the message names
    // JSON pointer within ErrorFile, compared exactly. Empty means the file as a whole, as for
    // text that does not parse.
    const char* Pointer;
    const char* Message; ///< part of the message
};

// A row may break the scene itself, "configs/C.json" or "prefabs/Loop.json"; for the last two the
// test writes a scene that leads to the file. A missing scene is blamed on build.json, where its
// path stands. The override rows rely on "prefabs/Two.json", which the test writes for each case.
const BadFile kBadFiles[] = {
    {"missing scene file", "scenes/Game.json", nullptr, "build.json", "/scenes/0/path",
     "scene file \"scenes/Game.json\" not found"},
    {"malformed JSON", "scenes/Game.json", R"({"objects": [{"name": "A", )", "scenes/Game.json", "",
     "malformed JSON"},
    {"number too large for any type", "scenes/Game.json", R"({"objects": [{"layer": 1e99999}]})",
     "scenes/Game.json", "", "number overflow"},
    {"not a scene", "scenes/Game.json", R"([1, 2])", "scenes/Game.json", "", "expected a scene object"},
    {"unknown component type", "scenes/Game.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
     "scenes/Game.json", "/objects/0/components/0/type", "unknown component type \"Nope\""},
    {"unknown field", "scenes/Game.json", R"({"objects": [{"components": [{"type": "Probe", "_sped": 1}]}]})",
     "scenes/Game.json", "/objects/0/components/0/_sped", "unknown field \"_sped\" for Probe"},
    {"unknown object member", "scenes/Game.json", R"({"objects": [{"nmae": "A"}]})", "scenes/Game.json",
     "/objects/0/nmae", "unknown member"},
    {"wrong value type", "scenes/Game.json",
     R"({"objects": [{"components": [{"type": "Probe", "_speed": "fast"}]}]})", "scenes/Game.json",
     "/objects/0/components/0/_speed", "expected a number, got a string"},
    {"wrong element type", "scenes/Game.json",
     R"({"objects": [{"components": [{"type": "Probe", "_items": [1, true]}]}]})", "scenes/Game.json",
     "/objects/0/components/0/_items/1", "expected an integer"},
    {"wrong vector size", "scenes/Game.json", R"({"objects": [{"transform": {"position": [1, 2]}}]})",
     "scenes/Game.json", "/objects/0/transform/position", "expected an array of 3 numbers"},
    {"dangling id", "scenes/Game.json", R"({"objects": [{"components": [{"type": "Probe", "_other": 42}]}]})",
     "scenes/Game.json", "/objects/0/components/0/_other", "no object or component with id 42"},
    {"reference of the wrong type", "scenes/Game.json",
     R"({"objects": [{"id": 1}, {"components": [{"type": "Probe", "_peer": 1}]}]})", "scenes/Game.json",
     "/objects/1/components/0/_peer", "is not a Probe"},
    {"duplicate id", "scenes/Game.json", R"({"objects": [{"id": 1}, {"id": 1}]})", "scenes/Game.json",
     "/objects/1/id", "used twice"},
    {"unknown event method", "scenes/Game.json",
     R"({"objects": [{"components": [{"type": "Probe", "id": 5, "_onFire": [{"target": 5, "method": "Explode"}]}]}]})",
     "scenes/Game.json", "/objects/0/components/0/_onFire/0/method", "no method \"Explode\""},
    {"missing prefab", "scenes/Game.json", R"({"objects": [{"prefab": "prefabs/Gone.json"}]})",
     "scenes/Game.json", "/objects/0/prefab", "asset \"prefabs/Gone.json\" not found"},
    {"prefab containing itself", "prefabs/Loop.json", R"({"children": [{"prefab": "prefabs/Loop.json"}]})",
     "prefabs/Loop.json", "", "the prefab contains itself"},
    {"broken config", "configs/C.json", R"({"type": "TestConfig", "_speed": [1]})", "configs/C.json",
     "/_speed", "expected a number, got an array"},
    {"scene name not in the build list", "configs/C.json",
     R"({"type": "TestConfig", "_levels": ["Game", "Level_9"]})", "configs/C.json", "/_levels/1",
     "no scene named \"Level_9\" in the build list"},
    {"path out of the assets folder", "scenes/Game.json", R"({"objects": [{"prefab": "../secret.json"}]})",
     "scenes/Game.json", "/objects/0/prefab", "must not leave the assets folder"},
    {"layer out of range", "scenes/Game.json", R"({"objects": [{"layer": 40}]})", "scenes/Game.json",
     "/objects/0/layer", "from 0 to 31"},
    {"override of an object the prefab lacks", "scenes/Game.json",
     R"({"objects": [{"prefab": "prefabs/Two.json", "overrides": [{"object": "Arm/Hnad", "component": "Probe", "field": "_count", "value": 1}]}]})",
     "scenes/Game.json", "/objects/0/overrides/0/object",
     "no object \"Hnad\" under \"Arm\" of \"prefabs/Two.json\""},
    {"override of a component the object lacks", "scenes/Game.json",
     R"({"objects": [{"prefab": "prefabs/Two.json", "overrides": [{"component": "TestConfig", "field": "_speed", "value": 1}]}]})",
     "scenes/Game.json", "/objects/0/overrides/0/component", "no TestConfig on the root"},
    {"override of one of several components without an index", "scenes/Game.json",
     R"({"objects": [{"prefab": "prefabs/Two.json", "overrides": [{"component": "Probe", "field": "_count", "value": 1}]}]})",
     "scenes/Game.json", "/objects/0/overrides/0", "2 Probe on the root: say which with \"index\""},
    {"override index past the components", "scenes/Game.json",
     R"({"objects": [{"prefab": "prefabs/Two.json", "overrides": [{"component": "Probe", "index": 2, "field": "_count", "value": 1}]}]})",
     "scenes/Game.json", "/objects/0/overrides/0/index", "expected an index from 0 to 1"},
    {"override of a field the type lacks", "scenes/Game.json",
     R"({"objects": [{"prefab": "prefabs/Two.json", "overrides": [{"object": "Arm", "component": "Probe", "field": "_cuont", "value": 1}]}]})",
     "scenes/Game.json", "/objects/0/overrides/0/field", "unknown field \"_cuont\" for Probe"},
    {"override value of the wrong kind", "scenes/Game.json",
     R"({"objects": [{"prefab": "prefabs/Two.json", "overrides": [{"object": "Arm", "component": "Probe", "field": "_count", "value": "3"}]}]})",
     "scenes/Game.json", "/objects/0/overrides/0/value", "expected an integer, got a string"},
    {"override naming an id the file lacks", "scenes/Game.json",
     R"({"objects": [{"prefab": "prefabs/Two.json", "overrides": [{"object": "Arm", "component": "Probe", "field": "_other", "value": 7}]}]})",
     "scenes/Game.json", "/objects/0/overrides/0/value", "no object or component with id 7"},
    {"overrides without a prefab", "scenes/Game.json", R"({"objects": [{"overrides": []}]})",
     "scenes/Game.json", "/objects/0/overrides", "only a prefab instance"},
    {"override member misspelt", "scenes/Game.json",
     R"({"objects": [{"prefab": "prefabs/Two.json", "overrides": [{"objcet": "Arm", "component": "Probe", "field": "_count", "value": 1}]}]})",
     "scenes/Game.json", "/objects/0/overrides/0/objcet", "unknown member \"objcet\" of an override"},
    {"broken override in a variant prefab", "prefabs/Loop.json",
     R"({"prefab": "prefabs/Two.json", "overrides": [{"object": "Arm", "component": "Probe", "field": "_speed", "value": [1]}]})",
     "prefabs/Loop.json", "/overrides/0/value", "expected a number, got an array"},
};

TEST_F(LoaderTest, EveryFileProblemGivesOneMessageWithFileAndPointer) {
    for (const BadFile& c : kBadFiles) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own folder and engine, so no file or loaded asset carries over to the
        // next.
        support::TempAssets dir;
        dir.WriteBuildList({{"Game", "scenes/Game.json"}});
        if (std::string(c.File) != "scenes/Game.json") {
            // A broken file other than the scene is read only if something names it. A config is
            // reached through a Probe's _config, anything else as the prefab Loop.json, so a new
            // row has to use one of these paths.
            const bool config = std::string(c.File).starts_with("configs/");
            dir.Write(
                "scenes/Game.json",
                config ? R"({"objects": [{"components": [{"type": "Probe", "_config": "configs/C.json"}]}]})"
                       : R"({"objects": [{"prefab": "prefabs/Loop.json"}]})");
        }
        // A row without text leaves its file unwritten, which is how the missing scene is made.
        if (c.Text) dir.Write(c.File, c.Text);
        // Two probes on the root and one on Arm. An override of the root's Probe is thus ambiguous
        // without an index and takes 0 or 1, while one on Arm needs none. Hand is there for the
        // row that misspells it.
        dir.Write("prefabs/Two.json", R"({"components": [{"type": "Probe"}, {"type": "Probe"}],
            "children": [{"name": "Arm", "components": [{"type": "Probe"}], "children": [{"name": "Hand"}]}]})");
        support::HeadlessEngine e({.Assets = dir.GetRoot(), .RegisterTypes = support::RegisterTestTypes});
        try {
            e.Start(0);
            // Reached only if Start accepted the broken file.
            ADD_FAILURE() << "no error";
        } catch (const LoadException& ex) {
            const LoadError& err = ex.GetError();
            const std::string expectedFile = std::string(c.ErrorFile).starts_with("..")
                                                 ? c.ErrorFile
                                                 : (dir.GetRoot() / c.ErrorFile).generic_string();
            EXPECT_EQ(err.File, expectedFile);
            EXPECT_EQ(err.Pointer, c.Pointer);
            // Only part of the message is compared, so its wording may grow, while file and
            // pointer must match exactly.
            EXPECT_NE(err.Message.find(c.Message), std::string::npos) << err.Message;
            // The whole error has to fit on one line, also when the JSON itself is malformed.
            EXPECT_EQ(err.ToString().find('\n'), std::string::npos);
        }
        EXPECT_TRUE(e.GetScenes().GetLoadedScenes().empty()) << "a broken scene is not kept";
    }
}

namespace {

// `levels` objects, each the only child of the one before.
std::string Chain(int levels) {
    // Opens levels - 1 parents, writes the innermost object and closes the parents again. Chain(1)
    // is a single object, and Chain(2) is {"name": "o", "children": [{"name": "o"}]}.
    std::string text;
    for (int i = 1; i < levels; ++i)
        text += R"({"name": "o", "children": [)";
    text += R"({"name": "o"})";
    for (int i = 1; i < levels; ++i)
        text += "]}";
    return text;
}

// `depth` counts from 1 for the object `pointer` already names, so depth 1 returns it unchanged
// and depth 65 appends "/children/0" 64 times.
std::string ChildPointer(std::string pointer, int depth) {
    for (int i = 1; i < depth; ++i)
        pointer += "/children/0";
    return pointer;
}

} // namespace

// A hierarchy thousands of levels deep once overflowed the stack in the loader and in the world
// transforms; the limit is 64 levels, counted through prefab instances too.
TEST_F(LoaderTest, ObjectsNestedDeeperThanTheLimitAreAnErrorAtTheFirstObjectPastIt) {
    struct Case {
        const char* Name;
        std::string Scene;
        std::string Prefab;  // prefabs/Deep.json, when the case needs it
        std::string Pointer; // empty: the scene loads
    };
    // 64 levels load and 65 do not. Ten thousand give the same pointer as 65, so the loader stops
    // at the first object too deep rather than after reading them all. In the prefab cases the
    // parent "a" is level 1: a chain of 63 ends at level 64 and fits, one of 64 would end at 65.
    const Case cases[] = {
        {"at the limit", "{\"objects\": [" + Chain(64) + "]}", "", ""},
        {"one level past it", "{\"objects\": [" + Chain(65) + "]}", "", ChildPointer("/objects/0", 65)},
        {"ten thousand levels", "{\"objects\": [" + Chain(10000) + "]}", "", ChildPointer("/objects/0", 65)},
        {"a prefab that fits under its parent",
         R"({"objects": [{"name": "a", "children": [{"prefab": "prefabs/Deep.json"}]}]})", Chain(63), ""},
        {"a prefab that does not",
         R"({"objects": [{"name": "a", "children": [{"prefab": "prefabs/Deep.json"}]}]})", Chain(64),
         "/objects/0/children/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        support::TempAssets dir;
        dir.WriteBuildList({{"Game", "scenes/Game.json"}});
        dir.Write("scenes/Game.json", c.Scene);
        if (!c.Prefab.empty()) dir.Write("prefabs/Deep.json", c.Prefab);
        support::HeadlessEngine e({.Assets = dir.GetRoot(), .RegisterTypes = support::RegisterTestTypes});
        // An empty pointer marks the cases that must load; there is no error to compare, so the
        // rest of the loop body is skipped.
        if (c.Pointer.empty()) {
            EXPECT_NO_THROW(e.Start(0));
            continue;
        }
        try {
            e.Start(0);
            ADD_FAILURE() << "accepted";
        } catch (const LoadException& ex) {
            // The scene is named even when the objects too many are inside the prefab. The pointer
            // then stops at the instance, since the prefab by itself is not at fault.
            EXPECT_EQ(ex.GetError().File, (dir.GetRoot() / "scenes/Game.json").generic_string());
            EXPECT_EQ(ex.GetError().Pointer, c.Pointer);
            EXPECT_EQ(ex.GetError().Message, "objects are nested deeper than 64 levels");
        }
    }
}

TEST_F(LoaderTest, PathsFromFilesNeverLeaveTheAssetsFolderEvenThroughALink) {
    support::ScratchDir outside{"bx-outside"};
    { std::ofstream(outside / "Evil.json") << R"({"objects": [{"name": "Evil"}]})"; }
    struct Case {
        const char* Name;
        std::string Path;
        const char* Message;
    };
    const Case cases[] = {
        {"way up", "../" + outside.Path().filename().string() + "/Evil.json", "must not leave"},
        {"absolute", (outside / "Evil.json").string(), "relative to the assets folder"},
        {"system file", "/etc/passwd", "relative to the assets folder"},
        {"link out", "out/Evil.json", "lead out of the assets folder"},
        // A sibling folder whose name begins with the assets folder's own is still outside.
        {"link to a sibling named alike", "sibling/Evil.json", "lead out of the assets folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        support::TempAssets dir;
        std::filesystem::create_symlink(outside.Path(), dir.GetRoot() / "out");
        // With a root such as /tmp/abc the sibling is /tmp/abc-x. Comparing the paths as plain
        // text would find the root's name at its start and take it for a folder inside.
        const std::filesystem::path sibling = dir.GetRoot().string() + "-x";
        std::filesystem::create_directory(sibling);
        std::filesystem::copy_file(outside / "Evil.json", sibling / "Evil.json");
        std::filesystem::create_directory_symlink(sibling, dir.GetRoot() / "sibling");
        // The sibling lies beside the temporary folder, not in it, so it needs its own cleanup.
        // The destructor runs at the end of each round, also when an exception leaves it.
        struct RemoveSibling {
            std::filesystem::path Path;
            ~RemoveSibling() { std::filesystem::remove_all(Path); }
        } removeSibling{sibling};
        // The path under test is the scene path in the build list itself, so build.json is the
        // file the error must name.
        dir.WriteBuildList({{"Evil", c.Path}});
        support::HeadlessEngine e({.Assets = dir.GetRoot(), .RegisterTypes = support::RegisterTestTypes});
        try {
            e.Start(0);
            ADD_FAILURE() << "the scene outside was loaded";
        } catch (const LoadException& ex) {
            EXPECT_EQ(ex.GetError().File, (dir.GetRoot() / "build.json").generic_string());
            EXPECT_EQ(ex.GetError().Pointer, "/scenes/0/path");
            EXPECT_NE(ex.GetError().Message.find(c.Message), std::string::npos) << ex.GetError().Message;
        }
        // No object of the outside file may have been created, not even one left over from a load
        // that failed later.
        EXPECT_EQ(e.TryFind("Evil"), nullptr);

        // A prefab through the same link is refused where the scene names it.
        dir.WriteBuildList({{"Game", "scenes/Game.json"}});
        // The scene is now a proper one inside the folder and only its prefab leads out. The error
        // therefore moves from the build list to the place in the scene that names the prefab.
        dir.Write("scenes/Game.json", R"({"objects": [{"prefab": "out/Evil.json"}]})");
        support::HeadlessEngine p({.Assets = dir.GetRoot(), .RegisterTypes = support::RegisterTestTypes});
        try {
            p.Start(0);
            ADD_FAILURE() << "the prefab outside was loaded";
        } catch (const LoadException& ex) {
            EXPECT_EQ(ex.GetError().Pointer, "/objects/0/prefab");
            EXPECT_NE(ex.GetError().Message.find("lead out"), std::string::npos) << ex.GetError().Message;
        }
    }

    // A link that stays inside is an ordinary folder.
    support::TempAssets dir;
    dir.Write("real/Game.json", R"({"objects": [{"name": "Inside"}]})");
    // What counts is where a link ends, not that it is one: "alias" leads to "real" in the same
    // folder, and the scene loads through it.
    std::filesystem::create_directory_symlink(dir.GetRoot() / "real", dir.GetRoot() / "alias");
    dir.WriteBuildList({{"Game", "alias/Game.json"}});
    support::HeadlessEngine e({.Assets = dir.GetRoot(), .RegisterTypes = support::RegisterTestTypes});
    e.Start(0);
    EXPECT_NE(e.TryFind("Inside"), nullptr);
}

TEST_F(LoaderTest, UnknownSceneNamesAndIndicesAreFatalErrorsOfTheBuildList) {
    files.Write("scenes/Game.json", R"({"objects": []})");
    engine->Start(0);
    // Unlike Start, which throws, a load asked for while running returns an operation that is
    // already done and failed. The error is kept by the engine as its fatal error.
    auto op = engine->GetScenes().LoadSceneAsync("Level_99");
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->HasFailed());
    const auto& fatal = engine->GetEngine().TryGetFatalError();
    // Asserted first, since the lines below read through the optional.
    ASSERT_TRUE(fatal.has_value());
    EXPECT_EQ(fatal->File, Display("build.json"));
    EXPECT_EQ(fatal->Pointer, "/scenes");
    EXPECT_NE(fatal->Message.find("no scene named \"Level_99\""), std::string::npos);

    support::TempAssets empty;
    empty.Write("build.json", R"({"scenes": []})");
    // No types are registered, and none are needed: an empty build list fails before any component
    // is read.
    support::HeadlessEngine e({.Assets = empty.GetRoot(), .RegisterTypes = {}});
    try {
        e.Start(0);
        ADD_FAILURE() << "no error";
    } catch (const LoadException& ex) {
        EXPECT_EQ(ex.GetError().Message, "the build list is empty");
    }
}

} // namespace

namespace {

/// Fields that declare what a designer may write.
class Ranged final : public platform::scene::Component {
public:
    support::Mode Kind = support::Mode::Off;
    int Wallets = 3;
    float Fps = 60.0f;
    std::vector<int> Slots;
    platform::scene::Ref<platform::scene::GameObject> Host;
    platform::scene::AssetRef<support::TestConfig> Config;
    // The default is one of the built-in names, so a file that leaves _icon out still ends with a
    // valid value.
    std::string Icon = "dot";
    std::string Badge;
    float Depth = 0.0f;
    // The default 0 lies outside the declared range from 1 to 9, so only a value from the file can
    // be valid.
    int Seats = 0;
    platform::scene::Ref<platform::scene::GameObject> Part;
    // Ties each member to its key in the file and to the rule its value must keep. The cases below
    // test these rules one by one, so a changed range or option needs its messages changed with
    // it.
    void Fields(platform::scene::FieldVisitor& v) override {
        // Static, so the names outlive this call. They also appear in the error for a mistyped
        // name, in this order.
        static constexpr std::array<std::string_view, 2> builtin{"dot", "star"};
        v.Field("_icon", Icon, platform::scene::AssetPathRule{.Builtin = builtin});
        // The two path fields differ on purpose: _icon takes a built-in name or a file but not an
        // empty text, _badge has no built-in names and may be empty.
        v.Field("_badge", Badge, platform::scene::AssetPathRule{.AllowEmpty = true});
        // Both ends belong to the range: 0, 1 and 2 are accepted, 7 is not. The enum is checked as
        // its number.
        v.Field("_kind", Kind, {0, 2});
        v.Field("_wallets", Wallets, {0, 3});
        v.Field("_fps", Fps, {1, 240});
        v.Field("_slots", Slots);
        // Required covers both a null written in the file and a key that is missing.
        v.Field("_host", Host, platform::scene::Required);
        v.Field("_config", Config, platform::scene::Required);
        // Has no range of its own, so the general bound for numbers in files applies: -1000000 is
        // still accepted, 2147483648 is not.
        v.Field("_depth", Depth);
        v.Field("_seats", Seats, {1, 9}, platform::scene::Required);
        // The target must be the object that holds this component or one below it; naming an
        // object elsewhere in the scene is an error.
        v.Field("_part", Part, platform::scene::OwnPart);
    }
};

} // namespace

TEST(LoaderRulesTest, ValuesOutsideTheirDeclaredRangeMissingReferencesAndDuplicateKeysAreErrorsAtTheirPlace) {
    struct Case {
        const char* Name;
        const char* Members; // members of the Ranged component after its type
        const char* Pointer;
        const char* Message;
    };
    // The component under test is the only one on the first object, so each expected pointer is
    // this prefix followed by the key.
    const std::string c = "/objects/0/components/0";
    // An empty message marks members that must load. Each of the others breaks one rule and names
    // the key at fault. In the case with the null _host the config is missing as well, and the
    // error must still be the one for _host.
    const Case cases[] = {
        {"enum out of range", R"("_kind": 7)", "/_kind", "expected a value from 0 to 2, got 7"},
        {"negative count", R"("_wallets": -1)", "/_wallets", "from 0 to 3, got -1"},
        {"huge count", R"("_wallets": 9999)", "/_wallets", "from 0 to 3, got 9999"},
        {"zero frame rate", R"("_fps": 0)", "/_fps", "from 1 to 240, got 0"},
        {"reference left null", R"("_host": null)", "/_host", "a reference is required here, got null"},
        {"everything in range", R"("_host": 1, "_config": "configs/C.json", "_kind": 1)", "", ""},
        {"asset never written", R"("_host": 1)", "/_config", "required here and is missing"},
        {"key written twice", R"("_host": 1, "_config": "configs/C.json", "_wallets": 1, "_wallets": 2)",
         "/_wallets", "the key \"_wallets\" is written twice"},
        {"asset paths: built-in, file, empty where allowed",
         R"("_icon": "star", "_badge": "", "_host": 1, "_config": "configs/C.json")", "", ""},
        {"asset path to a file", R"("_icon": "pics/A.png", "_badge": "pics/A.png")", "", ""},
        {"asset path up and out", R"("_icon": "../pics/A.png")", "/_icon",
         "must not leave the assets folder"},
        {"absolute asset path", R"("_badge": "/etc/passwd")", "/_badge", "relative to the assets folder"},
        {"asset path to no file", R"("_badge": "pics/B.png")", "/_badge", "no file \"pics/B.png\" under"},
        {"empty where not allowed", R"("_icon": "")", "/_icon", "must not be empty"},
        {"mistyped built-in name", R"("_icon": "strar")", "/_icon", "not a built-in name (dot, star)"},
        {"unranged number far past any measure", R"("_depth": 2147483648)", "/_depth",
         "expected a number from -1000000 to 1000000 (no measure in a file goes further), got 2147483648"},
        {"unranged number at the bound", R"("_depth": -1000000)", "", ""},
        {"required value never written", R"("_host": 1, "_config": "configs/C.json")", "/_seats",
         "a value is required here and is missing"},
        {"required value out of its range", R"("_seats": 10)", "/_seats", "from 1 to 9, got 10"},
        {"own part: the object itself or one under it", R"("_part": 3)", "", ""},
        {"own part naming an object elsewhere", R"("_part": 2)", "/_part",
         "expected a part of \"Host\" (the object itself or one under it), got \"Other\""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        support::TempAssets files;
        files.WriteBuildList({{"Game", "scenes/Game.json"}});
        files.Write("configs/C.json", R"({"type": "TestConfig"})");
        files.Write("pics/A.png", "a picture");
        // Cases that say nothing about _host get a valid host and config added, so that they fail
        // for their own fault or not at all. A case that writes _host must also write _config
        // itself, unless its absence is the point.
        std::string members = k.Members;
        if (members.find("_host") == std::string::npos)
            members += R"(, "_host": 1, "_config": "configs/C.json")";
        // _seats is filled in the same way. The one case that needs it missing is known by its
        // name, so renaming that case in the table means changing this line as well.
        if (members.find("_seats") == std::string::npos &&
            std::string_view(k.Name) != "required value never written")
            members += R"(, "_seats": 2)";
        // Host (1) holds the component and has the child Arm (3); Other (2) is a separate root. So
        // "_part": 3 is a part of the host and "_part": 2 is not.
        files.Write(
            "scenes/Game.json",
            R"({"objects": [{"id": 1, "name": "Host", "children": [{"id": 3, "name": "Arm"}], "components": [{"type": "Ranged", )" +
                members + R"(}]}, {"id": 2, "name": "Other"}]})");
        support::HeadlessEngine e(
            {.Assets = files.GetRoot(), .RegisterTypes = [](platform::scene::TypeRegistry& r) {
                 // The test types are needed too, because _config points at a TestConfig. Ranged
                 // exists only in this test and is registered beside them.
                 support::RegisterTestTypes(r);
                 r.RegisterComponent<Ranged>("Ranged");
             }});
        if (!*k.Message) {
            EXPECT_NO_THROW(e.Start(0));
            continue;
        }
        try {
            e.Start(0);
            ADD_FAILURE() << "accepted";
        } catch (const LoadException& ex) {
            EXPECT_EQ(ex.GetError().File, (files.GetRoot() / "scenes/Game.json").generic_string());
            EXPECT_EQ(ex.GetError().Pointer, c + k.Pointer);
            EXPECT_NE(ex.GetError().Message.find(k.Message), std::string::npos) << ex.GetError().Message;
        }
    }

    // A nested duplicate names its own place, inside arrays too.
    try {
        // Calls the parser directly, without an engine; "f.json" is just the name put in the
        // message. The repeated key is in the third element of "a", hence the index 2, and the
        // single "b" in the element before it is no duplicate.
        platform::scene::ParseJson(R"({"a": [1, {"b": 1}, {"c": 2, "c": 3}]})", "f.json");
        ADD_FAILURE() << "accepted";
    } catch (const LoadException& ex) {
        EXPECT_EQ(ex.GetError().ToString(), "f.json#/a/2/c: the key \"c\" is written twice in this object");
    }
}
