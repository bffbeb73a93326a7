// Blob shadows: where the disc lies and how it pales with height (no GPU needed), then real
// frames: the ground under a shadow is darker, and any number of shadows is one draw call that
// allocates nothing.

#include "platform/render/FeelFixture.h"
#include "platform/render/components/BlobShadow.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/MeshRenderer.h"
#include "support/AllocationCounter.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using platform::render::components::BlobShadow;

TEST(BlobShadowTest, TheDiscFollowsItsObjectOnTheGroundAndPalesWithHeight) {
    rendertest::FeelFixture f;
    auto& o = f.Create("Ball");
    auto& shadow = o.AddComponent<BlobShadow>();
    shadow.GroundHeight = 0.5f;
    EXPECT_EQ(f.GetRender().GetBlobShadowCount(), 1u);

    // Position.y is the object's own height, not its height above the ground. Radius and Opacity
    // are compared only where Shows is true; the hidden cases hold zeros to fill the row.
    struct Case {
        glm::vec3 Position;
        float Scale;
        bool Shows;
        float Radius, Opacity;
    };
    // Height counts from GroundHeight, so y 2.5 is 2 above the ground and y 4.5 is 4. With the
    // disc gone at 4, a height of 2 leaves half the opacity, 0.35 * 0.5 = 0.175, while the radius
    // has grown by 15 percent to 0.575.
    const Case cases[] = {
        {{3, 0.5f, -2}, 1, true, 0.5f, 0.35f},          // standing on the floor
        {{3, 2.5f, -2}, 1, true, 0.5f * 1.15f, 0.175f}, // half way to FadeHeight: paler, wider
        {{3, 0.5f, -2}, 2, true, 1.0f, 0.35f},          // a bigger object, a bigger disc
        {{3, 4.5f, -2}, 1, false, 0, 0},                // at FadeHeight: gone
        {{3, 0.5f, -2}, 0, false, 0, 0},                // shrunk away (a dying enemy)
    };
    for (const Case& c : cases) {
        o.GetTransform().SetPosition(c.Position);
        o.GetTransform().SetLocalScale(glm::vec3(c.Scale));
        const auto instance = shadow.GetInstance();
        ASSERT_EQ(instance.has_value(), c.Shows) << "y " << c.Position.y << " scale " << c.Scale;
        if (!instance) continue;
        EXPECT_EQ(instance->Center, glm::vec3(3, 0.5f, -2)) << "on the ground under the object";
        EXPECT_NEAR(instance->Radius, c.Radius, 1e-4f);
        EXPECT_NEAR(instance->Opacity, c.Opacity, 1e-4f);
    }

    o.SetActive(false); // a ball back in its pool
    EXPECT_EQ(f.GetRender().GetBlobShadowCount(), 0u);
}

TEST(BlobShadowTest, ShadowsDarkenTheGroundInOneDrawCall) {
    rendertest::FeelFixture f(true);
    // A missing display skips the test, but a display without a context fails it, so a broken GPU
    // path cannot pass as a skip.
    if (!f.GetRender().HasGpu()) {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display for an off-screen context";
        FAIL() << "no off-screen context although there is a display";
    }
    auto& camera = f.Create("Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 12, -6});
    // The camera stands at (0, 12, -6), so the direction (0, -12, 6) aims it at the origin, where
    // the centred shadow lies.
    camera.GetTransform().SetRotation(
        glm::quatLookAtLH(glm::normalize(glm::vec3(0, -12, 6)), glm::vec3(0, 1, 0)));
    camera.AddComponent<platform::render::components::Camera>();
    auto& ground = f.Create("Ground");
    // The slab is 0.2 thick, so centring it at y -0.1 puts its top at y 0, the height of the
    // points sampled below.
    ground.GetTransform().SetPosition({0, -0.1f, 0});
    auto& floor = ground.AddComponent<platform::render::components::MeshRenderer>();
    floor.Size = {30, 0.2f, 30};
    floor.SharedMaterial.Color = {0.8f, 0.8f, 0.8f, 1};

    auto& render = f.GetRender();
    render.DrawFrame();
    const int callsWithout = render.TryGetRenderer()->GetStats().DrawCalls;
    // x runs from -8 to 7.6 at z 4, which keeps these discs clear of the samples taken at z 0.
    for (int i = 0; i < 40; ++i) {
        auto& o = f.Create("Walker");
        o.GetTransform().SetPosition({-8.0f + 0.4f * static_cast<float>(i), 0, 4});
        o.AddComponent<BlobShadow>().Opacity = 0.6f;
    }
    auto& centred = f.Create("Centre");
    centred.AddComponent<BlobShadow>().Opacity = 0.6f;
    render.DrawFrame(); // the lists reach their size
    // Counting stops before ReadPixels, which has to fill an empty vector.
    support::AllocationCounter allocations;
    render.DrawFrame();
    EXPECT_EQ(allocations.Stop(), 0);
    EXPECT_EQ(render.TryGetRenderer()->GetStats().DrawCalls, callsWithout + 1);

    std::vector<std::uint8_t> rgba;
    render.TryGetRenderer()->ReadPixels(rgba);
    const glm::ivec2 size = render.TryGetRenderer()->GetSize();
    auto red = [&](glm::vec3 world) {
        const glm::vec3 p = render.GetDrawnView().WorldToScreenPoint(world, size);
        // Screen y and the pixel rows both count up from the bottom, so y needs no flip; red is
        // the first of a pixel's four bytes.
        return rgba[(static_cast<std::size_t>(p.y) * size.x + static_cast<std::size_t>(p.x)) * 4];
    };
    // At scale 1 the disc's radius is 0.5, so x 0.45 is just inside its edge and x 3 well outside.
    const int under = red({0, 0, 0}), rim = red({0.45f, 0, 0}), beside = red({3, 0, 0});
    EXPECT_LT(under, beside * 0.6f) << "the centre is dark";
    EXPECT_GT(rim, under) << "the edge is soft";
    EXPECT_LT(rim, beside);
}

} // namespace
