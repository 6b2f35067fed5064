// SetData of the common popups: texts kept when empty, actions, prices by
// buy type, the rank animation by style, the cloud-load lock countdown.

#include "shell/common_popup.h"

#include "model/buy_price.h"
#include "platform/sdk/headless_platform.h"
#include "platform/ui/animator.h"
#include "popup_test_support.h"
#include "services/admob_manager.h"
#include "shell/common_buy_confirm_gif_popup.h"
#include "shell/common_unlock_popup.h"
#include "shell/quit_popup.h"

namespace {

// Shows a popup and returns it as its concrete class, so that tests can reach its fields. The
// checked cast records a failure when the popup type and the class asked for do not belong
// together.
template <class P>
P& Open(PopupManager& popups, PopupType type) {
    auto* p = dynamic_cast<P*>(popups.ShowPopup(type));
    EXPECT_NE(p, nullptr);
    return *p;
}

const std::string& TextOf(const Handle<Text>& t) {
    return t.Get()->text;
}

using CommonPopupTest = PopupTest;

TEST_F(CommonPopupTest, AnEmptyTextKeepsTheTemplatesOwn) {
    auto& popup = Open<CommonPopup>(*popups, PopupType::CommonPopup);
    // The template's texts have to be read before SetData, which may overwrite them. Only desc is
    // filled in, so the title and the button are expected to keep these values.
    const std::string templateTitle = TextOf(popup.titleText);
    const std::string templateButton = TextOf(popup.buttonText);
    CommonPopupData data;
    data.desc = "The operation is open.";
    popup.SetData(data);
    EXPECT_EQ(TextOf(popup.titleText), templateTitle);
    EXPECT_EQ(TextOf(popup.descText), "The operation is open.");
    EXPECT_EQ(TextOf(popup.buttonText), templateButton);
    EXPECT_FALSE(popup.radialRootObj.Get()->activeSelf());

    auto& other = Open<CommonPopup>(*popups, PopupType::CommonPopup);
    // The fields are given by position, so their order in CommonPopupData matters here. One of the
    // two flags turns on the radial object, which stayed off with the default data above.
    CommonPopupData full{"Title", "Desc", "Go", false, true, nullptr};
    other.SetData(full);
    EXPECT_EQ(TextOf(other.titleText), "Title");
    EXPECT_EQ(TextOf(other.buttonText), "Go");
    EXPECT_TRUE(other.radialRootObj.Get()->activeSelf());
}

TEST_F(CommonPopupTest, TheActionRunsOnEachClickAndDoesNotCloseThePopup) {
    auto& popup = Open<CommonPopup>(*popups, PopupType::CommonPopup);
    int runs = 0;
    CommonPopupData data;
    data.buttonAction = [&runs] { ++runs; };
    popup.SetData(data);
    // Gives the popup some frames to open before it is clicked. Clearing the record afterwards
    // leaves only the sounds of the two clicks to be counted.
    h.Step(10);
    sound->ClearRecord();
    popup.button.Get()->Click();
    popup.button.Get()->Click();
    h.Step(1);
    EXPECT_EQ(runs, 2);
    // A popup that closed itself on a click would no longer be the current one here. Closing is
    // left to the action, which in this test only counts.
    EXPECT_EQ(popups->currentPopup.Get(), &popup);
    EXPECT_EQ(sound->CountOf("button_click"), 2);  // the button's own click
}

TEST_F(CommonPopupTest, TheCloudLoadLockCountsDownEveryFrameAndStopsAtZero) {
    GameObject& go = h.scene().CreateGameObject("AdmobManager");
    auto& admob = go.AddComponent<AdmobManager>();
    h.Step(1);
    // Places the stamp so that exactly 65 s remain: with a gap of 1800 s it lies 1735 s in the
    // past. Working from the gap field keeps this true if the gap changes.
    admob.lastDisableCloudLoadTick =
        RewardTimerStore::NowWhole() - (admob.disableCloudLoadGapTime - 65);
    auto& popup = Open<CommonPopup>(*popups, PopupType::CommonPopup);
    CommonPopupData data;
    data.isDisableCloudPopup = true;
    popup.SetData(data);
    h.Step(1);
    const std::string head = LocalizationText::GetText("POPUP_DISABLE_CLOUD_LOAD_DESC") + "\n" +
                             LocalizationText::GetText("COMMON_REMAIN_TIME") + " : ";
    EXPECT_EQ(TextOf(popup.descText), head + "01:05");
    // 65 - 5 leaves 60 s, shown as 01:00. The next advance runs 10 s past the end, where the text
    // has to stop at 00:00 and not turn negative. SetData is not called again, so the popup
    // refreshes its text by itself.
    h.Advance(5.0);
    EXPECT_EQ(TextOf(popup.descText), head + "01:00");
    h.Advance(70.0);
    EXPECT_EQ(TextOf(popup.descText), head + "00:00");
    EXPECT_EQ(popups->currentPopup.Get(), &popup);  // stays open
}

TEST_F(CommonPopupTest, TheUnlockNoticeTakesItsPicturesAndTintsItsGlow) {
    auto& popup = Open<CommonUnlockPopup>(*popups, PopupType::CommonUnlockPopup);
    const std::string templateBg = popup.bgImage.Get()->sprite;
    CommonUnlockPopupData data;
    // Read before the assignment below, to show that new data starts with the sprite manager's
    // green when a caller names no colour.
    EXPECT_EQ(data.radialColor, SpriteManager::Instance()->ridialGreenColor);
    data.unlockSpr = "icon_jewel";
    data.radialColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    popup.SetData(data);
    EXPECT_EQ(popup.unlockImage.Get()->sprite, "icon_jewel");
    // The background sprite was left empty in the data, so the template's picture stays, just as
    // empty texts do in the common popup.
    EXPECT_EQ(popup.bgImage.Get()->sprite, templateBg);
    // Without a glow image the loop below would pass without checking anything.
    ASSERT_FALSE(popup.radialImages.empty());
    for (const auto& glow : popup.radialImages) EXPECT_EQ(glow.Get()->color, data.radialColor);
}

// One purchase and what the popup should show for it. The price is a plain amount for coins and
// jewels but whole cents for in-app purchases, so 99 reads as $0.99.
struct PriceCase {
    BuyType buyType;
    int64_t price;
    bool withItem;
    const char* shown;
    bool currencyIcon;
};

TEST_F(CommonPopupTest, TheBuyConfirmationShowsThePriceByBuyType) {
    HeadlessPlatform platform(h.engine(), h.dataDir());
    const PriceCase cases[] = {
        {BuyType::Coin, 1234567, false, "1,234,567", true},
        {BuyType::Jewel, 300, false, "300", true},
        {BuyType::Inapp, 99, false, "$0.99", false},
        {BuyType::Inapp, 35, false, "$0.35", false},
        {BuyType::Inapp, 1000, false, "$10", false},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.shown);
        auto& popup = Open<CommonBuyConfirmPopup>(*popups, PopupType::CommonBuyConfirmPopup);
        CommonBuyConfirmPopupData data;
        data.buyType = c.buyType;
        data.price = c.price;
        popup.SetData(data);
        EXPECT_EQ(TextOf(popup.priceText), c.shown);
        // The icon goes with coin and jewel prices, whose text is a bare number. An in-app price
        // carries its currency sign in the text, so the icon is disabled.
        EXPECT_EQ(popup.buttonIconImage.Get()->enabled(), c.currencyIcon);
        popups->HideCurrentPopup();
    }
}

// Both values are tried, because a template that happened to start in the right state would pass
// with one of them alone.
TEST_F(CommonPopupTest, TheInappCautionShowsExactlyWhenAsked) {
    for (bool caution : {false, true}) {
        auto& popup = Open<CommonBuyConfirmPopup>(*popups, PopupType::CommonBuyConfirmPopup);
        CommonBuyConfirmPopupData data;
        data.isInappCaution = caution;
        data.title = "Buy";
        popup.SetData(data);
        EXPECT_EQ(popup.inappCautionText.Get()->gameObject().activeSelf(), caution);
        EXPECT_EQ(TextOf(popup.titleText), "Buy");
        popups->HideCurrentPopup();
    }
}

TEST(BuyPriceTest, TheInappFallbackIsWrittenFromWholeCents) {
    // Dollars and cents are split as whole numbers, so no rounding creeps in. 105 gives 1 and 05
    // and keeps the inner zero, 150 drops its last zero to give $1.5, and 1000 has no cents and
    // loses the point. Large amounts are not grouped: 123456789 becomes $1234567.89.
    const std::pair<int64_t, const char*> cases[] = {
        {35, "$0.35"}, {99, "$0.99"},  {1000, "$10"},
        {150, "$1.5"}, {499, "$4.99"}, {105, "$1.05"},
        {0, "$0"},     {1, "$0.01"},   {123456789, "$1234567.89"},
    };
    for (const auto& [cents, shown] : cases) EXPECT_EQ(InappFallbackPrice(cents), shown) << cents;
    // A store price, when there is one, is shown as it stands and the cents are ignored. Without
    // it the fallback is built from the cents. For coins the store price has no effect, and the
    // amount is grouped as 1,000.
    EXPECT_EQ(BuyConfirmPriceText(BuyType::Inapp, 99, std::string("₩1,200")), "₩1,200");
    EXPECT_EQ(BuyConfirmPriceText(BuyType::Inapp, 99, std::nullopt), "$0.99");
    EXPECT_EQ(BuyConfirmPriceText(BuyType::Coin, 1000, std::string("$1")), "1,000");
}

TEST_F(CommonPopupTest, TheRankAnimationsTriggerFollowsTheInsigniaStyle) {
    struct Case {
        const char* style;
        GifType gif;
        const char* trigger;  // empty: none fired
    };
    // KR and KRN use the plain trigger names, while JP, US and GB share the ones that start with
    // us_. GifType::None fires nothing in any case listed here.
    const Case cases[] = {
        {"KR", GifType::NCO, "nco"},         {"KRN", GifType::General, "general"},
        {"KR", GifType::Officer, "officer"}, {"JP", GifType::Officer, "us_officer"},
        {"US", GifType::NCO, "us_nco"},      {"GB", GifType::General, "us_general"},
        {"KR", GifType::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.style) + " " + std::string(ToString(c.gif)));
        // Set before SetData, which fires the trigger that suits the style in force at that
        // moment.
        LocalizationText::SetInsigniaType(c.style);
        auto& popup = Open<CommonBuyConfirmGifPopup>(*popups, PopupType::CommonBuyConfirmGifPopup);
        CommonBuyConfirmGifPopupData data;
        data.gifType = c.gif;
        data.price = 500;
        popup.SetData(data);
        Animator& animator = *popup.animator.Get();
        EXPECT_EQ(animator.lastTrigger(), c.trigger);
        // The last trigger alone would hide an earlier one, so the count is checked as well: one
        // for a rank, zero for None.
        EXPECT_EQ(animator.triggers.size(), std::string(c.trigger).empty() ? 0u : 1u);
        EXPECT_EQ(TextOf(popup.priceText), "500");
        popups->HideCurrentPopup();
    }
}

TEST_F(CommonPopupTest, TheQuitQuestionQuitsOrCloses) {
    Open<QuitPopup>(*popups, PopupType::QuitPopup);
    h.Step(10);
    // Closing is tried first, while no quit has been requested yet, so the check below shows that
    // this button asks for none. The popup is gone one frame after the click.
    Root().Find("QuitPopup/CloseButton")->GetComponent<Button>()->Click();
    h.Step(1);
    EXPECT_FALSE(popups->HasPopup());
    EXPECT_FALSE(h.engine().quitRequested());

    Open<QuitPopup>(*popups, PopupType::QuitPopup);
    h.Step(10);
    Root().Find("QuitPopup/QuitButton")->GetComponent<Button>()->Click();
    EXPECT_TRUE(h.engine().quitRequested());
}

}  // namespace
