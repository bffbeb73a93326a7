/*
 * Checks the order of work within one engine frame, and that the world hash changes with its
 * inputs. A subsystem and a component write to one shared log, so a single list shows how their
 * callbacks interleave. The first frame is used up by Start and its entries are cleared before the
 * second is compared.
 */
#include "platform/app/Engine.h"

#include "support/HeadlessEngine.h"
#include "support/TestComponents.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

std::vector<std::string>& Order() {
    return support::ProbeLog();
}

class Recorder final : public app::ISubsystem {
public:
    void BeginFrame() override { Order().push_back("input"); }
    // The step is logged in whole milliseconds, so 0.02 s becomes "physics 20".
    void FixedStep(float dt) override {
        Order().push_back("physics " + std::to_string(static_cast<int>(dt * 1000)));
    }
    void DispatchEvents() override { Order().push_back("events"); }
    void LateFrame(float) override { Order().push_back("late subsystems"); }
    void Render() override { Order().push_back("render"); }
    void EndFrame() override { Order().push_back("end"); }
};

class Frame final : public scene::Component {
public:
    static void Methods(scene::MethodList& m) { m.Add("Delayed", &Frame::Delayed); }
    void Start() override {
        // Even with a delay of zero the call lands in the frame after Start, which is why the
        // second frame's list holds "delayed call".
        Invoke("Delayed", 0.0f);
        StartRoutine(Routine());
    }
    void FixedUpdate() override { Order().push_back("FixedUpdate"); }
    void Update() override { Order().push_back("Update"); }
    void LateUpdate() override {
        Order().push_back("LateUpdate");
        if (_destroyNext) GetGameObject().Destroy();
    }
    void OnDestroy() override { Order().push_back("OnDestroy"); }
    void Delayed() { Order().push_back("delayed call"); }
    time::Routine Routine() {
        // Suspends once, so "routine" is logged a single time, in the frame after Start.
        co_await time::WaitForNextFrame{};
        Order().push_back("routine");
    }
    bool _destroyNext = false;
};

TEST(EngineTest, AFrameRunsItsStepsInOrder) {
    support::HeadlessEngine engine;
    engine.GetEngine().AddSubsystem(std::make_unique<Recorder>());
    EXPECT_NE(engine.GetEngine().TryGetSubsystem<Recorder>(), nullptr);
    EXPECT_NE(engine.GetEngine().TryGetSubsystem<app::ISubsystem>(), nullptr);
    auto& scene = engine.GetScenes().CreateScene("S");
    auto& frame = scene.CreateObject("F").AddComponent<Frame>();
    engine.Step(); // Start; 1/60 s holds no fixed step
    Order().clear();
    frame._destroyNext = true;
    // Two frames of 1/60 s add up to about 33 ms, enough for one 20 ms fixed step but not two.
    engine.Step();
    EXPECT_EQ(Order(), (std::vector<std::string>{"input", "FixedUpdate", "physics 20", "events", "Update",
                                                 "delayed call", "routine", "late subsystems", "LateUpdate",
                                                 "OnDestroy", "end"}))
        << "headless: no render";
}

TEST(EngineTest, TheHashFollowsTheWorldAndItsContributors) {
    // Each call builds its own engine, so equal hashes cannot come from shared state. `x` alters
    // the world itself, `extra` only what the contributor adds.
    auto run = [](float x, int extra) {
        support::HeadlessEngine engine;
        auto& scene = engine.GetScenes().CreateScene("S");
        scene.CreateObject("A").GetTransform().SetLocalPosition({x, 0, 0});
        engine.GetEngine().AddHashContributor([extra](app::WorldHasher& h) { h.Add(extra); });
        engine.Step(3);
        return engine.GetEngine().ComputeHash();
    };
    EXPECT_EQ(run(1.0f, 0), run(1.0f, 0));
    EXPECT_NE(run(1.0f, 0), run(1.0001f, 0));
    EXPECT_NE(run(1.0f, 0), run(1.0f, 1));
}

} // namespace
