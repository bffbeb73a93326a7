#include "platform/render/QuadList.h"

#include <gtest/gtest.h>

using namespace platform::render;

TEST(QuadList, BatchesFollowTextureChangesAndSlicingKeepsBorders) {
    BuiltinSprites sprites;
    QuadList list;
    list.AddImage(&sprites.GetRounded(), {0, 0}, {400, 100}, glm::vec4(1), ImageType::Sliced, 1.0f);
    EXPECT_EQ(list.GetQuadCount(), 9u);
    // The bottom-left slice keeps the sprite's 28-pixel border.
    EXPECT_EQ(list.GetVertices()[2].Position, glm::vec3(28, 28, 0));
    list.AddImage(&sprites.GetDisc(), {0, 0}, {10, 10}, glm::vec4(1), ImageType::Simple);
    list.AddImage(nullptr, {0, 0}, {10, 10}, glm::vec4(1), ImageType::Simple);
    list.AddImage(&sprites.GetDisc(), {0, 0}, {10, 10}, glm::vec4(1), ImageType::Simple);
    ASSERT_EQ(list.GetBatches().size(), 3u); // atlas, plain colour, atlas
    EXPECT_EQ(list.GetBatches()[0].QuadCount, 10u);
    // A rect smaller than its borders shrinks them instead of turning inside out.
    list.Clear();
    list.AddImage(&sprites.GetRounded(), {0, 0}, {20, 20}, glm::vec4(1), ImageType::Sliced, 1.0f);
    for (const QuadVertex& v : list.GetVertices()) {
        EXPECT_GE(v.Position.x, 0.0f);
        EXPECT_LE(v.Position.x, 20.0f);
    }
    // Fully transparent and empty images add nothing.
    list.Clear();
    list.AddImage(nullptr, {0, 0}, {10, 10}, glm::vec4(1, 1, 1, 0), ImageType::Simple);
    list.AddImage(nullptr, {0, 0}, {10, 10}, glm::vec4(1), ImageType::Filled, 1, 0.0f);
    EXPECT_EQ(list.GetQuadCount(), 0u);
}
