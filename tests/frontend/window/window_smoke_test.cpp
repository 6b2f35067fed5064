// Runs the real window under the X server that ./test.sh starts (Xvfb).
// The display libraries keep some memory until exit, so leak checks are off
// for this folder only.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "frontend/sdl_frontend.h"
#include "platform/core/engine.h"
#include "platform/testing/temp_dir.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "support/spawn.h"
#include "window_run.h"

// The command line gives no window size, so the 540x960 checked below is what the program picks
// for itself.
TEST(WindowSmokeTest, ScreenshotIsPortraitAndNotBlank) {
    if (!HaveDisplay()) GTEST_SKIP() << kNoDisplay;
    TempDir dir;
    const std::string png = dir.File("shot.png");
    ASSERT_EQ(
        RunProgram({TREVANTA_EXE, "--screenshot", png, "--frames", "5", "--data-dir", dir.path()}),
        0);
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // The PNG may decode to another pixel layout; after this each pixel is one 32-bit value that
    // can go into the set.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    std::set<uint32_t> colours;
    for (int y = 0; y < s->h; y += 7) {
        for (int x = 0; x < s->w; x += 7) {
            // Rows are stepped by pitch, which can be wider than the picture. The 7-pixel grid
            // gives 78 by 138 samples.
            colours.insert(static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]);
        }
    }
    SDL_FreeSurface(s);
    EXPECT_GT(colours.size(), 20u) << "the screenshot is blank";
}

// No Render hook is added, so this test follows input alone: from SDL's event queue through
// PollEvents into the engine, and from there to the button's onClick.
TEST(WindowSmokeTest, TapAtAScreenPointReachesTheButton) {
    if (!HaveDisplay()) GTEST_SKIP() << kNoDisplay;
    SdlFrontend frontend;
    std::string error;
    ASSERT_TRUE(frontend.Open(540, 960, true, error)) << error;
    // Input is reached through static calls, not through this engine, so anything an earlier test
    // left there is cleared before the first event.
    Input::ResetForTests();
    InputEvents::Clear();
    {
        // The inner block ends the engine's life before the frontend's, and the click counter
        // outlives the button whose handler refers to it.
        Engine engine;
        Scene& scene = engine.scene();
        int clicks = 0;
        {
            ConstructionScope scope(scene);
            Canvas& canvas = Canvas::Create(scene, "Canvas");
            GameObject& go = scene.CreateGameObject("Button", &canvas.gameObject());
            auto& rt = go.AddComponent<RectTransform>();
            rt.anchorMin = rt.anchorMax = {0.5f, 0.25f};  // lower middle of the canvas
            rt.sizeDelta = {400, 200};
            go.AddComponent<Image>();
            go.AddComponent<Button>().onClick.Connect([&] { ++clicks; });
            EventSystem::Ensure(scene);
        }
        engine.Step(1.0 / 60.0);
        // The button's centre: x half of 540, y a quarter up from the bottom.
        auto push = [](Uint32 type, int x, int y) {
            // Zeroed first so that the fields not set here hold no stray values. SDL copies the
            // event into its queue, so a local is enough.
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = 0;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        };
        // SDL counts y from the top while the anchor counts from the bottom: 960 - 960 * 0.25 =
        // 720, and x is 540 * 0.5 = 270.
        push(SDL_MOUSEBUTTONDOWN, 270, 720);
        // The press gets a poll and a step of its own before the release is queued, so the engine
        // sees the pointer held down for a frame.
        frontend.PollEvents(engine);
        engine.Step(1.0 / 60.0);
        push(SDL_MOUSEBUTTONUP, 270, 720);
        frontend.PollEvents(engine);
        engine.Step(1.0 / 60.0);
        EXPECT_EQ(clicks, 1);
        // A tap outside the button does nothing.
        push(SDL_MOUSEBUTTONDOWN, 20, 20);
        frontend.PollEvents(engine);
        engine.Step(1.0 / 60.0);
        push(SDL_MOUSEBUTTONUP, 20, 20);
        frontend.PollEvents(engine);
        engine.Step(1.0 / 60.0);
        // The count is still the one from the first tap; a second click here would mean the
        // position was ignored.
        EXPECT_EQ(clicks, 1);
    }
}

#include "platform/ui/camera.h"
#include "platform/ui/sprite_renderer.h"

TEST(WindowSmokeTest, WorldSpritesDrawUnderTheCanvas) {
    if (!HaveDisplay()) GTEST_SKIP() << kNoDisplay;
    SdlFrontend frontend;
    std::string error;
    ASSERT_TRUE(frontend.Open(540, 960, true, error)) << error;
    TempDir dir;
    const std::string png = dir.File("world.png");
    {
        Engine engine;
        // The hook refers to both the engine and the frontend. The engine owns the hook and is
        // destroyed at the end of this block, while the frontend lives on.
        engine.AddHook(EnginePhase::Render, [&] { frontend.Render(engine.scene()); });
        Scene& scene = engine.scene();
        GameObject& cam = scene.CreateGameObject("Main Camera");
        cam.tag = "MainCamera";
        cam.AddComponent<Camera>();
        // A white square of two world units at the centre, and a red one on
        // top of its right half through the sorting order.
        GameObject& a = scene.CreateGameObject("A");
        auto& sa = a.AddComponent<SpriteRenderer>();
        sa.sprite = "cell_block";
        sa.drawMode = SpriteRenderer::DrawMode::Sliced;
        sa.size = {2, 2};
        sa.sortingOrder = 1;
        GameObject& b = scene.CreateGameObject("B");
        // At 96 pixels a unit, 1.8 units are 172.8 pixels, which is why the red sample is taken
        // 173 pixels right of the centre.
        b.transform().localPosition = {1.8f, 0, 0};
        auto& sb = b.AddComponent<SpriteRenderer>();
        sb.sprite = "cell_block";
        sb.drawMode = SpriteRenderer::DrawMode::Sliced;
        sb.size = {1, 1};
        sb.color = Color::red();
        engine.Step(1.0 / 60.0);
        // Saved after the step that drew the frame and before the scene goes away.
        ASSERT_TRUE(frontend.SaveScreenshot(png, error)) << error;
    }
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    // Reads bytes, so the row offset is the pitch itself and a pixel is four bytes wide.
    auto at = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The camera shows 10 world units over 960 pixels: 96 pixels a unit.
    if (std::getenv("KEEP_SHOT")) IMG_SavePNG(s, std::getenv("KEEP_SHOT"));
    // The point 20, 20 lies about 2.6 units left of the centre and 4.8 above it, clear of both
    // sprites, and serves as the background colour to compare with. The three colours are copies,
    // so the surface can be freed before the checks.
    auto centre = at(270, 480), red = at(270 + 173, 480), empty = at(20, 20);
    SDL_FreeSurface(s);
    EXPECT_NE(centre, empty) << "the sprite at the centre is drawn";
    // Without the tint a white sprite would have red and blue about equal; the margin of 40 rules
    // that out.
    EXPECT_GT(red[0], red[2] + 40) << "the red tint is applied";
}
