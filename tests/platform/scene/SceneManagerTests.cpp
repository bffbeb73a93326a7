/*
 * These tests drive the scene manager through a headless engine, writing small JSON scenes to a
 * temporary folder and stepping frames by hand. Probe components append their lifecycle calls to
 * one shared log, which the tests compare with an exact expected order. The cases cover replacing
 * loads, additive loads and unloads, prefetching, broken scene files and a start-up scene that
 * keeps coming back. Requests are only queued when made, so each check on a loaded scene comes
 * after at least one step. Where a test loops over cases, every pass gets a new engine so that no
 * state carries over.
 */
#include "platform/scene/SceneManager.h"

#include "platform/trace/Trace.h"
#include "support/HeadlessEngine.h"
#include "support/TestComponents.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace platform::scene;

namespace {

/// Loads the game scene 0.89 s after it starts, by a delayed call of its method by name.
class Starter final : public Component {
public:
    // Invoke finds the method through this table, so the string here must match the one passed in
    // Start.
    static void Methods(MethodList& m) { m.Add("LoadGame", &Starter::LoadGame); }
    void Start() override { Invoke("LoadGame", 0.89f); }
    void LoadGame() { GetSceneManager().LoadScene(1); }
};

// The engine reads its scenes from the folder behind files. Members are destroyed in reverse
// order, so declaring files first means the engine goes before the folder object does.
struct SceneManagerTest : ::testing::Test {
    support::TempAssets files;
    std::unique_ptr<support::HeadlessEngine> engine;
    // Also called directly by the tests that loop over cases, so it must leave a complete fresh
    // state each time. The probe log outlives a single test and has to be cleared here. Position
    // in the build list is the scene index: Startup is 0 and Game is 1, which is what LoadScene(1)
    // and Start(1) rely on.
    void SetUp() override {
        support::ProbeLog().clear();
        files.WriteBuildList({{"Startup", "scenes/Startup.json"},
                              {"Game", "scenes/Game.json"},
                              {"Level_1", "scenes/Level_1.json"},
                              {"Level_2", "scenes/Level_2.json"}});
        files.Write("scenes/Startup.json", R"({"objects": [
            {"name": "App", "components": [{"type": "Starter"}, {"type": "Probe", "_label": "app"}]},
            {"name": "Splash", "components": [{"type": "Probe", "_label": "splash"}]}]})");
        files.Write(
            "scenes/Game.json",
            R"({"objects": [{"name": "Host", "components": [{"type": "Probe", "_label": "host"}]}]})");
        files.Write("scenes/Level_1.json",
                    R"({"objects": [{"name": "L1", "components": [{"type": "Probe", "_label": "l1"}]}]})");
        files.Write("scenes/Level_2.json", R"({"objects": [{"name": "L2"}]})");
        engine = std::make_unique<support::HeadlessEngine>(
            support::HeadlessEngineSettings{.Assets = files.GetRoot(), .RegisterTypes = [](TypeRegistry& r) {
                                                support::RegisterTestTypes(r);
                                                r.RegisterComponent<Starter>("Starter");
                                            }});
    }
    // Copies the names out in the manager's order, so a result stays valid after later steps
    // unload scenes. The scene that holds kept objects is not among them.
    std::vector<std::string> SceneNames() {
        std::vector<std::string> names;
        for (auto* s : engine->GetScenes().GetLoadedScenes())
            names.push_back(s->GetName());
        return names;
    }
};

TEST_F(SceneManagerTest, ADelayedLoadByIndexReplacesTheOpenScenesAndKeptObjectsSurvive) {
    const auto trace = files.GetRoot() / "trace.jsonl";
    ASSERT_TRUE(platform::Trace::Get().Open(trace.string()));
    engine->Start(0);
    GameObject* app = engine->TryFind("App");
    ASSERT_NE(app, nullptr);
    app->DontDestroyOnLoad();
    // A Ref tests false once its object is destroyed, so it can be checked after the load, when a
    // raw pointer would dangle.
    Ref<GameObject> splash(engine->TryFind("Splash"));

    engine->Step(1); // Start runs and schedules the call
    // Read after the step in which Start ran, so it is the time from which the 0.89 s delay
    // counts.
    const float startTime = engine->GetEngine().GetClock().GetTime();
    int frames = 1;
    // At 1/60 s a frame, 0.89 s is 53.4 frames, so the scene changes on the 54th frame after
    // Start, at 0.90 s. The limit of 200 only keeps a load that never comes from hanging the test.
    while (SceneNames() == std::vector<std::string>{"Startup"} && frames < 200) {
        engine->Step(1);
        ++frames;
    }
    // The load is applied at the end of the first frame whose scaled time reaches start + 0.89 s.
    const float elapsed = engine->GetEngine().GetClock().GetTime() - startTime;
    EXPECT_GE(elapsed, 0.89f);
    EXPECT_LT(elapsed, 0.89f + 1.0f / 60.0f);
    // The loop stopped right after the frame that applied the load, so this is the number the
    // trace must carry for it.
    const auto loadFrame = engine->GetEngine().GetClock().GetFrameCount();
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Game"}));
    EXPECT_EQ(engine->GetScenes().GetActiveScene().GetName(), "Game");
    EXPECT_FALSE(splash);
    EXPECT_EQ(engine->TryFind("App"), app) << "kept across the load";
    EXPECT_EQ(engine->GetScenes().GetKeptScene().GetRootObjects().size(), 1u);
    // Every Awake in a scene comes before its first OnEnable. The old scene is torn down before
    // the new one wakes, and app has no teardown entries because it was kept. There is no
    // host:Start yet, since Game was built at the end of the last frame stepped.
    EXPECT_EQ(support::ProbeLog(),
              (std::vector<std::string>{"app:Awake", "splash:Awake", "app:OnEnable", "splash:OnEnable",
                                        "app:Start", "splash:Start", "splash:OnDisable", "splash:OnDestroy",
                                        "host:Awake", "host:OnEnable"}));
    // Closed before reading so that everything written is in the file.
    platform::Trace::Get().Close();
    std::ifstream in(trace);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["op"], "load");
    EXPECT_EQ(lines[0]["frame"], 0);
    EXPECT_EQ(lines[1]["op"], "unload");
    EXPECT_EQ(lines[1]["name"], "Startup");
    EXPECT_EQ(lines[2]["op"], "load");
    EXPECT_EQ(lines[2]["index"], 1);
    EXPECT_EQ(lines[2]["name"], "Game");
    EXPECT_EQ(lines[2]["frame"], loadFrame);
}

TEST_F(SceneManagerTest, AdditiveLoadsCompleteAtTheEndOfTheNextFrameAndUnloadsRemoveTheScene) {
    engine->Start(1);
    engine->Step();
    auto op = engine->GetScenes().LoadSceneAsync("Level_1");
    EXPECT_FALSE(op->IsDone());
    EXPECT_LT(op->GetProgress(), 1.0f);
    bool completed = false;
    // The callback runs inside the next Step. It records that the scene can already be reached
    // from the operation at that moment, not only afterwards.
    op->OnCompleted([&](AsyncOperation& o) { completed = o.TryGetScene() != nullptr; });
    engine->Step();
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->HasFailed());
    EXPECT_TRUE(completed);
    EXPECT_EQ(op->GetProgress(), 1.0f);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Game", "Level_1"}));
    EXPECT_EQ(engine->GetScenes().GetActiveScene().GetName(), "Game")
        << "an additive load leaves the active scene";
    Scene* level = op->TryGetScene();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetRootObjects().size(), 1u);
    EXPECT_EQ(level->GetRootObjects()[0]->GetName(), "L1");

    // New objects go to the active scene, so Spawned belongs to Level_1 only because of this
    // switch. It also means the unload below removes the active scene, forcing another to take its
    // place.
    ASSERT_TRUE(engine->GetScenes().SetActiveScene(*level));
    GameObject& spawned = engine->GetScenes().GetActiveScene().CreateObject("Spawned");
    EXPECT_EQ(&spawned.GetScene(), level);

    support::ProbeLog().clear();
    auto unload = engine->GetScenes().UnloadSceneAsync(*level);
    EXPECT_FALSE(unload->IsDone());
    engine->Step();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Game"}));
    EXPECT_EQ(engine->GetScenes().GetActiveScene().GetName(), "Game") << "the first loaded scene takes over";
    // Level_1 was built at the end of the previous frame, so its Start falls in this one, ahead of
    // the unload at the frame's end. Spawned has no probe and adds nothing.
    EXPECT_EQ(support::ProbeLog(), (std::vector<std::string>{"l1:Start", "l1:OnDisable", "l1:OnDestroy"}));
}

/// Asks for an additive load from inside a frame, as a game system does, and notes the frame.
class LoadInUpdate final : public Component {
public:
    // Must be set before the first Update, which uses it for the request.
    std::string Scene;
    std::shared_ptr<AsyncOperation> Op;
    std::int64_t AskedIn = -1;
    std::int64_t BuiltIn = -1;
    void Update() override {
        // Op doubles as the flag that the request was made, so later frames do not load the scene
        // again.
        if (Op) return;
        Op = GetSceneManager().LoadSceneAsync(Scene);
        AskedIn = GetSceneManager().GetClock().GetFrameCount();
        // The callback holds this, so the component must live until the load completes. An
        // additive load leaves its scene open, which ensures that here.
        Op->OnCompleted([this](AsyncOperation&) { BuiltIn = GetSceneManager().GetClock().GetFrameCount(); });
    }
};

TEST_F(SceneManagerTest, APrefetchedAdditiveLoadIsBuiltAtTheEndOfTheFrameItIsAskedIn) {
    for (const bool prefetch : {false, true}) {
        SCOPED_TRACE(prefetch ? "prefetched" : "not prefetched");
        // The old engine is gone before SetUp rewrites the scene files and creates the next one.
        engine.reset();
        SetUp();
        engine->Start(1);
        if (prefetch) engine->GetScenes().PrefetchScene("Level_1");
        engine->Step();
        // Added between frames, so Scene is filled in before the component's first Update.
        auto& asker = engine->TryFind("Host")->AddComponent<LoadInUpdate>();
        asker.Scene = "Level_1";
        for (int i = 0; i < 4 && !(asker.Op && asker.Op->IsDone()); ++i)
            engine->Step();
        ASSERT_TRUE(asker.Op && asker.Op->IsDone());
        ASSERT_FALSE(asker.Op->HasFailed());
        // If asked in frame 5, a prefetched scene is built in frame 5 and one that still has to be
        // read in frame 6.
        EXPECT_EQ(asker.BuiltIn - asker.AskedIn, prefetch ? 0 : 1);
        EXPECT_EQ(asker.Op->TryGetScene()->GetRootObjects()[0]->GetName(), "L1");
    }
}

TEST_F(SceneManagerTest, ABrokenAdditiveSceneFailsItsOperationAndStopsTheRun) {
    struct Case {
        const char* Name;
        std::string Text;
        // JSON pointer to the offending value, as the fatal error is expected to report it.
        const char* Pointer;
        bool Prefetch = false;
    };
    // In the nested case the error is already at the first element, which is an array where an
    // object is expected, so the depth below it must not matter.
    const Case cases[] = {
        {"a wrong value", R"({"objects": [{"name": 3}]})", "/objects/0/name"},
        {"a file that is not JSON, read ahead", R"({"objects": [)", "", true},
        // The parsed document was once copied, which overflowed the stack under the sanitizers.
        {"an array nested 100000 deep",
         R"({"objects": [)" + std::string(100000, '[') + std::string(100000, ']') + "]}", "/objects/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        engine.reset();
        SetUp();
        // Replaces the good Level_2 that SetUp wrote, before the engine starts or prefetches
        // anything.
        files.Write("scenes/Level_2.json", c.Text);
        engine->Start(1);
        if (c.Prefetch) engine->GetScenes().PrefetchScene("Level_2");
        auto op = engine->GetScenes().LoadSceneAsync("Level_2");
        engine->Step(2);
        EXPECT_TRUE(op->IsDone());
        EXPECT_TRUE(op->HasFailed());
        const auto& fatal = engine->GetEngine().TryGetFatalError();
        ASSERT_TRUE(fatal);
        EXPECT_EQ(fatal->Pointer, c.Pointer);
        // The failed scene never joins the loaded ones, and Game stays open.
        EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Game"}));
    }
}

} // namespace

namespace {

/// Keeps its object across loads: the stand-in for an installed application container.
class Installer final : public Component {
public:
    // Done in Awake, which comes before any Start, so the object is already kept when the delayed
    // load replaces its scene.
    void Awake() override { GetGameObject().DontDestroyOnLoad(); }
};

/// Sends the run back to the start-up scene while nothing is installed, as the game scene does.
class BackToStartup final : public Component {
public:
    void Start() override {
        // An empty kept scene means no Installer has run. Once one has, this does nothing and the
        // game scene stays open.
        if (GetSceneManager().GetKeptScene().GetRootObjects().empty()) GetSceneManager().LoadScene(0);
    }
};

} // namespace

TEST(SceneManagerStartupTest, AStartUpSceneLoadedTwiceWithoutFinishingIsOneFatalErrorNotALoop) {
    struct Case {
        const char* Name;
        const char* StartupComponents;
        int FirstScene;
        bool Loops;
    };
    // In the first case Startup loads Game after 0.89 s, Game finds nothing kept and asks for
    // Startup again, and so on. In the second, Game sends the run to Startup once, the Installer
    // keeps App, and the next Game stays. The third reaches Game directly.
    const Case cases[] = {
        {"container lost its components", R"([{"type": "Starter"}])", 0, true},
        {"game scene opened first, start-up installs", R"([{"type": "Starter"}, {"type": "Installer"}])", 1,
         false},
        {"ordinary start", R"([{"type": "Starter"}, {"type": "Installer"}])", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        support::TempAssets files;
        files.WriteBuildList({{"Startup", "scenes/Startup.json"}, {"Game", "scenes/Game.json"}});
        // The std::string is needed because a literal and a const char pointer cannot be joined
        // with +.
        files.Write("scenes/Startup.json", std::string(R"({"objects": [{"name": "App", "components": )") +
                                               c.StartupComponents + "}]}");
        files.Write("scenes/Game.json",
                    R"({"objects": [{"name": "Host", "components": [{"type": "BackToStartup"}]}]})");
        support::HeadlessEngine engine({.Assets = files.GetRoot(), .RegisterTypes = [](TypeRegistry& r) {
                                            support::RegisterTestTypes(r);
                                            r.RegisterComponent<Starter>("Starter");
                                            r.RegisterComponent<Installer>("Installer");
                                            r.RegisterComponent<BackToStartup>("BackToStartup");
                                        }});
        SceneManager& scenes = engine.GetScenes();
        // Set before Start so that it is in place for the first scene. It reports whether start-up
        // has finished its work, here that something is kept, and its text is expected in the
        // error message.
        scenes.SetStartupCheck([&] { return !scenes.GetKeptScene().GetRootObjects().empty(); }, "install it");
        engine.Start(c.FirstScene);
        // Cases without an error run all 300 frames, about 5 s, well past the 0.89 s delay, so a
        // late loop would still show up.
        for (int frame = 0; frame < 300 && !engine.GetEngine().TryGetFatalError(); ++frame)
            engine.Step(1);
        const auto& fatal = engine.GetEngine().TryGetFatalError();
        ASSERT_EQ(fatal.has_value(), c.Loops);
        if (fatal) {
            // generic_string gives forward slashes on every platform, the form the error uses for
            // the file.
            EXPECT_EQ(fatal->File, (files.GetRoot() / "scenes/Startup.json").generic_string());
            EXPECT_NE(fatal->Message.find("loaded twice in a row"), std::string::npos) << fatal->Message;
            EXPECT_NE(fatal->Message.find("install it"), std::string::npos);
        } else {
            ASSERT_NE(scenes.TryGetActiveScene(), nullptr);
            EXPECT_EQ(scenes.GetActiveScene().GetName(), "Game");
        }
    }
}
