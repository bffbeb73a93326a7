// What the canvas alpha and the text outline do to real frames (an off-screen context), and to
// taps.

#include "platform/render/FeelFixture.h"
#include "platform/ui/components/UiComponents.h"
#include "platform/ui/components/UiSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace uidraw_test {

namespace uic = platform::ui::components;

TEST(UiDrawTest, CanvasAlphaFadesEverythingOnItAndOutlinesRingTheGlyphs) {
    rendertest::FeelFixture f(true);
    auto& render = f.GetRender();
    // Only a machine without a display may skip. With a display, a missing context is a real
    // failure and must not hide behind a skip.
    if (!render.HasGpu()) {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display for an off-screen context";
        FAIL() << "no off-screen context although there is a display";
    }
    // Anchors at opposite corners tie the rectangle to its parent's, so the panel and the label
    // cover the whole canvas.
    auto stretch = [](platform::scene::GameObject& o) -> uic::RectTransform& {
        auto& rt = o.AddComponent<uic::RectTransform>();
        rt.Layout.AnchorMin = {0, 0};
        rt.Layout.AnchorMax = {1, 1};
        return rt;
    };
    auto& root = f.Create("Screen");
    stretch(root);
    auto& canvas = root.AddComponent<uic::Canvas>();
    // Created before the label, so the text is drawn over the panel.
    auto& panel = f.Create("Panel");
    panel.GetTransform().SetParent(&root.GetTransform(), false);
    stretch(panel);
    panel.AddComponent<uic::Image>().Color = {0, 0, 0, 1};
    auto& label = f.Create("Label");
    label.GetTransform().SetParent(&root.GetTransform(), false);
    stretch(label);
    auto& text = label.AddComponent<uic::Text>();
    text.Value = "HHH";
    text.FontSize = 400;
    text.Shadow = false;
    // The colour and width are set now but Outline stays off until the last frame, so the zero
    // count of red pixels below shows that they draw nothing by themselves.
    text.OutlineColor = {1, 0, 0, 1};
    text.OutlineWidth = 0.08f;

    std::vector<std::uint8_t> rgba;
    auto frame = [&] {
        render.DrawFrame();
        render.TryGetRenderer()->ReadPixels(rgba);
    };
    // Reads the buffer by reference, so it describes the latest frame() and needs one to have run.
    auto corner = [&] { return glm::ivec3(rgba[0], rgba[1], rgba[2]); }; // bottom-left: the panel only
    auto reds = [&] {
        int n = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            n += rgba[i] > 150 && rgba[i + 1] < 60 && rgba[i + 2] < 60;
        return n;
    };

    // The transparent frame comes first because it gives the background colour that the half-faded
    // frame is compared with.
    canvas.Alpha = 0.0f;
    frame();
    const glm::ivec3 sky = corner();
    ASSERT_GT(sky.b, 100) << "nothing of the canvas drawn: the background shows";
    canvas.Alpha = 1.0f;
    frame();
    EXPECT_EQ(corner(), glm::ivec3(0)) << "the opaque black panel";
    EXPECT_EQ(reds(), 0) << "no outline asked for";
    canvas.Alpha = 0.5f;
    frame();
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(corner()[c], sky[c] / 2, 3) << "half the panel over the background";

    canvas.Alpha = 1.0f;
    text.Outline = true;
    frame();
    EXPECT_GT(reds(), 2000) << "a red ring around the white glyphs";
}

TEST(UiDrawTest, AFadedOutCanvasTakesNoTaps) {
    rendertest::FeelFixture f;
    auto& root = f.Create("Screen");
    auto& rt = root.AddComponent<uic::RectTransform>();
    rt.Layout.AnchorMin = {0, 0};
    rt.Layout.AnchorMax = {1, 1};
    auto& canvas = root.AddComponent<uic::Canvas>();
    root.AddComponent<uic::GraphicRaycaster>();
    auto& button = f.Create("Button");
    button.GetTransform().SetParent(&root.GetTransform(), false);
    button.AddComponent<uic::RectTransform>().Layout.SizeDelta = {400, 200};
    button.AddComponent<uic::Image>();
    button.AddComponent<uic::Button>();
    auto& ui = f.GetEngine().GetSubsystem<uic::UiSystem>();
    // No frame is stepped here, so the rectangles must be laid out by hand before a point can be
    // looked up.
    ui.Layout();
    const glm::vec2 centre{180, 320};
    // An alpha of 0.1 still takes taps, so it is zero that switches them off, not faintness. The
    // layout is not run again, which leaves alpha as the sole difference.
    for (const float alpha : {1.0f, 0.1f}) {
        canvas.Alpha = alpha;
        EXPECT_EQ(ui.FindUiTarget(centre), &button) << "alpha " << alpha;
    }
    canvas.Alpha = 0.0f;
    EXPECT_EQ(ui.FindUiTarget(centre), nullptr) << "what cannot be seen cannot be tapped";
}

} // namespace uidraw_test
