// Sprite textures in the window: painted at the size they are drawn, not
// repainted through a size tween, and kept within their byte budget.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/scene_renderer.h"
#include "frontend/sdl_frontend.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {

class SpriteCacheTest : public ::testing::Test {
  protected:
    SdlFrontend frontend;
    std::unique_ptr<Engine> engine;
    Canvas* canvas = nullptr;

    // A skip or a failed assertion in here keeps gtest from running the test body, so the tests
    // use engine and canvas without checking them.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (./test.sh runs Xvfb)";
        std::string error;
        ASSERT_TRUE(frontend.Open(540, 960, true, error, RendererKind::Software)) << error;
        engine = std::make_unique<Engine>();
        // Drawing hangs on the engine's Render phase, so Frames(n) draws the scene once per step.
        engine->AddHook(EnginePhase::Render, [this] { frontend.Render(engine->scene()); });
        canvas = &Canvas::Create(engine->scene(), "Canvas");
    }
    // The engine's hook captures this fixture and draws through frontend, so the engine is dropped
    // while the window still exists. After a skip the pointer is null and reset does nothing.
    void TearDown() override { engine.reset(); }

    // Canvas units are half a window pixel here (1920 units over 960 px).
    RectTransform& AddImage(const std::string& sprite, Vector2 sizeUnits) {
        GameObject& go = engine->scene().CreateGameObject(sprite, &canvas->gameObject());
        auto& rt = go.AddComponent<RectTransform>();
        rt.sizeDelta = sizeUnits;
        go.AddComponent<Image>().sprite = sprite;
        return rt;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0 / 60.0);
    }
    SceneRenderer& renderer() { return frontend.renderer(); }
};

TEST_F(SpriteCacheTest, PaintedOnceAtTheDrawnSize) {
    AddImage("us_rank_3", {90, 90});
    Frames(5);
    EXPECT_TRUE(frontend.software());
    EXPECT_EQ(renderer().spritesPainted(), 1u);
    // 90 units at half a pixel each give 45 pixels a side, at four bytes a pixel: 8100 bytes.
    EXPECT_EQ(renderer().spriteBytes(), size_t{45} * 45 * 4);
}

TEST_F(SpriteCacheTest, AGrowingElementIsPaintedOnceItHoldsStill) {
    RectTransform& rt = AddImage("us_rank_5", {60, 60});
    Frames(1);
    ASSERT_EQ(renderer().spritesPainted(), 1u);
    // Thirty steps of 4 units take the side from 60 to 180 units, or 30 to 90 pixels. The size
    // differs in each of these frames, and the count must still stay at one.
    for (int i = 0; i < 30; ++i) {
        rt.sizeDelta += Vector2{4, 4};
        Frames(1);
    }
    EXPECT_EQ(renderer().spritesPainted(), 1u) << "the size tween repainted";
    Frames(2);
    EXPECT_EQ(renderer().spritesPainted(), 2u) << "painted at its final size";
    // A lower bound, because the smaller texture painted in the first frame may still be counted
    // beside the final one.
    EXPECT_GE(renderer().spriteBytes(), size_t{90} * 90 * 4);
}

TEST_F(SpriteCacheTest, TexturesBeyondTheBudgetGoLeastRecentFirst) {
    // 200 units are 100 pixels, so a texture takes 40000 bytes and the budget of 80000 holds two
    // of the six.
    const size_t each = size_t{100} * 100 * 4;
    renderer().SetSpriteBudgetBytes(2 * each);
    std::vector<GameObject*> images;
    for (int i = 0; i < 6; ++i)
        images.push_back(&AddImage("us_rank_" + std::to_string(i + 1), {200, 200}).gameObject());
    Frames(1);
    // All six are drawn this frame: none of them goes yet.
    EXPECT_EQ(renderer().spriteBytes(), 6 * each);
    // Starting at 1 leaves image 0 as the one still drawn, which gives the next frame five idle
    // textures to choose from when it trims to the budget.
    for (size_t i = 1; i < images.size(); ++i) images[i]->SetActive(false);
    Frames(1);
    EXPECT_LE(renderer().spriteBytes(), 2 * each);
    EXPECT_EQ(renderer().spritesPainted(), 6u);
    images[0]->SetActive(true);
    Frames(1);
    // A seventh painting would mean that image 0 had lost its texture.
    EXPECT_EQ(renderer().spritesPainted(), 6u) << "the one drawn last frame was kept";
}

}  // namespace
