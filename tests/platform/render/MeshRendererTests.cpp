// The hit flash through the frame loop and the engine's tweens: the drawn colour goes to white
// and back within its time, on top of the material, so a colour tween of the material runs on.

#include "platform/render/FeelFixture.h"
#include "platform/render/components/MeshRenderer.h"

#include <gtest/gtest.h>

namespace {

using platform::render::components::MeshRenderer;

TEST(MeshRendererFlashTest, TheFlashWhitensAndFadesBackWithoutTouchingTheMaterial) {
    rendertest::FeelFixture f;
    auto& o = f.Create("Enemy");
    auto& r = o.AddComponent<MeshRenderer>();
    r.SharedMaterial.Color = {0.4f, 0.2f, 0.8f, 1};
    auto& tweens = f.GetEngine().GetSubsystem<platform::tween::TweenSystem>();
    tweens.DoColor(r, platform::scene::Color{0.5f, 0.5f, 0.5f, 1}, 0.5f); // the dying enemy's greying

    r.Flash(0.1f);
    float whitest = 0.0f;
    for (int i = 0; i < 7; ++i) {
        f.Step();
        whitest = std::max(whitest, r.GetDrawColor().b);
        EXPECT_NE(r.SharedMaterial.Color, (platform::scene::Color{1, 1, 1, 1}))
            << "the material is not the flash";
    }
    EXPECT_GT(whitest, 0.95f) << "the flash reaches white";
    EXPECT_FLOAT_EQ(r.GetFlash().A, 0.0f) << "and is over after 0.1 s";
    EXPECT_EQ(r.GetDrawColor(), r.SharedMaterial.GetColor());
    f.Step(30);
    EXPECT_NEAR(r.SharedMaterial.Color.R, 0.5f, 1e-3f) << "the material's own tween ran through";

    r.Flash(0.1f);
    f.Step(2);
    ASSERT_GT(r.GetFlash().A, 0.0f);
    o.SetActive(false); // back to its pool mid-flash
    o.SetActive(true);
    EXPECT_FLOAT_EQ(r.GetFlash().A, 0.0f);
    f.Step(2);
    EXPECT_FLOAT_EQ(r.GetFlash().A, 0.0f) << "the old flash does not come back";
}

} // namespace
