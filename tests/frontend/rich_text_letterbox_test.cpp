#include <gtest/gtest.h>

#include "frontend/letterbox.h"
#include "frontend/rich_text.h"

namespace {
const Color kWhite{1, 1, 1, 1};
const Color kGreen{0, 1, 0, 1};
const Color kRed{1, 0, 0, 1};
}  // namespace

TEST(RichTextTest, RunsForTagsNestedUnclosedAndUnknown) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"plain", {{"plain", kWhite}}},
        {"a <color=green>12</color> b", {{"a ", kWhite}, {"12", kGreen}, {" b", kWhite}}},
        {"<color=red>x<color=green>y</color>z</color>", {{"x", kRed}, {"y", kGreen}, {"z", kRed}}},
        {"<color=#FF0000>x</color>", {{"x", kRed}}},
        {"<color=green>unclosed", {{"<color=green>unclosed", kWhite}}},
        {"stray</color> end", {{"stray</color> end", kWhite}}},
        {"<b>bold</b>", {{"<b>bold</b>", kWhite}}},
        {"<color=nocolour>x</color>", {{"<color=nocolour>x", kWhite}}},  // the close stays stray
        {"<color=green", {{"<color=green", kWhite}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        auto runs = ParseRichText(c.text, kWhite);
        if (std::string(c.text) == "<color=nocolour>x</color>") {
            // The unknown opening tag is text; the closing tag has nothing to close.
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0].text, "<color=nocolour>x</color>");
            continue;
        }
        EXPECT_EQ(runs, c.runs) << c.text;
    }
}

TEST(LetterboxTest, ViewportAndRoundTrips) {
    struct Case {
        int ww, wh;
        Rect viewport;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      // exact fit
        {1080, 960, {270, 0, 540, 960}},   // bars left and right
        {540, 1200, {0, 120, 540, 960}},   // bars above and below
        {1080, 1920, {0, 0, 1080, 1920}},  // scaled up
    };
    for (const auto& c : cases) {
        Letterbox lb{c.ww, c.wh, 540, 960};
        EXPECT_EQ(lb.Viewport(), c.viewport) << c.ww << "x" << c.wh;
        Vector2 screen;
        // The window's viewport centre is the screen's centre.
        ASSERT_TRUE(lb.WindowToScreen(
            {c.viewport.x + c.viewport.width / 2, c.viewport.y + c.viewport.height / 2}, screen));
        EXPECT_NEAR(screen.x, 270, 1e-3);
        EXPECT_NEAR(screen.y, 480, 1e-3);
        Vector2 back = lb.ScreenToWindow({100, 200});
        ASSERT_TRUE(lb.WindowToScreen(back, screen));
        EXPECT_NEAR(screen.x, 100, 1e-3);
        EXPECT_NEAR(screen.y, 200, 1e-3);
    }
    Letterbox lb{1080, 960, 540, 960};
    Vector2 s;
    EXPECT_FALSE(lb.WindowToScreen({10, 10}, s));  // on the left bar
    // The top-left of the window's viewport is the screen's top-left (y up).
    ASSERT_TRUE(lb.WindowToScreen({270, 0}, s));
    EXPECT_NEAR(s.y, 960, 1e-3);
    Vector2 canvas = lb.ScreenToCanvas({540, 960});
    EXPECT_NEAR(canvas.x, 1080, 1e-3);
    EXPECT_NEAR(canvas.y, 1920, 1e-3);
    EXPECT_NEAR(Letterbox({1, 1, 1080, 2340}).CanvasWidth(), 886.15f, 0.01f);
}
