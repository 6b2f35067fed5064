/*
 * Checks how the interface is fitted to screens of other shapes than 1080x1920, first as plain
 * functions of a ratio and then through the scaler components that apply them. The ratio is 1920 *
 * width / height / 1080: 1 at 9:16, smaller on a taller screen, larger on a wider one. The scalers
 * act as soon as they are added, so each test sets the resolution before it adds them. Some
 * results are kept in statics after first use, so later resolutions reach only part of the code.
 */
#include "shell/screen_fit.h"

#include <gtest/gtest.h>

#include "model/game_define.h"
#include "model/game_utils.h"
#include "model/model_hooks.h"
#include "platform/testing/harness.h"
#include "platform/ui/ui.h"

namespace {

class ScreenFitTest : public ::testing::Test {
  protected:
    Harness h;  // starts from a new process's state
};

}  // namespace

TEST_F(ScreenFitTest, ScreenRatioAndShutterDistance) {
    struct Case {
        int width;
        int height;
        float ratio;
        float moveDest;
    };
    // For 1080x2340 the ratio is 1920 * 1080 / 2340 / 1080 = 0.8205, and the shutter distance is
    // 540 * 0.8205 = 443.08. For 1536x2048 they are 1.3333 and 720, so neither value is capped at
    // 1.
    const Case cases[] = {
        {1080, 1920, 1.0f, 540.0f},
        {1080, 2340, 0.8205128f, 443.0769f},
        {540, 960, 1.0f, 540.0f},
        {1536, 2048, 1.3333334f, 720.0f},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Screen::SetResolution(c.width, c.height));
        EXPECT_NEAR(GameUtils::GetScreenRatio(), c.ratio, 1e-5) << c.width << "x" << c.height;
        EXPECT_NEAR(ScreenFit::CurrentRatio(), c.ratio, 1e-5);
        EXPECT_NEAR(GameDefine::ComputeMainUIMoveDest(static_cast<float>(c.width),
                                                      static_cast<float>(c.height)),
                    c.moveDest, 1e-2)
            << c.width << "x" << c.height;
    }
    // The shutter distance is taken once, from the screen at first use.
    GameDefine::ResetForTests();
    ASSERT_TRUE(Screen::SetResolution(1080, 2340));
    EXPECT_NEAR(GameDefine::mainUIMoveDest(), 443.08f, 1e-2);
    // A fresh computation for this screen would give 540. The getter must still return the 443.08
    // it stored for the taller screen.
    ASSERT_TRUE(Screen::SetResolution(1080, 1920));
    EXPECT_NEAR(GameDefine::mainUIMoveDest(), 443.08f, 1e-2);
}

TEST_F(ScreenFitTest, ScaleRulesByRatio) {
    struct Case {
        float ratio;
        float swap;
        float title;
        float standard;
        float cellWidth;
        float labelWidth;
    };
    // The swap board follows the ratio only below 1 and the title only above 1. The standard cell
    // width drops from 220 to 196 somewhere between ratios 0.9 and 0.82. The cell is then 196 *
    // 0.8205 = 160.82 and the label 300 * 0.8205 = 246.15, and both stop growing at ratio 1.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 220.0f, 220.0f, 300.0f},
        {0.8205128f, 0.8205128f, 1.0f, 196.0f, 160.82051f, 246.15385f},
        {0.9f, 0.9f, 1.0f, 220.0f, 198.0f, 270.0f},
        {1.3333334f, 1.0f, 1.3333334f, 220.0f, 220.0f, 300.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenFit::RootScale(c.ratio), Vector3(c.ratio, 1.0f, 1.0f));
        EXPECT_FLOAT_EQ(ScreenFit::SwapBoardScale(c.ratio).x, c.swap) << c.ratio;
        EXPECT_FLOAT_EQ(ScreenFit::SwapBoardScale(c.ratio).z, 1.0f);
        EXPECT_FLOAT_EQ(ScreenFit::TitleScale(c.ratio).y, c.title) << c.ratio;
        // The cell size takes the standard width as its input, so the two calls are chained here
        // as one rule: at 0.9 the width stays 220 and the cell becomes 198.
        const float standard = ScreenFit::TopLeftStandardWidth(c.ratio, 220.0f);
        EXPECT_FLOAT_EQ(standard, c.standard) << c.ratio;
        EXPECT_NEAR(ScreenFit::TopLeftCellSize(c.ratio, standard).x, c.cellWidth, 1e-3) << c.ratio;
        EXPECT_FLOAT_EQ(ScreenFit::TopLeftCellSize(c.ratio, standard).y, 140.0f);
        EXPECT_NEAR(ScreenFit::TopLeftLabelWidth(c.ratio), c.labelWidth, 1e-3) << c.ratio;
    }
}

TEST_F(ScreenFitTest, ScalersFitATallScreenWhenTheyWake) {
    ASSERT_TRUE(Screen::SetResolution(1080, 2340));
    GameObject& root = h.scene().CreateGameObject("Root");
    root.AddComponent<RootScaler>();
    GameObject& board = h.scene().CreateGameObject("SwapBoard");
    board.AddComponent<SwapBoardScaler>();
    GameObject& title = h.scene().CreateGameObject("Title");
    title.AddComponent<TitleScaler>();

    GameObject& grid = h.scene().CreateGameObject("TopLeft");
    grid.AddComponent<RectTransform>().sizeDelta = {800.0f, 300.0f};
    grid.AddComponent<GridLayoutGroup>();
    GameObject& label = h.scene().CreateGameObject("Label", &grid);
    RectTransform& labelRect = label.AddComponent<RectTransform>();
    labelRect.anchorMin = {0.0f, 0.0f};
    labelRect.anchorMax = {0.25f, 1.0f};  // a quarter of the grid's width, plus the size delta
    label.AddComponent<Text>();
    GameObject& hidden = h.scene().CreateGameObject("Hidden", &grid, false);
    hidden.AddComponent<RectTransform>().sizeDelta = {999.0f, 10.0f};
    hidden.AddComponent<Text>();
    // The scaler comes last because it works on the grid and labels it finds when it wakes, and no
    // frame runs between this line and the checks.
    grid.AddComponent<TopLeftGridScaler>();

    const float r = 1920.0f * 1080.0f / 2340.0f / 1080.0f;
    EXPECT_NEAR(root.transform().localScale.x, r, 1e-5);
    EXPECT_EQ(root.transform().localScale.y, 1.0f);
    EXPECT_NEAR(board.transform().localScale.x, r, 1e-5);
    // The swap board shrinks in both directions to keep its shape, while the root above is
    // narrowed in x only.
    EXPECT_NEAR(board.transform().localScale.y, r, 1e-5);
    EXPECT_EQ(board.transform().localScale.z, 1.0f);
    EXPECT_EQ(title.transform().localScale, Vector3(1.0f, 1.0f, 1.0f));

    auto* scaler = grid.GetComponent<TopLeftGridScaler>();
    EXPECT_EQ(scaler->standardWidth, 196.0f);
    EXPECT_NEAR(grid.GetComponent<GridLayoutGroup>()->cellSize.x, 160.82f, 1e-2);
    EXPECT_EQ(grid.GetComponent<GridLayoutGroup>()->cellSize.y, 140.0f);
    // The anchors give the label 800 * 0.25 = 200, so reaching 246.15 takes a size delta of about
    // 46.15. Writing the target width straight into the size delta would make the label 200 too
    // wide.
    EXPECT_NEAR(labelRect.size().x, 246.15f, 1e-2);
    EXPECT_EQ(labelRect.anchorMax, Vector2(0.25f, 1.0f)) << "anchors kept";
    EXPECT_EQ(hidden.GetComponent<RectTransform>()->sizeDelta.x, 999.0f)
        << "inactive labels untouched";
}

TEST_F(ScreenFitTest, RatioIsTakenOncePerClassButTheTitleFollowsEveryWake) {
    ASSERT_TRUE(Screen::SetResolution(1536, 2048));  // 3:4
    GameObject& first = h.scene().CreateGameObject("Root1");
    first.AddComponent<RootScaler>();
    GameObject& title = h.scene().CreateGameObject("Title1");
    title.AddComponent<TitleScaler>();
    GameObject& board = h.scene().CreateGameObject("Board1");
    board.AddComponent<SwapBoardScaler>();
    EXPECT_NEAR(first.transform().localScale.x, 1.3333334f, 1e-5);
    EXPECT_NEAR(title.transform().localScale.x, 1.3333334f, 1e-5);
    EXPECT_EQ(board.transform().localScale, Vector3(1.0f, 1.0f, 1.0f));
    // The board keeps the capped value: 1.3333 is held down to 1, which is why its scale above is
    // unchanged on this wide screen.
    EXPECT_EQ(SwapBoardScaler::ratioWidth(), 1.0f);

    // The ratio is now 1. The second root still gets the 1.3333 stored by the first, while the
    // second title is worked out again and its static is overwritten with 1.
    ASSERT_TRUE(Screen::SetResolution(1080, 1920));
    GameObject& second = h.scene().CreateGameObject("Root2");
    second.AddComponent<RootScaler>();
    GameObject& title2 = h.scene().CreateGameObject("Title2");
    title2.AddComponent<TitleScaler>();
    EXPECT_NEAR(second.transform().localScale.x, 1.3333334f, 1e-5) << "the first ratio stays";
    EXPECT_EQ(title2.transform().localScale, Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(TitleScaler::ratioWidth, 1.0f);
}
