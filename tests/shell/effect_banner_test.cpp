// Timed banners, the shortage banners and the blocking banner, on the
// virtual clock (frames of 1/60 s).

#include <vector>

#include "effect_test_support.h"

namespace {

class BannerTest : public EffectTest {
  protected:
    // The background is the Image on the banner's own object; the label is reached through
    // TextEffect. They are read apart because only the background fades.
    Image& Background(GameObject& banner) { return *banner.GetComponent<Image>(); }
    Text& Label(GameObject& banner) { return *banner.GetComponent<TextEffect>()->text.Get(); }
};

// The duration in seconds and in frames: 0.2 s at 60 frames a second is 12. A banner lives for
// twice that many frames.
struct Timeline {
    float duration;
    int fadeFrames;  // frames of the duration at 60 fps
};

class BannerTimelineTest : public BannerTest, public ::testing::WithParamInterface<Timeline> {};

}  // namespace

// A banner stays its duration, fades its background over the same time with
// the label untouched, and is gone at twice the duration.
TEST_P(BannerTimelineTest, StaysFadesAndGoesAtTwiceTheDuration) {
    const Timeline t = GetParam();
    effects->ShowTextEffect("Saved", Color::green(), t.duration);
    ASSERT_EQ(effects->GetEffectCount(), 1);
    GameObject& banner = *NewestEffect();
    ExpectColor(Background(banner).color, {0, 1, 0, 0.8f});
    EXPECT_EQ(Label(banner).text, "Saved");
    const Color labelColor = Label(banner).color;

    Frames(t.fadeFrames);  // the end of the duration: not faded yet
    EXPECT_FLOAT_EQ(Background(banner).color.a, 0.8f);
    // At half the fade the curve gives 1 - (1 - 0.5)² = 0.75, so a quarter of 0.8 is left: 0.2.
    // The durations used have even frame counts, so the half falls exactly on a frame.
    Frames(t.fadeFrames / 2);  // half the fade, out-quadratic: three quarters of the way
    EXPECT_NEAR(Background(banner).color.a, 0.2f, 1e-3f);
    ExpectColor(Label(banner).color, labelColor);
    // With 12 frames this is 12 - 6 - 1 = 5, which brings the total to 23 of 24. The banner must
    // still exist there, almost transparent, and the single frame that follows removes it.
    Frames(t.fadeFrames - t.fadeFrames / 2 - 1);  // the last frame before twice the duration
    ASSERT_EQ(effects->GetEffectCount(), 1);
    EXPECT_LT(Background(banner).color.a, 0.05f);
    ExpectColor(Label(banner).color, labelColor);
    Frames(1);
    EXPECT_EQ(effects->GetEffectCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Durations, BannerTimelineTest,
                         ::testing::Values(Timeline{0.2f, 12}, Timeline{0.4f, 24},
                                           Timeline{0.7f, 42}));

TEST_F(BannerTest, TheDefaultDurationIsSevenTenths) {
    effects->ShowTextEffect("Hello", Color::blue());
    // 0.7 s are 42 frames and twice that is 84, so the banner is still there after 83 and gone
    // after one more.
    Frames(83);
    EXPECT_EQ(effects->GetEffectCount(), 1);
    Frames(1);
    EXPECT_EQ(effects->GetEffectCount(), 0);
}

TEST_F(BannerTest, BackgroundsTakeTheCallersColourAtFourFifthsAlpha) {
    // The last colour comes with an alpha of 0.1. It shows that the alpha is replaced by 0.8 and
    // not multiplied, which would give 0.08.
    const std::vector<Color> colours = {Color::red(), Color::green(), Color::blue(),
                                        Color::yellow(), Color(0.2f, 0.4f, 0.6f, 0.1f)};
    for (Color c : colours) {
        effects->ShowTextEffect("x", c, 1.0f);
        ExpectColor(Background(*NewestEffect()).color, c.WithAlpha(0.8f));
    }
    // No frame has passed since the loop, so the newest banner is still the one with the last
    // colour. Setting its alpha to 1 compares the colour channels alone.
    ExpectColor(Background(*NewestEffect()).color.WithAlpha(1.0f), Color(0.2f, 0.4f, 0.6f, 1.0f));
    // The named yellow is not pure (1, 1, 0). These values matter because the coin shortage banner
    // uses it too.
    ExpectColor(Color::yellow(), {1.0f, 0.92156863f, 0.015686275f, 1.0f});
}

// Banners do not queue: the newest lies on top of the others at the same
// place, and each goes at its own time.
TEST_F(BannerTest, SeveralBannersShowAtOnceNewestOnTop) {
    effects->ShowTextEffect("first", Color::red(), 0.5f);
    Frames(6);
    effects->ShowTextEffect("second", Color::green(), 0.2f);
    effects->ShowTextEffect("third", Color::blue(), 0.3f);
    ASSERT_EQ(effects->GetEffectCount(), 3);
    GameObject& root = EffectRoot();
    // Children are kept in the order they were shown, and the last one is drawn on top. Index 0 is
    // therefore the oldest banner and index 2 the newest.
    EXPECT_EQ(Label(*root.GetChild(0)).text, "first");
    EXPECT_EQ(Label(*root.GetChild(2)).text, "third");
    for (size_t i = 0; i < 3; ++i) {
        ExpectNear(root.GetChild(i)->transform().localPosition, Vector3::zero());
        ExpectNear(root.GetChild(i)->transform().localScale, Vector3::one());
    }
    // Counted from the first banner, this is frame 6 + 24 = 30, where the second ends. The third
    // lives 36 frames and ends at 42, and the first lives 60, so the banners leave in another
    // order than they came.
    Frames(24);  // 0.4 s after the second
    EXPECT_EQ(effects->GetEffectCount(), 2);
    Frames(12);  // 0.6 s after the third
    ASSERT_EQ(effects->GetEffectCount(), 1);
    EXPECT_EQ(Label(*NewestEffect()).text, "first");
    Frames(18);  // 1.0 s after the first
    EXPECT_EQ(effects->GetEffectCount(), 0);
}

namespace {
// One shortage and the banner expected for it. A lifetime of 84 frames stands for a duration of
// 0.7 s, and 48 frames for 0.4 s.
struct Shortage {
    BuyType buyType;
    PanelType panel;
    const char* key;  // null: no banner
    Color colour;
    int lifetimeFrames;  // twice the duration
};

class ShortageTest : public BannerTest, public ::testing::WithParamInterface<Shortage> {};
}  // namespace

TEST_P(ShortageTest, ShowsTheKeyOfTheBuyTypeAndPanel) {
    const Shortage s = GetParam();
    // The panel has to be set before the call, as the jewel text and its duration depend on it.
    ui->currentPanelType = s.panel;
    effects->ShowNotEnoughMoneyText(s.buyType);
    if (!s.key) {
        EXPECT_EQ(effects->GetEffectCount(), 0);
        return;
    }
    ASSERT_EQ(effects->GetEffectCount(), 1);
    GameObject& banner = *NewestEffect();
    const std::string text = LocalizationText::GetText(s.key);
    // Keeps the comparison below from passing on two empty strings.
    EXPECT_FALSE(text.empty()) << s.key;
    EXPECT_EQ(Label(banner).text, text);
    ExpectColor(Background(banner).color, s.colour.WithAlpha(0.8f));
    Frames(s.lifetimeFrames - 1);
    EXPECT_EQ(effects->GetEffectCount(), 1);
    Frames(1);
    EXPECT_EQ(effects->GetEffectCount(), 0);
}

// Coins give the same banner on both panels. Jewels give a shorter one in battle, 48 frames
// instead of 84, and another text on the game panel. The remaining buy types show nothing, and
// neither does the value 42, which checks that an unexpected type is ignored.
INSTANTIATE_TEST_SUITE_P(
    BuyTypes, ShortageTest,
    ::testing::Values(
        Shortage{BuyType::Coin, PanelType::GAME, "NOT_ENOUGH_COIN", Color::yellow(), 84},
        Shortage{BuyType::Coin, PanelType::BATTLE, "NOT_ENOUGH_COIN", Color::yellow(), 84},
        Shortage{BuyType::Jewel, PanelType::BATTLE, "NOT_ENOUGH_JEWEL", Color::red(), 48},
        Shortage{BuyType::Jewel, PanelType::GAME, "NOT_ENOUGH_JEWEL_LOBBY", Color::red(), 84},
        Shortage{BuyType::Inapp, PanelType::GAME, nullptr, {}, 0},
        Shortage{BuyType::Ads, PanelType::BATTLE, nullptr, {}, 0},
        Shortage{BuyType::ReceiveJewel, PanelType::GAME, nullptr, {}, 0},
        Shortage{static_cast<BuyType>(42), PanelType::GAME, nullptr, {}, 0}));

TEST_F(BannerTest, ShortageTextFollowsTheLanguage) {
    LocalizationText::SetLanguage("FR");
    effects->ShowNotEnoughMoneyText(BuyType::Coin);
    const std::string french = LocalizationText::GetText("NOT_ENOUGH_COIN");
    EXPECT_EQ(Label(*NewestEffect()).text, french);
    LocalizationText::SetLanguage("EN");
    // Shows that the two languages really differ for this key; if they did not, the check of the
    // label above would prove nothing about the language.
    EXPECT_NE(LocalizationText::GetText("NOT_ENOUGH_COIN"), french);
}

// ------------------------------------------------------------ blocking banner

namespace {
// Follows the manager's handle to the blocking banner, so it may be called only while there is
// one. Either kind of removal empties the handle.
TextEffectWithBlocker& Blocking(EffectManager& m) {
    return *m.effectWithBlocker.Get()->GetComponent<TextEffectWithBlocker>();
}
}  // namespace

TEST_F(BannerTest, BlockingBannerStaysUntilRemoved) {
    EXPECT_FALSE(effects->IsEffectWithBlocker());
    effects->ShowTextEffectWithBlocker("Saving", Color::blue());
    ASSERT_TRUE(effects->IsEffectWithBlocker());
    EXPECT_EQ(effects->GetEffectCount(), 1);
    TextEffectWithBlocker& b = Blocking(*effects);
    EXPECT_EQ(b.text.Get()->text, "Saving");
    ExpectColor(b.image.Get()->color, {0, 0, 1, 0.8f});
    // The banner's own full-screen image takes the touches.
    EXPECT_TRUE(b.GetComponent<Image>()->IsRaycastTarget());
    ExpectNear(b.transform().localPosition, Vector3::zero());

    // Ten seconds, far beyond the life of the timed banners in these tests.
    Frames(600);  // no timer
    EXPECT_TRUE(effects->IsEffectWithBlocker());
    EXPECT_EQ(effects->GetEffectCount(), 1);

    effects->RemoveTextEffectWithBlocker();
    EXPECT_FALSE(effects->IsEffectWithBlocker());
    EXPECT_EQ(effects->GetEffectCount(), 0);  // at once, not at the end of the frame
    effects->RemoveTextEffectWithBlocker();   // none left: nothing happens
    EXPECT_EQ(effects->GetEffectCount(), 0);
}

TEST_F(BannerTest, ASecondBlockingBannerReplacesTheFirstAtOnce) {
    effects->ShowTextEffectWithBlocker("one", Color::red());
    // The pointer is taken before the second call, because the manager's handle then leads to the
    // new banner and the old one could not be reached through it.
    GameObject* first = effects->effectWithBlocker.Get();
    effects->ShowTextEffectWithBlocker("two", Color::green());
    EXPECT_TRUE(effects->IsEffectWithBlocker());
    EXPECT_TRUE(first->destroyed());
    EXPECT_EQ(effects->GetEffectCount(), 1);
    EXPECT_EQ(Blocking(*effects).text.Get()->text, "two");
    Frames(1);
    EXPECT_EQ(effects->GetEffectCount(), 1);
}

TEST_F(BannerTest, SoftRemovalForgetsAtOnceAndFadesOut) {
    effects->ShowTextEffectWithBlocker("Loading", Color::yellow());
    // These references are taken before the removal, since the manager forgets the banner at once
    // while its object goes on fading.
    TextEffectWithBlocker& b = Blocking(*effects);
    Text& label = *b.text.Get();
    Image& image = *b.image.Get();
    Image& blocker = *b.GetComponent<Image>();
    const float blockerAlpha = blocker.color.a;
    effects->RemoveTextEffectWithBlockerSoft();
    EXPECT_FALSE(effects->IsEffectWithBlocker());
    EXPECT_EQ(effects->GetEffectCount(), 1);  // still fading
    Frames(42);                               // 0.7 s
    EXPECT_FLOAT_EQ(label.color.a, 0.0f);
    EXPECT_FLOAT_EQ(image.color.a, 0.0f);
    // The touch-blocking image fades more slowly than the text and its background. After 42 frames
    // those two are at zero, while this one has dropped but is still visible.
    EXPECT_GT(blocker.color.a, 0.0f);
    EXPECT_LT(blocker.color.a, blockerAlpha);
    // 42 + 5 = 47 frames, one short of the 48 that make 0.8 s. The object outlives the fade of its
    // text by 0.1 s.
    Frames(5);
    EXPECT_EQ(effects->GetEffectCount(), 1);
    Frames(1);  // 0.8 s
    EXPECT_EQ(effects->GetEffectCount(), 0);
    effects->RemoveTextEffectWithBlockerSoft();  // none: nothing happens
}

TEST_F(BannerTest, EffectCountCoversTimedAndBlockingBannersTogether) {
    effects->ShowTextEffect("a", Color::red(), 0.2f);
    effects->ShowTextEffectWithBlocker("b", Color::blue());
    effects->ShowTextEffect("c", Color::red(), 0.5f);
    EXPECT_EQ(effects->GetEffectCount(), 3);
    // The first banner lives 2 × 0.2 s = 24 frames and ends here, which leaves the blocking one
    // and the third. The third lives 60 frames, so after the blocking banner is removed it needs
    // 36 more.
    Frames(24);
    EXPECT_EQ(effects->GetEffectCount(), 2);
    effects->RemoveTextEffectWithBlocker();
    EXPECT_EQ(effects->GetEffectCount(), 1);
    Frames(36);
    EXPECT_EQ(effects->GetEffectCount(), 0);
}
