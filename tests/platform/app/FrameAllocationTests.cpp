// Counts heap allocations over steady-state frames: the frame itself must not allocate.
#include "platform/app/Engine.h"

#include "support/AllocationCounter.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// Each instance exercises several per-frame paths at once: a repeating call by name, a routine,
// both updates and a transform write under a parent.
class Busy final : public scene::Component {
public:
    static void Methods(scene::MethodList& m) { m.Add("Tick", &Busy::Tick); }
    void Start() override {
        InvokeRepeating("Tick", 0.0f, 0.05f);
        StartRoutine(Loop());
    }
    void FixedUpdate() override { ++Fixed; }
    void Update() override {
        GetTransform().SetLocalPosition(GetTransform().GetLocalPosition() + glm::vec3(0.01f));
    }
    void Tick() { ++Ticks; }
    // The loop never returns, so one coroutine serves the whole test. Resumes grows once per pass,
    // although each pass suspends twice.
    time::Routine Loop() {
        for (;;) {
            co_await time::WaitForNextFrame{};
            ++Resumes;
            co_await time::WaitForSeconds{0.1f};
        }
    }
    int Fixed = 0, Ticks = 0, Resumes = 0;
};

TEST(FrameAllocationTest, SteadyStateFramesDoNotAllocate) {
    support::HeadlessEngine engine;
    auto& scene = engine.GetScenes().CreateScene("S");
    std::vector<Busy*> busy;
    for (int i = 0; i < 50; ++i) {
        auto& parent = scene.CreateObject("P");
        auto& child = scene.CreateObject("C");
        child.GetTransform().SetParent(&parent.GetTransform());
        busy.push_back(&child.AddComponent<Busy>());
    }
    engine.Step(30); // warm up: starts, first runs, capacities reached
    // Counting must begin after the warm-up and after the vector of pointers is filled, or their
    // allocations would be counted too.
    support::AllocationCounter allocations;
    engine.Step(120);
    EXPECT_EQ(allocations.Stop(), 0);
    // An idle scene would not allocate either, so these counts prove the callbacks ran. They
    // include the warm-up frames.
    EXPECT_GT(busy[0]->Fixed, 90);
    EXPECT_GT(busy[0]->Ticks, 30);
    EXPECT_GT(busy[0]->Resumes, 10);
}

} // namespace
