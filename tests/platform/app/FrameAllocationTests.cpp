// Counts heap allocations over steady-state frames: the frame itself must not allocate.
#include "platform/app/Engine.h"

#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replacement pairs malloc with free on purpose; GCC cannot see that once it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace platform;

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
    allocations = 0;
    counting = true;
    engine.Step(120);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(busy[0]->Fixed, 90);
    EXPECT_GT(busy[0]->Ticks, 30);
    EXPECT_GT(busy[0]->Resumes, 10);
}

} // namespace
