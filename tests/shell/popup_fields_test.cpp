// `dump popup`: the top popup's type and fields, colours and sprites by their
// registry names, hidden parts as null, and the stack oldest first.

#include "shell/popup_fields.h"

#include <nlohmann/json.hpp>

#include "platform/ui/graphic.h"
#include "popup_test_support.h"
#include "shell/common_buy_confirm_popup.h"
#include "shell/common_popup.h"

namespace {

using PopupFieldsTest = PopupTest;

TEST_F(PopupFieldsTest, NoPopupGivesANullTypeAndAnEmptyStack) {
    EXPECT_EQ(DumpPopup(), (nlohmann::json{{"type", nullptr}, {"stack", nlohmann::json::array()}}));
}

// Two popups are opened so that the dump has to tell the top one, whose fields it lists, from the
// one beneath, which appears only by name in the stack.
TEST_F(PopupFieldsTest, TheTopPopupsFieldsByNameAndTheStackOldestFirst) {
    auto* message = dynamic_cast<CommonPopup*>(popups->ShowPopup(PopupType::CommonPopup));
    ASSERT_NE(message, nullptr);
    auto* buy =
        dynamic_cast<CommonBuyConfirmPopup*>(popups->ShowPopup(PopupType::CommonBuyConfirmPopup));
    ASSERT_NE(buy, nullptr);
    CommonBuyConfirmPopupData data;
    data.desc = "Buy it?";
    data.price = 1234;
    data.buyType = BuyType::Jewel;
    buy->SetData(data);
    // Ten frames take the popup past its scale-in of a tenth of a second.
    h.Step(10);
    const nlohmann::json d = DumpPopup();
    EXPECT_EQ(d["type"], "CommonBuyConfirmPopup");
    EXPECT_EQ(d["stack"], (nlohmann::json{"CommonPopup", "CommonBuyConfirmPopup"}));
    // The expected colour goes through the same ColorField as the dump, so the label's colour can
    // change without breaking this test.
    EXPECT_EQ(d["descText"],
              (nlohmann::json{{"text", "Buy it?"},
                              {"color", popup_fields::ColorField(buy->descText.Get()->color)}}));
    EXPECT_EQ(d["priceText"]["text"], buy->priceText.Get()->text);
    EXPECT_TRUE(d["inappCautionText"].is_null()) << "hidden";
    ASSERT_TRUE(d["buttonIconImage"].is_object());
    EXPECT_EQ(d["buttonIconImage"]["sprite"],
              popup_fields::SpriteField(buy->buttonIconImage.Get()->sprite));

    // An in-app price hides the currency icon.
    data.buyType = BuyType::Inapp;
    // New data on an open popup shows in the very next dump, with no frame in between. A hidden
    // part reads as null, not as an object with empty fields.
    buy->SetData(data);
    EXPECT_TRUE(DumpPopup()["buttonIconImage"].is_null());

    popups->HideCurrentPopup();
    // One frame lets the closed popup go before the one beneath is dumped as the top.
    h.Step(1);
    const nlohmann::json m = DumpPopup();
    EXPECT_EQ(m["type"], "CommonPopup");
    // A plain object has no text or sprite to list, so it is given as a bare true or false.
    EXPECT_EQ(m["radialRootObj"], false);
    EXPECT_EQ(m["stack"], (nlohmann::json{"CommonPopup"}));
}

TEST_F(PopupFieldsTest, ColoursAndSpritesReadAsTheirRegistryNames) {
    const SpriteManager& s = *SpriteManager::Instance();
    EXPECT_EQ(popup_fields::ColorField(Color::white()), "white");
    EXPECT_EQ(popup_fields::ColorField(s.darkGrayColor), "darkGrayColor");
    EXPECT_EQ(popup_fields::SpriteField(s.buttonColorBlue), "buttonColorBlue");
    // A sprite without a registry name comes back as its own string.
    EXPECT_EQ(popup_fields::SpriteField("no_such_sprite"), "no_such_sprite");
    EXPECT_TRUE(popup_fields::SpriteField("").is_null());
    // A colour without a name is written as hex bytes in the order r, g, b, a: 0.2 * 255 = 51 is
    // 33, 0.4 gives 102 or 66, 0.6 gives 153 or 99, and 1 gives ff.
    EXPECT_EQ(popup_fields::ColorField(Color{0.2f, 0.4f, 0.6f, 1.0f}), "#336699ff");
}

}  // namespace
