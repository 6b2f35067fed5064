// How a list row draws its record: timers, prices, icons, locks and tags.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/game_manager.h"
#include "lists_fixture.h"
#include "lobby/general_mobilization_button.h"
#include "model/balance_tables.h"
#include "model/game_utils.h"
#include "model/item_display_text.h"
#include "model/reward_timers.h"

namespace {

using P = ScrollPanelType;

std::string T(std::string_view key) {
    return ItemDisplayText::Text(key);
}

// Holds copies taken at one moment. A redraw does not change a view already taken, so a test must
// call Button again after the state changes.
struct ButtonView {
    std::string caption, price, background, icon;
    float iconX;
    Color iconTint;
    bool iconShown;
};

}  // namespace

// Tests call ShowLobby, then OpenList, before RowOfIndex can return a row. State that decides
// which rows exist has to be set before the list opens.
class ListDrawingTest : public ListsFixture {
  protected:
    // The braces fill ButtonView in the order its fields are declared, so the two have to be
    // reordered together. No handle is checked, so the row must have its button complete.
    ButtonView Button(const Item& row) const {
        const BuyButton* b = row.buyButton.Get();
        const Image* icon = b->buyImg.Get();
        return {b->textBuy.Get()->text,
                b->textPrice.Get()->text,
                b->bgImg.Get()->sprite,
                icon->sprite,
                icon->rectTransform()->anchoredPosition.x,
                icon->color,
                icon->enabled()};
    }
    // The double-gold timer with that many whole seconds left.
    void SetDoubleGoldLeft(int seconds) {
        // Backdates the stamp: with a gap of 600 s and 125 s wanted, it goes 475 s into the past.
        // A negative count puts it beyond the gap, where the remaining time is expected to stop at
        // 0. The ASSERT ends only this helper, not the test that called it.
        AdmobManager* ads = AdmobManager::Instance();
        const auto gap = static_cast<int64_t>(ads->GapSeconds(TimeType::DoubleGoldReward));
        ads->lastDoubleTick = RewardTimerStore::NowWhole() - (gap - seconds);
        ASSERT_EQ(ads->GetRemainTimeSec(TimeType::DoubleGoldReward), std::max(0, seconds));
    }
};

TEST_F(ListDrawingTest, TheAdRowCountsDownThenOffersItsRewardFree) {
    ShowLobby();
    SetDoubleGoldLeft(125);
    OpenList(P::UpgradeScrollPanel);
    Item* row = RowOfIndex(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Label(row->text[2]), T("COOL_TIME") + " 02:05");
    ButtonView b = Button(*row);
    EXPECT_EQ(b.price, T("WAITING"));
    EXPECT_EQ(b.background, sprites->buttonColorGray);
    EXPECT_EQ(b.iconTint, Color::gray());
    EXPECT_EQ(b.icon, row->buyButton.Get()->sprAds);
    // A second later the row reads a second less, with no redraw asked.
    h.Advance(1.0);
    EXPECT_EQ(Label(row->text[2]), T("COOL_TIME") + " 02:04");
    // Run out: ready and free, on yellow.
    SetDoubleGoldLeft(0);
    h.Step(1);
    EXPECT_EQ(Label(row->text[2]), T("READY"));
    b = Button(*row);
    EXPECT_EQ(b.price, T("FREE"));
    EXPECT_EQ(b.background, sprites->buttonColorYellow);
    EXPECT_EQ(b.iconTint, Color::white());
}

TEST_F(ListDrawingTest, PlayTimeQuestShowsWholeSecondsTruncated) {
    ShowLobby();
    const int quest = ToInt(QuestType::PlayTimeQuest);
    // 59.9 tells truncation from rounding: a rounded value would read 60 before the full second is
    // reached.
    GameDataManager::questCompletion[quest] = 59.9f;
    OpenList(P::QuestScrollPanel);
    Item* row = RowOfIndex(quest);
    ASSERT_NE(row, nullptr);
    const std::string target = std::to_string(SpecDataManager::GetQuestMaxCompletion(quest));
    EXPECT_EQ(Label(row->text[2]), "59 / " + target);
    GameDataManager::questCompletion[quest] = 60.0f;
    h.Step(1);
    EXPECT_EQ(Label(row->text[2]), "60 / " + target);
    // Below its target the claim button is grey but there.
    EXPECT_EQ(Button(*row).background, sprites->buttonColorGray);
    EXPECT_TRUE(row->buyButton.Get()->gameObject().activeSelf());
}

TEST_F(ListDrawingTest, TheIconStaysLeftOfThePriceUpToTenCharacters) {
    // The expected values fit -40 - 7 * chars held at -105: 5 characters give -75 and 9 give -103,
    // while 10 would give -110 and stops at -105.
    const struct {
        int chars;
        float x;
    } cases[] = {{0, -40}, {1, -47}, {5, -75}, {9, -103}, {10, -105}, {14, -105}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(BuyButton::IconX(c.chars), c.x) << c.chars;
    // A training row's price, drawn with separators.
    ShowLobby();
    OpenList(P::TrainingScrollPanel);
    Item* row = RowOfIndex(0);
    ASSERT_NE(row, nullptr);
    const ButtonView b = Button(*row);
    EXPECT_EQ(b.price, GameUtils::FormatComma(row->record().price));
    // The length is that of the drawn string, separators included, so 1,000 counts as five
    // characters and not four.
    EXPECT_FLOAT_EQ(b.iconX, BuyButton::IconX(static_cast<int>(b.price.size())));
    EXPECT_EQ(b.icon, row->buyButton.Get()->sprGold);
}

TEST_F(ListDrawingTest, InAppPricesFallBackToDollarsWithoutTrailingZeros) {
    // Prices are in cents. 1050 loses one zero, 1000 loses both and the point with them, and 5
    // keeps the zero in front of it, so that five cents do not read as fifty.
    const struct {
        int64_t cents;
        const char* text;
    } cases[] = {{999, "$9.99"}, {1000, "$10"}, {1050, "$10.5"}, {5, "$0.05"}, {0, "$0"}};
    for (const auto& c : cases) {
        // The call appends, so each case needs a string of its own; a shared one would still hold
        // the earlier prices.
        std::string out;
        BuyButton::AppendFallbackPrice(out, c.cents);
        EXPECT_EQ(out, c.text);
    }
    // The store's own text when it has one; the fallback otherwise.
    const int pack = ToInt(ShopType::JewelType1);
    // Two neighbouring rows get the two cases, so one open list shows both. The texts are set
    // before the list opens, in time for the first draw.
    platform->scriptedStore().SetPriceText(pack, std::string("1.200 KRW"));
    platform->scriptedStore().SetPriceText(pack + 1, std::nullopt);
    ShowLobby();
    OpenList(P::ShopScrollPanel);
    Item* local = RowOfIndex(pack);
    Item* fallback = RowOfIndex(pack + 1);
    ASSERT_NE(local, nullptr);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(Button(*local).price, "1.200 KRW");
    std::string expected;
    BuyButton::AppendFallbackPrice(expected, fallback->record().price);
    EXPECT_EQ(Button(*fallback).price, expected);
    EXPECT_FALSE(Button(*local).iconShown);  // no currency icon for real money
}

TEST_F(ListDrawingTest, ALockedRowShowsTheLockOverAQuarterTransparentPicture) {
    ShowLobby();
    OpenList(P::TrainingScrollPanel);  // highest rank 1: rank 2 on is locked
    Item* open = RowOfIndex(0);
    // The row index is one less than the rank, so index 1 is rank 2, the first one locked.
    Item* locked = RowOfIndex(1);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->record().isLockOn);
    EXPECT_TRUE(locked->lockImage.Get()->gameObject().activeSelf());
    EXPECT_EQ(locked->image.Get()->color, Color(1.0f, 1.0f, 1.0f, 0.25f));
    EXPECT_FALSE(open->lockImage.Get()->gameObject().activeSelf());
    EXPECT_EQ(open->image.Get()->color, Color::white());
    EXPECT_EQ(open->image.Get()->sprite,
              sprites->CheckAndLoadSprite(open->record().imgName.Text()));
}

TEST_F(ListDrawingTest, SaleTagsFollowTheLanguageAndGlow) {
    ShowLobby();
    const int starter = ToInt(ShopType::StarterPack);
    OpenList(P::ShopScrollPanel);
    Item* row = RowOfIndex(starter);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->saleTag.Get()->gameObject().activeSelf());
    EXPECT_EQ(row->saleTag.Get()->sprite, sprites->saleTag_x2_En);
    EXPECT_TRUE(row->halo.Get()->gameObject().activeSelf());
    // The halo fades toward half alpha and back.
    h.Advance(0.5);
    // Half a second in, alpha has to lie strictly between both ends; a halo standing still at full
    // or half alpha fails.
    EXPECT_LT(row->halo.Get()->color.a, 1.0f);
    EXPECT_GT(row->halo.Get()->color.a, 0.5f);
    // The list has to close first: SpawnScrollPanel on the list already open would close it
    // instead of building it again. The row is looked up anew after that.
    panel->DespawnCurrentScrollPanel();

    LocalizationText::SetLanguageCode("KR");
    OpenList(P::ShopScrollPanel);
    row = RowOfIndex(starter);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->saleTag.Get()->sprite, sprites->saleTag_x2_Kr);
    // A row without a tag hides tag and halo.
    Item* jewels = RowOfIndex(ToInt(ShopType::JewelType1));
    ASSERT_NE(jewels, nullptr);
    EXPECT_FALSE(jewels->saleTag.Get()->gameObject().activeSelf());
    EXPECT_FALSE(jewels->halo.Get()->gameObject().activeSelf());
    LocalizationText::SetLanguageCode("EN");
}

TEST_F(ListDrawingTest, TheSeasonalRowCountsDownOnlyWithARecord) {
    bool haveRecord = true;
    // The hook reads haveRecord by reference, so flipping the flag below changes its next answer
    // without installing another hook.
    ModelHooks::seasonEvent = [&haveRecord]() -> std::optional<SeasonEventRecord> {
        if (!haveRecord) return std::nullopt;
        SeasonEventRecord r;
        r.EnableSeasonalPack = 1;
        r.EndYear = 26;  // 2026-01-02, one day after the harness's start
        r.EndMonth = 1;
        r.EndDay = 2;
        return r;
    };
    // Without the starter pack bought the rules leave the seasonal row out, and RowOfIndex would
    // find nothing.
    GameDataManager::isStarterPackPurchased = true;
    ShowLobby();
    OpenList(P::ShopScrollPanel);
    Item* row = RowOfIndex(ToInt(ShopType::SeasonalPack));
    ASSERT_NE(row, nullptr);
    const std::string counting = Label(row->text[1]);
    // rfind with position 0 can match only at the start, so this is a prefix test. The time that
    // follows depends on the clock, so only a colon is asked of it.
    EXPECT_EQ(counting.rfind(T("SHOP_DESC1_12") + "!!  ", 0), 0u) << counting;
    EXPECT_NE(counting.find(":"), std::string::npos);
    // The record gone (a new remote document): the row keeps its first line
    // and no zero countdown.
    haveRecord = false;
    // Redraws the row in place. Building the list again would drop the row, as the rules need a
    // running event.
    row->RefreshItem();
    h.Advance(1.0);
    EXPECT_EQ(Label(row->text[1]), row->record().desc_1.Text());
    EXPECT_EQ(Label(row->text[1]).find("0:00:00:00"), std::string::npos);
}

TEST_F(ListDrawingTest, TextsBandsAndBackgroundsFollowTheRecord) {
    ShowLobby();
    OpenList(P::MedalScrollPanel);
    for (Item* row : Rows()) {
        SCOPED_TRACE(row->itemData.index);
        const ItemDisplayData& d = row->record();
        // Label gives (hidden) for a missing or inactive text, so an unset text has to be switched
        // off; an active but empty one fails.
        EXPECT_EQ(Label(row->text[0]), d.title.IsSet() ? d.title.Text() : "(hidden)");
        EXPECT_EQ(Label(row->text[1]), d.desc_1.IsSet() ? d.desc_1.Text() : "(hidden)");
        EXPECT_EQ(Label(row->text[2]), d.desc_2.IsSet() ? d.desc_2.Text() : "(hidden)");
        EXPECT_EQ(row->text[2].Get()->color, d.isHighlight2ndDesc ? d.colorDesc2 : Color::black());
        EXPECT_EQ(row->imageBg.Get()->sprite, sprites->itemBgCommanderSprs[d.bgColorStep]);
        EXPECT_EQ(row->background.Get()->sprite, d.shopBgColorType == ShopBgColorType::White
                                                     ? sprites->shopBgWhite
                                                     : sprites->shopBgGray);
        EXPECT_EQ(row->textRightRoot.Get()->activeSelf(), d.isRightTextOn);
        EXPECT_EQ(row->buyButton.Get()->gameObject().activeSelf(), d.isButtonOn);
        // The three flags add up as 0 or 1 each. Up to one text puts the block at -20, two at 0
        // and three at 40.
        const int shown = d.title.IsSet() + d.desc_1.IsSet() + d.desc_2.IsSet();
        EXPECT_FLOAT_EQ(row->textRoot.Get()->anchoredPosition.y,
                        shown <= 1 ? -20.0f : (shown == 2 ? 0.0f : 40.0f));
    }
}

TEST_F(ListDrawingTest, ABoughtRemoveAdsRowShowsItsSwitch) {
    GameDataManager::isRemoveAdsForeverPurchased = true;
    GameDataManager::removeAdOn = true;
    ShowLobby();
    OpenList(P::ShopScrollPanel);
    // RowOfIndex finds only rows in view, so the list is scrolled before the row is looked up.
    List()->SetNormalizedScrollPosition(1.0f);
    Item* row = RowOfIndex(ToInt(ShopType::RemoveAdsForever));
    ASSERT_NE(row, nullptr);
    GeneralMobilizationButton* toggle = row->generalMobilizationButton.Get();
    ASSERT_TRUE(toggle->gameObject().activeSelf());
    EXPECT_EQ(toggle->type, ShopToggleType::RemoveAd);
    // buttonB stands for on and buttonA for off, so the click below has to bring up A as well as
    // clear the flag.
    EXPECT_TRUE(toggle->buttonB.Get()->activeSelf());
    EXPECT_FALSE(toggle->buttonA.Get()->activeSelf());
    toggle->OnClick();
    EXPECT_FALSE(GameDataManager::removeAdOn);
    EXPECT_TRUE(toggle->buttonA.Get()->activeSelf());
    EXPECT_EQ(toggle->bgImage.Get()->color, toggle->colorA);
    EXPECT_TRUE(GameManager::isAfterButtonClicked);
}
