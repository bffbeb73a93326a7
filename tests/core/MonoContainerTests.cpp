/*
 * Tests the containers that live on scene objects, inside a headless engine: how they chain, when
 * they install, and in what order their lists run. A container does its work when its object is
 * activated, so lists must be filled while the object is inactive; MakeContainer follows that
 * order, and the file tests reach the same state by loading JSON. Lookups climb from a plain
 * container to the scene container and on to the application container. The Log types share one
 * static InstallLog, which must be cleared before a run whose order is to be compared.
 */
#include "core/MonoContainer.h"

#include "core/AMonoInstaller.h"
#include "core/ASOInstaller.h"
#include "core/AppContainer.h"
#include "core/IComponent.h"
#include "core/MonoInstaller.h"
#include "core/RegisterCoreTypes.h"
#include "core/SOInstaller.h"
#include "core/SceneContainer.h"
#include "platform/scene/ConfigAsset.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace scene = platform::scene;

struct Wallets {
    int Amount = 0;
};
// Bound at the scene level only, so finding it from below and missing it from above shows which
// way lookups go.
struct SceneService {};

struct CountingInitializable final : core::IInitializable {
    int Calls = 0;
    void Init() override { ++Calls; }
};

// Binds one service and counts its installs; the initialisable shows how often Init reached it.
class BindingInstaller final : public core::AMonoInstaller {
public:
    // Bound by reference to this member, so the binding is usable only while the component lives.
    // Its address tells a test which installer supplied the service.
    Wallets Service;
    CountingInitializable Initializable;
    int Installs = 0;
    void Install(core::IContainer& container) override {
        ++Installs;
        container.Bind<Wallets>(Service);
        // Registering during Install is early enough: initialisables are called after the
        // installers have run, so this one is still reached in the same Init.
        container.RegisterInitializable(Initializable);
    }
};

// A scene component that registers itself, as the component lists expect.
class SelfRegistering final : public scene::Component, public core::IComponent {
public:
    // Binds under the concrete type and by reference; the scene object keeps ownership.
    void Register(core::IContainer& container) override { container.Bind<SelfRegistering>(*this); }
};
// Can be placed in a component list because it is a scene component, but it lacks
// core::IComponent, so the conversion during install fails.
class NotAComponent final : public scene::Component {};

// A config asset that registers itself, for the asset lists.
class RegisteringConfig final : public scene::ConfigAsset, public core::IComponent {
public:
    void Register(core::IContainer& container) override { container.Bind<RegisteringConfig>(*this); }
};

// Each entry of every list notes its name when it installs or registers, so the order can be read.
std::vector<std::string>& InstallLog() {
    // Built on first use and shared by the whole process, so entries stay until someone clears
    // them.
    static std::vector<std::string> log;
    return log;
}
class LogMonoInstaller final : public core::AMonoInstaller {
public:
    std::string Name;
    void Install(core::IContainer& container) override {
        // The container's own object is bound before any installer runs.
        const bool ownObject = container.Component<scene::GameObject>() == &GetGameObject();
        // A lookup that returns some other object, such as one from a container further up, adds
        // the suffix and so breaks the comparison of the log. With no binding at all, Component
        // throws.
        InstallLog().push_back(Name + (ownObject ? "" : " (own object missing)"));
    }
    // The file's value reaches the member through this visit, so the string must match the key
    // used in the JSON.
    void Fields(scene::FieldVisitor& v) override { v.Field("Name", Name); }
};
class LogSOInstaller final : public core::ASOInstaller {
public:
    std::string Name;
    void Install(core::IContainer&) override { InstallLog().push_back(Name); }
    void Fields(scene::FieldVisitor& v) override { v.Field("Name", Name); }
};
class LogMonoComponent final : public scene::Component, public core::IComponent {
public:
    std::string Name;
    // The container is left untouched: nothing is bound, and only the moment of the call matters.
    void Register(core::IContainer&) override { InstallLog().push_back(Name); }
    void Fields(scene::FieldVisitor& v) override { v.Field("Name", Name); }
};
class LogConfigComponent final : public scene::ConfigAsset, public core::IComponent {
public:
    std::string Name;
    void Register(core::IContainer&) override { InstallLog().push_back(Name); }
    void Fields(scene::FieldVisitor& v) override { v.Field("Name", Name); }
};

struct MonoContainerTest : ::testing::Test {
    support::HeadlessEngine engine;
    // Refers to a scene owned by the engine, so it must stay declared after it.
    scene::Scene& loaded = engine.GetScenes().CreateScene("Test");

    /// An inactive object with a container of kind T; `configure` fills its lists, then the object
    /// is activated, which creates (Awake) the container in a loaded scene.
    template <class T, class F>
    T& MakeContainer(const char* name, F configure) {
        scene::GameObject& o = loaded.CreateObject(name);
        // Comes before AddComponent so that Awake waits until configure has filled the lists.
        o.SetActive(false);
        T& container = o.AddComponent<T>();
        configure(o, container);
        // The install happens inside this call, so an exception from an installer or a list entry
        // comes out here and the caller never receives the container.
        o.SetActive(true);
        return container;
    }
    template <class T>
    T& MakeContainer(const char* name) {
        return MakeContainer<T>(name, [](scene::GameObject&, T&) {});
    }
};

TEST_F(MonoContainerTest, ThreeLevelChainLooksUpwardsOnlyAndInitialisesOnce) {
    BindingInstaller* installer = nullptr;
    auto& app = MakeContainer<core::AppContainer>("App", [&](scene::GameObject& o, core::AppContainer& c) {
        installer = &o.AddComponent<BindingInstaller>();
        // The installer sits on the container's own object, but being there is not what the test
        // relies on: it is put in the list explicitly, before activation.
        c._monoInstallers.push_back(installer);
    });
    ASSERT_EQ(core::AppContainer::Instance(), &app);
    // Activation alone has installed and initialised the container; the test has not called Init
    // yet.
    EXPECT_TRUE(app.IsInstalled());
    EXPECT_EQ(installer->Initializable.Calls, 1);

    auto& sceneContainer = MakeContainer<core::SceneContainer>("Scene");
    ASSERT_EQ(core::SceneContainer::Instance(), &sceneContainer);
    SceneService sceneService;
    // Bound after the container was initialised; lookups still find such late bindings.
    sceneContainer.Bind<SceneService>(sceneService);

    auto& plain = MakeContainer<core::MonoContainer>("Plain");
    // Plain names no top container, so it falls back to the scene container, whose own top is the
    // application container. The lookup passes Plain and Scene before it finds Wallets in App.
    EXPECT_EQ(plain.Component<Wallets>(), &installer->Service); // found two levels up
    EXPECT_EQ(plain.Component<SceneService>(), &sceneService);

    // Lookups never go down the chain.
    SceneService* found = &sceneService;
    EXPECT_FALSE(app.SafeGetComponent(found));
    EXPECT_EQ(found, nullptr);
    EXPECT_THROW(app.Component<SceneService>(), core::InjectorException);

    // Each container binds its own object under the scene-object type; the nearest wins.
    EXPECT_EQ(plain.Component<scene::GameObject>(), &plain.GetGameObject());
    EXPECT_EQ(app.Component<scene::GameObject>(), &app.GetGameObject());

    // A second Init neither installs nor initialises again.
    app.Init();
    app.Install();
    EXPECT_EQ(installer->Installs, 1);
    EXPECT_EQ(installer->Initializable.Calls, 1);
}

TEST_F(MonoContainerTest, SceneContainerWithoutApplicationContainerEndsTheChain) {
    // Instance is process-wide, so this confirms that no application container is left from
    // another test; one would give the scene container a top and spoil the next check.
    ASSERT_EQ(core::AppContainer::Instance(), nullptr);
    auto& sceneContainer = MakeContainer<core::SceneContainer>("Scene");
    EXPECT_EQ(sceneContainer.TryGetContainer()->TopContainer(), nullptr);
    EXPECT_THROW(sceneContainer.Component<Wallets>(), core::InjectorException);
    Wallets* w = nullptr;
    EXPECT_FALSE(sceneContainer.SafeGetComponent(w));
}

TEST_F(MonoContainerTest, ApplicationContainerSurvivesLoadsAndReadsAbsentOnceDestroyed) {
    auto& app = MakeContainer<core::AppContainer>("App");
    // The object was created in the "Test" scene, so activating the container has moved it to the
    // kept scene, and that is how it survives scene loads.
    EXPECT_EQ(&app.GetGameObject().GetScene(), &engine.GetScenes().GetKeptScene());

    auto& sceneContainer = MakeContainer<core::SceneContainer>("Scene");
    auto& plain = MakeContainer<core::MonoContainer>("Plain");
    // Only the scene container's object goes; Plain lives on a separate object and keeps working
    // with nothing above it.
    sceneContainer.GetGameObject().Destroy();
    engine.Step();
    EXPECT_EQ(core::SceneContainer::Instance(), nullptr);
    // The plain container's chain ends where its destroyed scene container was.
    Wallets* w = nullptr;
    EXPECT_FALSE(plain.SafeGetComponent(w));
    EXPECT_THROW(plain.Component<Wallets>(), core::InjectorException);

    app.GetGameObject().Destroy();
    EXPECT_EQ(core::AppContainer::Instance(), &app); // destroys take effect at the end of the frame
    engine.Step();
    EXPECT_EQ(core::AppContainer::Instance(), nullptr);
}

TEST_F(MonoContainerTest, ComponentListsRegisterInOrderAndAWrongEntryStopsTheInstall) {
    auto& good = MakeContainer<core::MonoContainer>("Good", [](scene::GameObject& o, core::MonoContainer& c) {
        c._monoComponents.push_back(&o.AddComponent<SelfRegistering>());
    });
    EXPECT_EQ(good.Component<SelfRegistering>(), good.GetGameObject().TryGetComponent<SelfRegistering>());

    // Built by hand because the activation itself has to be inside EXPECT_THROW, and the container
    // has to be inspected after the failure.
    scene::GameObject& o = loaded.CreateObject("Bad");
    o.SetActive(false);
    auto& bad = o.AddComponent<core::MonoContainer>();
    bad._monoComponents.push_back(&o.AddComponent<NotAComponent>());
    EXPECT_THROW(o.SetActive(true), core::ComponentCastException);
    // The installed flag is not set when a list entry fails, so a container stopped halfway does
    // not pass for a finished one.
    EXPECT_FALSE(bad.IsInstalled());
}

TEST_F(MonoContainerTest, CustomTopContainerReplacesTheDefault) {
    auto& top = MakeContainer<core::MonoContainer>("Top");
    Wallets wallets;
    top.Bind<Wallets>(wallets);
    auto& below =
        MakeContainer<core::MonoContainer>("Below", [&](scene::GameObject&, core::MonoContainer& c) {
            c._useCustomTopContainer = true;
            c._topContainer = &top;
        });
    // No scene or application container exists in this test, so Wallets can only be found through
    // the custom top.
    EXPECT_EQ(below.Component<Wallets>(), &wallets);
}

TEST(MonoContainerFileTests, InstallersAndComponentListsComeFromSceneAndAssetFiles) {
    support::TempAssets files;
    files.WriteBuildList({{"Game", "scenes/Game.json"}});
    files.Write("config/Item.json", R"({"type": "RegisteringConfig"})");
    // The asset installer names its item by path, giving a second route to a binding beside the
    // scene's installer, which names its item by id.
    files.Write("config/Installer.json", R"({"type": "SOInstaller", "_components": ["config/Item.json"]})");
    // The container refers to id 3 before that component appears in the file, so references must
    // resolve regardless of file order. The route is container, then installer 3, then its item 2,
    // which binds itself.
    files.Write("scenes/Game.json", R"({"objects": [
        {"id": 1, "name": "Container", "components": [
            {"type": "MonoContainer", "_monoInstallers": [3], "_soInstallers": ["config/Installer.json"]},
            {"id": 2, "type": "SelfRegistering"},
            {"id": 3, "type": "MonoInstaller", "_monoItems": [2]}]}]})");
    support::HeadlessEngine engine{{.Assets = files.GetRoot(), .RegisterTypes = [](scene::TypeRegistry& r) {
                                        // The names given here must equal the "type" strings in
                                        // the JSON, and the types must be known before Start loads
                                        // the scene.
                                        core::RegisterCoreTypes(r);
                                        r.RegisterComponent<SelfRegistering>("SelfRegistering");
                                        r.RegisterConfig<RegisteringConfig>("RegisteringConfig");
                                    }}};
    engine.Start(0);
    scene::GameObject* o = engine.TryFind("Container");
    ASSERT_NE(o, nullptr);
    auto* container = o->TryGetComponent<core::MonoContainer>();
    ASSERT_TRUE(container && container->IsInstalled());
    EXPECT_EQ(container->Component<SelfRegistering>(), o->TryGetComponent<SelfRegistering>());
    // Loading the same path again yields the instance that the installer registered, which is why
    // the addresses can be compared.
    auto& item = engine.GetEngine().GetAssets().LoadConfig<RegisteringConfig>("config/Item.json");
    EXPECT_EQ(container->Component<RegisteringConfig>(), &item);
}

TEST(MonoContainerFileTests, InstallRunsMonoInstallersThenAssetInstallersThenBothComponentLists) {
    support::TempAssets files;
    files.WriteBuildList({{"Game", "scenes/Game.json"}});
    for (const char* name : {"SoInstaller1", "SoInstaller2"})
        files.Write(std::string("config/") + name + ".json",
                    std::string(R"({"type": "LogSOInstaller", "Name": ")") + name + "\"}");
    for (const char* name : {"SoComponent1", "SoComponent2"})
        files.Write(std::string("config/") + name + ".json",
                    std::string(R"({"type": "LogConfigComponent", "Name": ")") + name + "\"}");
    // Each list is given in file order opposite to the order the lists run, so a wrong order shows.
    files.Write("scenes/Game.json", R"({"objects": [
        {"id": 1, "name": "Container", "components": [
            {"id": 5, "type": "LogMonoComponent", "Name": "MonoComponent1"},
            {"id": 6, "type": "LogMonoComponent", "Name": "MonoComponent2"},
            {"type": "MonoContainer",
             "_soComponents": ["config/SoComponent1.json", "config/SoComponent2.json"],
             "_monoComponents": [5, 6],
             "_soInstallers": ["config/SoInstaller1.json", "config/SoInstaller2.json"],
             "_monoInstallers": [3, 4]},
            {"id": 3, "type": "LogMonoInstaller", "Name": "MonoInstaller1"},
            {"id": 4, "type": "LogMonoInstaller", "Name": "MonoInstaller2"}]}]})");
    // Must come before Start, which loads the scene and thereby fills the log.
    InstallLog().clear();
    support::HeadlessEngine engine{{.Assets = files.GetRoot(), .RegisterTypes = [](scene::TypeRegistry& r) {
                                        core::RegisterCoreTypes(r);
                                        // Types used in the scene's component array are registered
                                        // as components, and types loaded from asset files as
                                        // configs.
                                        r.RegisterComponent<LogMonoInstaller>("LogMonoInstaller");
                                        r.RegisterConfig<LogSOInstaller>("LogSOInstaller");
                                        r.RegisterComponent<LogMonoComponent>("LogMonoComponent");
                                        r.RegisterConfig<LogConfigComponent>("LogConfigComponent");
                                    }}};
    engine.Start(0);
    // Within each list the entries keep their file order. The bare installer names also show that
    // each one found the container's own object already bound.
    EXPECT_EQ(InstallLog(),
              (std::vector<std::string>{"MonoInstaller1", "MonoInstaller2", "SoInstaller1", "SoInstaller2",
                                        "MonoComponent1", "MonoComponent2", "SoComponent1", "SoComponent2"}));
}

} // namespace
