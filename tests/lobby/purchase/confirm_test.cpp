// Confirmations: the popup of each row and insignia style, the tap kept by
// value with its row by handle, one action per popup, and the shop's rows.

#include "lobby/purchase_scene_calls.h"
#include "model/game_utils.h"
#include "platform/sdk/store.h"
#include "purchase_fixture.h"
#include "shell/common_buy_confirm_gif_popup.h"

namespace {

using U = UpgradeLevelType;
constexpr ScrollPanelType kUpgrade = ScrollPanelType::UpgradeScrollPanel;
constexpr ScrollPanelType kShop = ScrollPanelType::ShopScrollPanel;
constexpr int kNCO = ToInt(U::NCOAcademyLevel);
constexpr int kOfficer = ToInt(U::OfficerAcademyLevel);
constexpr int kGeneral = ToInt(U::GeneralMobilization);

// Every test here starts from a fresh lobby built by PurchaseTest and adds only a typed view of
// the top popup, so the popup's data can be compared with the record that was tapped.
class ConfirmTest : public PurchaseTest {
  protected:
    // Gives null both when no popup shows and when the top one is of another class, such as the
    // unlock notice. The animated popup derives from the plain one, so it passes this cast too.
    CommonBuyConfirmPopup* Top() const {
        return dynamic_cast<CommonBuyConfirmPopup*>(popups->currentPopup.Live());
    }
};

TEST_F(ConfirmTest, AcademyRowsAskWithTheAnimationOnlyInItsStyles) {
    // A style whose name is not in this list is expected to show the plain popup, so a new style
    // with animations has to be added here as well.
    const std::vector<std::string> animated = {"KR", "KRN", "US", "USN", "USMC", "USAF"};
    for (int s = 0; s < EnumCount<Countrytype>(); ++s) {
        const std::string style(ToString(static_cast<Countrytype>(s)));
        LocalizationText::SetInsigniaType(style);
        const bool isAnimated =
            std::find(animated.begin(), animated.end(), style) != animated.end();
        struct Row {
            int index;
            GifType gif;
        };
        // The fourth row carries GifType::None: it must ask with the plain popup even in a style
        // that animates the other three.
        for (const Row row :
             {Row{kNCO, GifType::NCO}, Row{kOfficer, GifType::Officer},
              Row{kGeneral, GifType::General}, Row{ToInt(U::OBCLevel), GifType::None}}) {
            SCOPED_TRACE(style + " row " + std::to_string(row.index));
            // The confirmation at the end of each pass spends jewels and raises the row to level
            // 2. Setting both again makes every pass start at level 1 with the same balance, so
            // the fixed numbers below hold for all styles.
            GDM::jewel = 1'000'000;
            GDM::upgradeLevels[static_cast<size_t>(row.index)] = 1;
            const ItemDisplayData d = Tap(kUpgrade, row.index);
            CommonBuyConfirmPopup* popup = Top();
            ASSERT_NE(popup, nullptr);
            const bool gif = isAnimated && row.gif != GifType::None;
            EXPECT_EQ(TopPopup(),
                      gif ? PopupType::CommonBuyConfirmGifPopup : PopupType::CommonBuyConfirmPopup);
            if (gif) {
                // The popup type alone does not tell which animation plays, so the cast is needed
                // to read gifType and match it with the row.
                auto* gifPopup = dynamic_cast<CommonBuyConfirmGifPopup*>(popup);
                ASSERT_NE(gifPopup, nullptr);
                EXPECT_EQ(gifPopup->gifType, row.gif);
            }
            EXPECT_EQ(popup->data.title, d.title.Text());
            EXPECT_EQ(popup->data.desc, d.desc_1.Text());
            EXPECT_EQ(popup->data.price, d.price);
            EXPECT_EQ(popup->data.iconSpr, d.imgName.Text());
            EXPECT_EQ(popup->data.buyType, BuyType::Jewel);
            Confirm();
            EXPECT_FALSE(HasPopup());
            EXPECT_EQ(GDM::jewel, 1'000'000 - d.price);
            EXPECT_EQ(GDM::upgradeLevels[static_cast<size_t>(row.index)], 2);
        }
    }
}

TEST_F(ConfirmTest, TheLuckyBoxNoticeNamesTheRankDrawn) {
    // Emptying the board does two things: the tap is not refused for lack of room, and the only
    // insignia found afterwards is the one drawn.
    EmptyBoard();
    GDM::jewel = 1'000'000;
    Tap(kUpgrade, ToInt(U::LuckyBoxStep3));
    Confirm();
    auto* notice = dynamic_cast<CommonUnlockPopup*>(popups->currentPopup.Live());
    ASSERT_NE(notice, nullptr);
    // All cells were zero before the purchase, so the largest value is the drawn rank. Were
    // nothing placed, rank would stay 0 and the assertion would stop the test before the texts and
    // sprites are looked up by it.
    int rank = 0;
    for (int r : GDM::itemLevels) rank = std::max(rank, r);
    ASSERT_GE(rank, 21);
    EXPECT_EQ(notice->data.title, LocalizationText::GetText("POPUP_LUCKYBOX_TITLE"));
    EXPECT_EQ(notice->data.desc, LocalizationText::GetRankText(rank));
    EXPECT_EQ(notice->data.buttonDesc, LocalizationText::GetText("POPUP_LUCKYBOX_BUTTON"));
    EXPECT_EQ(notice->data.unlockSpr, GameUtils::GetRankImageNameByLang(rank));
    // One step derived from the rank picks both the background sprite and the radial colour, so
    // the two must come from the same index.
    const auto band = static_cast<size_t>(GameUtils::GetBgColorStep(rank));
    EXPECT_EQ(notice->data.bgSpr, sprites->cellFullCommanderSprs[band]);
    EXPECT_EQ(notice->data.radialColor, sprites->ridialCommanderColors[band]);
    ASSERT_TRUE(notice->data.buttonAction);
    // The notice closes through its own button action. The win sound is counted after that, so a
    // second play on closing would fail the test as well.
    notice->data.buttonAction();
    EXPECT_FALSE(HasPopup());
    EXPECT_EQ(sound->CountOf("sound_win"), 1);
}

TEST_F(ConfirmTest, TheMedalNoticeNamesTheMedalRaised) {
    GDM::jewel = 1'000'000;
    // A new player has only medal 1 open, so the random draw has a single outcome and the title,
    // sprite and log line can be written out in full.
    Tap(ScrollPanelType::MedalScrollPanel, 0);
    Confirm();
    auto* notice = dynamic_cast<CommonUnlockPopup*>(popups->currentPopup.Live());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->data.title, LocalizationText::GetText("POPUP_MEDAL_UNLOCK_TITLE"));
    EXPECT_EQ(notice->data.desc, LocalizationText::GetText("MEDAL_TITLE_1"));
    EXPECT_EQ(notice->data.buttonDesc, LocalizationText::GetText("POPUP_MEDAL_UNLOCK_BUTTON"));
    EXPECT_EQ(notice->data.unlockSpr, "medal_1");
    EXPECT_TRUE(h.LogContains("####### BUY MEDAL INDEX ranVal / 1"));
}

TEST_F(ConfirmTest, APopupActsOnceHoweverOftenItsButtonIsTapped) {
    GDM::jewel = 1'000'000;
    const ItemDisplayData d = Tap(kUpgrade, ToInt(U::OBCLevel));
    ASSERT_NE(Top(), nullptr);
    // The action is copied out of the popup because the first call closes it, and the second call
    // must not read the data of a popup that is gone. The second call stands for a double tap: the
    // level must end at 2, not 3, with one price taken.
    const std::function<void()> action = Top()->data.buttonAction;
    action();
    action();
    EXPECT_EQ(GDM::jewel, 1'000'000 - d.price);
    EXPECT_EQ(GDM::upgradeLevels[U::OBCLevel], 2);
}

TEST_F(ConfirmTest, TheNoButtonBuysNothing) {
    GDM::jewel = 1'000'000;
    Tap(kUpgrade, kNCO);
    ASSERT_TRUE(HasPopup());
    // Closing goes through the popup's own handler, and a frame is stepped before looking. The
    // level must still be 1, the value a new player starts with.
    popups->currentPopup.Live()->OnClickClose();
    h.Step(1);
    EXPECT_FALSE(HasPopup());
    EXPECT_EQ(GDM::jewel, 1'000'000);
    EXPECT_EQ(GDM::upgradeLevels[U::NCOAcademyLevel], 1);
}

TEST_F(ConfirmTest, ARowsBuyButtonBuysAndRedrawsItsRow) {
    OpenList(ScrollPanelType::TrainingScrollPanel);
    GDM::coin = 1'000'000;
    BuyButton* button = ButtonOfIndex(0);
    ASSERT_NE(button, nullptr);
    // The price is copied before the click, because the purchase redraws the row and the button
    // then carries the price of the next level.
    const int64_t price = button->price;
    EXPECT_EQ(price,
              SpecDataManager::GetItemDisplayData(ScrollPanelType::TrainingScrollPanel, 0).price);
    // A training row has no confirmation, so this one click pays, raises the level from 1 to 2 and
    // redraws the row. No Confirm follows.
    button->OnClick();
    EXPECT_EQ(GDM::coin, 1'000'000 - price);
    EXPECT_EQ(GDM::trainingLevels[0], 2);
    // The expected record is built after the purchase, so it describes level 2. A row that kept
    // its old binding would still hold the level 1 record and differ.
    EXPECT_EQ(RowOfIndex(0)->record(),
              SpecDataManager::GetItemDisplayData(ScrollPanelType::TrainingScrollPanel, 0))
        << "the row shows the new level";
}

TEST_F(ConfirmTest, AConfirmationWorksWhenItsRowHasScrolledAway) {
    OpenList(kUpgrade);
    GDM::jewel = 1'000'000;
    BuyButton* button = ButtonOfIndex(kNCO);
    ASSERT_NE(button, nullptr);
    const int64_t price = button->price;
    button->OnClick();
    ASSERT_TRUE(HasPopup());
    // Scrolling to the end while the question shows takes the row's view away. The confirmation
    // must therefore work from the list, index, price and buy type it kept, and not from the view.
    ScrollTo(1.0f);
    ASSERT_EQ(RowOfIndex(kNCO), nullptr) << "the row is out of view";
    Confirm();
    EXPECT_EQ(GDM::jewel, 1'000'000 - price);
    EXPECT_EQ(GDM::upgradeLevels[U::NCOAcademyLevel], 2);
    // Scrolling back binds the row anew, and the record it then shows must already include the
    // level bought while it was out of view.
    ScrollTo(0.0f);
    ASSERT_NE(RowOfIndex(kNCO), nullptr);
    EXPECT_EQ(RowOfIndex(kNCO)->record(), SpecDataManager::GetItemDisplayData(kUpgrade, kNCO));
}

TEST_F(ConfirmTest, AConfirmationWorksWhenItsListHasClosed) {
    OpenList(kUpgrade);
    GDM::jewel = 1'000'000;
    ButtonOfIndex(kNCO)->OnClick();
    // The whole list goes away between the tap and the answer, so there is no row left to redraw.
    // The level and the academy toggle are both checked, to show that the purchase ran through to
    // its side effect.
    panel->DespawnCurrentScrollPanel();
    h.Step(1);
    Confirm();
    EXPECT_EQ(GDM::upgradeLevels[U::NCOAcademyLevel], 2);
    EXPECT_EQ(GDM::academyToggleState, AcademyToggleStateType::NCO);
}

TEST_F(ConfirmTest, OnlyARowInViewAndStillBoundToItsIndexIsRedrawn) {
    OpenList(kUpgrade);
    Item* row = RowOfIndex(kNCO);
    ASSERT_NE(row, nullptr);
    // The handle is taken while the row is in view and used for all four lookups, so only the
    // list, the index or the binding differs between them.
    const Handle<Item> handle(row);
    EXPECT_EQ(PurchaseCalls::BoundRow(handle, kUpgrade, kNCO), row);
    // The handle still reaches a live view here, but another index or another list must give null.
    // Without that check a late redraw could write one row's record into a view that shows
    // another.
    EXPECT_EQ(PurchaseCalls::BoundRow(handle, kUpgrade, kNCO + 1), nullptr);
    EXPECT_EQ(PurchaseCalls::BoundRow(handle, kShop, kNCO), nullptr);
    ScrollTo(1.0f);
    // The view is given back or bound to another row by now.
    EXPECT_EQ(PurchaseCalls::BoundRow(handle, kUpgrade, kNCO), nullptr);
}

TEST_F(ConfirmTest, AJewelPackAsksWithTheCautionThenBuysFromTheStore) {
    const int pack = ToInt(ShopType::JewelType1);
    const ItemDisplayData d = Tap(kShop, pack);
    CommonBuyConfirmPopup* popup = Top();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->data.buyType, BuyType::Inapp);
    EXPECT_TRUE(popup->data.isInappCaution);
    EXPECT_EQ(popup->data.title, d.title.Text());
    EXPECT_EQ(popup->data.iconSpr, d.imgName.Text());
    ASSERT_TRUE(popup->data.itemData.has_value());
    EXPECT_EQ(popup->data.itemData->index, pack);
    // With an empty first line the description is the blue second line alone, with no empty black
    // tag and no leading line break.
    EXPECT_EQ(popup->data.desc, "<color=blue>" + d.desc_2.Text() + "</color>")
        << "the jewel packs have no first line";
    const int jewel = GDM::jewel;
    Confirm();
    EXPECT_FALSE(HasPopup());
    // The scripted store keeps its calls as text, so the search is for the exact call with this
    // pack's index.
    const auto& calls = platform->scriptedStore().calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Purchase(" + std::to_string(pack) + ")"),
              calls.end());
    // Confirming only asks the store. No frame is stepped in between, and the jewels must be
    // unchanged at this point.
    EXPECT_EQ(GDM::jewel, jewel) << "the grant is the store completion's";
}

TEST_F(ConfirmTest, ShopDescriptionsWrapBothLines) {
    ItemDisplayData d;
    d.desc_1 = "first";
    d.desc_2 = "second";
    EXPECT_EQ(PurchaseRules::ShopConfirmDescription(d),
              "<color=black>first</color>\n<color=blue>second</color>");
    // Clearing the first line must drop its tag and the line break together, leaving only the
    // second line.
    d.desc_1 = "";
    EXPECT_EQ(PurchaseRules::ShopConfirmDescription(d), "<color=blue>second</color>");
}

TEST_F(ConfirmTest, APurchaseRefusedAsInProgressTakesNothing) {
    // Hold leaves the first purchase pending, so the second one meets a store that is still busy.
    platform->scriptedStore().SetDefaultPurchase(PurchaseScript::Hold);
    const int pack = ToInt(ShopType::JewelType2);
    // The handler writes to this vector by reference. It is declared before the connection and so
    // is destroyed after it.
    std::vector<PurchaseFailureReason> failures;
    auto connection = platform->store().purchaseFailed.Connect(
        [&](const PurchaseFailure& f) { failures.push_back(f.reason); });
    const int jewel = GDM::jewel;
    const int64_t coin = GDM::coin;
    Tap(kShop, pack);
    Confirm();
    Tap(kShop, pack);
    Confirm();
    h.Step(2);
    EXPECT_TRUE(platform->store().purchaseInProgress());
    // Two confirmations give exactly one failure: the first purchase is still open and has neither
    // failed nor completed.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], PurchaseFailureReason::PurchaseInProgress);
    EXPECT_EQ(GDM::jewel, jewel);
    EXPECT_EQ(GDM::coin, coin);
}

TEST_F(ConfirmTest, AShopRowWithoutNetworkShowsConnectLost) {
    platform->manualReachability().SetStatus(NetStatus::Offline);
    Tap(kShop, ToInt(ShopType::JewelType1));
    EXPECT_FALSE(HasPopup());
    ASSERT_FALSE(Banners().empty());
    EXPECT_EQ(Banners().back()["text"], "Connect Lost");
    // The first colour component at 1.0 marks the red of a refusal.
    EXPECT_EQ(Banners().back()["color"][0], 1.0);
}

TEST_F(ConfirmTest, APackageRowOpensItsOfferAndRedrawsAfterItsPurchase) {
    std::vector<PackagePurchaseType> offers;
    std::function<void()> after;
    // The hook stands in for the offer window: it notes which package was asked for and keeps the
    // callback, so the test decides when the purchase is done.
    ListPurchase::openPackageOffer = [&](PackagePurchaseType k, std::function<void()> done) {
        offers.push_back(k);
        after = std::move(done);
    };
    Tap(kShop, ToInt(ShopType::StarterPack));
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0], GameUtils::ConvertItemIndexToPackageType(ToInt(ShopType::StarterPack)));
    EXPECT_FALSE(HasPopup());
    ASSERT_TRUE(after);
    // Tap goes straight to the purchase code and no list was opened, so the callback runs here
    // without a row in view to redraw.
    after();
}

}  // namespace
