// The upgrade and shop rows of the lobby lists.

#include <optional>

#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "model/game_utils.h"
#include "model/item_display_data.h"
#include "model/item_display_text.h"
#include "model/localization_text.h"
#include "model/model_hooks.h"

using namespace ItemDisplayText;
using U = UpgradeLevelType;
using S = ShopType;

// Repeated here because item_display_data.h does not declare them. The parameter types must match
// the declarations in item_display_data.cpp, or the calls there will not link; for the same reason
// the definitions stand outside the unnamed namespace.
void FillUpgradeRow(int index, ItemDisplayData& d);
void FillShopRow(int index, ItemDisplayData& d);

namespace {

// Compares as integers, so an index that names no row simply matches nothing. The element type of
// the braced list picks this overload for upgrades or the next one for shop rows.
bool Is(int index, std::initializer_list<U> rows) {
    for (U row : rows) {
        if (index == ToInt(row)) return true;
    }
    return false;
}

bool Is(int index, std::initializer_list<S> rows) {
    for (S row : rows) {
        if (index == ToInt(row)) return true;
    }
    return false;
}

// Does no range check. Callers must have checked the index first, as GetDesc1ForUpgrade and
// GetDesc2ForUpgrade do themselves and GetItemDisplayData does for FillUpgradeRow.
int UpgradeLevel(int index) {
    return GameDataManager::upgradeLevels[static_cast<size_t>(index)];
}

// Decides both whether a next value is shown and whether the row counts as finished, so the two
// descriptions cannot disagree.
bool BelowMax(int index) {
    return UpgradeLevel(index) < SpecDataManager::GetUpgradeMax(index);
}

// cur + unit, then " >> " next + unit below the maximum.
void AppendStep(std::string& out, int index, std::string_view prefix, std::string_view unit) {
    // With prefix "+", a current value of 5 and a next one of 6 this gives "+5 >> +6", and at the
    // maximum just "+5". The unit follows both values in the same way.
    out += prefix;
    out += SpecDataManager::GetUpgradeStats(index);
    out += unit;
    if (BelowMax(index)) {
        out += " >> ";
        out += prefix;
        out += SpecDataManager::GetUpgradeNextStats(index);
        out += unit;
    }
}

void AppendBonus(std::string& out, int percent) {
    // Without a medal bonus nothing is added, not even an empty bracket.
    if (percent <= 0) return;
    out += " (+";
    AppendInt(out, percent);
    out += "%)";
}

// Rows without a flag, which includes an index outside the shop, come back as null and count as
// not bought.
bool ShopBought(int index) {
    const bool* flag = ShopPurchasedFlag(static_cast<S>(index));
    return flag && *flag;
}

// The hook may be unset, and it may itself have no event to give; callers see both as an empty
// optional and fall back to the table's texts.
std::optional<SeasonEventRecord> SeasonEvent() {
    if (!ModelHooks::seasonEvent) return std::nullopt;
    return ModelHooks::seasonEvent();
}

// The effect line of a bought VIP item, also its offer line before.
void AppendShopEffect(std::string& out, int index) {
    const Small key("SHOP_DESC2_", index + 1);
    // These two texts have a gap for a probability, filled from GameDefine; the other texts are
    // used as they stand.
    if (index == ToInt(S::PersonalityEducation) || index == ToInt(S::SpecialPromotion)) {
        const float percent = index == ToInt(S::PersonalityEducation)
                                  ? GameDefine::probabilityPersonaltyEducation
                                  : GameDefine::probabilitySpecialPromotion;
        std::string figure;  // short: stays in the string's own storage
        AppendFloat(figure, percent);
        AppendFormatted(out, Text(key), figure);
    } else {
        out += Text(key);
    }
}

}  // namespace

// Returns the address of the live flag, so writing through it changes the player state. A new
// one-time item needs its own case: under the default it would never read as bought, and its
// button would stay on.
bool* ShopPurchasedFlag(ShopType row) {
    switch (row) {
        case S::RemoveAdsForever:
            return &GameDataManager::isRemoveAdsForeverPurchased;
        case S::StarterPack:
            return &GameDataManager::isStarterPackPurchased;
        case S::SpecialPack:
            return &GameDataManager::isSpecialPackPurchased;
        case S::PremiumPack:
            return &GameDataManager::isPremiumPackPurchased;
        case S::PlatinumPack:
            return &GameDataManager::isPlatinumPackPurchased;
        case S::BronzePack:
            return &GameDataManager::isBronzePackPurchased;
        case S::SeasonalPack:
            return &GameDataManager::isSeasonalPackPurchased;
        case S::PersonalityEducation:
            return &GameDataManager::personaltyEducationPurchased;
        case S::StageVIP:
            return &GameDataManager::stageVipPurchased;
        case S::SpecialWeaponVIP:
            return &GameDataManager::specialWeaponVipPurchased;
        case S::SpecialPromotion:
            return &GameDataManager::specialPromotionPurchased;
        default:
            return nullptr;  // the jewel packs are bought again and again
    }
}

// ---- Upgrades

void FillUpgradeRow(int i, ItemDisplayData& d) {
    // Text keys and picture names count from 1, while levels, prices and the helper calls below
    // take the index itself.
    const int n = i + 1;
    const int level = UpgradeLevel(i);
    SpecDataManager::GetUpgradeLv(i, level, d.lv);

    // These six rows take a picture chosen by language. The mobilization ad row swaps to a second
    // picture while general mobilization is on, and the rest follow the numbered pattern.
    if (Is(i, {U::NCOAcademyLevel, U::OfficerAcademyLevel, U::OBCLevel, U::OACLevel, U::CSCLevel,
               U::BattalionCommander})) {
        d.imgName = GameUtils::GetUpgradeIndexImageNameByLang(n);
    } else if (i == ToInt(U::MobilizationAds) && GameDataManager::generalMobilizationOn) {
        d.imgName = "upgrade_19_2";
    } else {
        d.imgName = Small("upgrade_", n);
    }

    // Rows not named here keep band 0 and the gray type from the reset; the lucky boxes get theirs
    // further down.
    if (i == ToInt(U::NCOAcademyLevel)) {
        d.bgColorStep = 1;
        d.shopBgColorType = ShopBgColorType::White;
    } else if (Is(i, {U::OfficerAcademyLevel, U::OBCLevel, U::OACLevel, U::GeneralMobilization})) {
        d.bgColorStep = 2;
        d.shopBgColorType = ShopBgColorType::White;
    } else if (Is(i, {U::CSCLevel, U::BattalionCommander})) {
        d.bgColorStep = 4;
        d.shopBgColorType = ShopBgColorType::White;
    }

    d.title = Text(Small("UPGRADE_TITLE_", n));
    SpecDataManager::GetDesc1ForUpgrade(i, d.desc_1);
    SpecDataManager::GetDesc2ForUpgrade(i, d.desc_2);
    d.buttonDesc = Text("UPGRADE");
    d.price = SpecDataManager::GetUpgradePrice(i, level);
    d.buyType = SpecDataManager::GetUpgradeBuyType(i);

    // The buy type is tested before the level. A row paid by watching an ad skips the maximum
    // check, so its button stays on as the reset left it.
    if (d.buyType == BuyType::Ads) {
        d.buttonDesc = Text("WATCH");
    } else if (Is(i, {U::LuckyBoxStep1, U::LuckyBoxStep2, U::LuckyBoxStep3, U::LuckyBoxStep4})) {
        // Lucky boxes also skip the maximum check: their button is on whatever the level is. Step
        // 3 gets band 1, step 4 band 4, and steps 1 and 2 band 2.
        d.buttonDesc = Text("PURCHASE");
        d.isButtonOn = true;
        d.shopBgColorType = ShopBgColorType::White;
        d.bgColorStep = i == ToInt(U::LuckyBoxStep3) ? 1 : i == ToInt(U::LuckyBoxStep4) ? 4 : 2;
    } else {
        if (Is(i, {U::NCOAcademyLevel, U::OfficerAcademyLevel})) d.buttonDesc = Text("BUILD");
        // The same as level >= maximum. Widening first keeps the addition from overflowing at the
        // largest int.
        if (static_cast<int64_t>(level) + 1 > SpecDataManager::GetUpgradeMax(i)) {
            d.isButtonOn = false;
            // A finished general mobilization row has its ordinary button off and raises this flag
            // instead.
            if (i == ToInt(U::GeneralMobilization)) d.isGeneralMobilizationButton = true;
        } else {
            d.isButtonOn = true;
        }
    }
    d.isRightTextOn = false;
    d.rightTitle.Unset();
    d.rightContent.Unset();
}

RowText SpecDataManager::GetUpgradeLv(int index, int level) {
    RowText out;
    GetUpgradeLv(index, level, out);
    return out;
}

// Rows without a meaningful level get an empty text that is still set, so the label remains but
// shows nothing. The range test depends on the enum order: a value inserted between OBCLevel and
// BattalionCommander would lose its level text too.
void SpecDataManager::GetUpgradeLv(int index, int level, RowText& out) {
    std::string& text = out.Reset();
    const bool hidden = Is(index, {U::TwiceGoldTempLevel, U::RemoveAdsTempLevel, U::NCOAcademyLevel,
                                   U::OfficerAcademyLevel}) ||
                        (index >= ToInt(U::OBCLevel) && index <= ToInt(U::BattalionCommander));
    if (hidden) return;
    text += "LV ";
    AppendInt(text, level);
}

RowText SpecDataManager::GetDesc1ForUpgrade(int index) {
    RowText out;
    GetDesc1ForUpgrade(index, out);
    return out;
}

void SpecDataManager::GetDesc1ForUpgrade(int index, RowText& out) {
    std::string& text = out.Reset();
    // Must precede the switch, since AppendStep reads the level array without a check. The text
    // stays set and empty for a bad index.
    if (index < 0 || index >= kUpgrades) return;
    switch (static_cast<U>(index)) {
        case U::TwiceGoldTempLevel:
        case U::RemoveAdsTempLevel:
        case U::MobilizationAds:
            text += Text("AFTER_TRAILER");
            break;
        case U::TotalAttackPowerLevel:
            AppendStep(text, index, "+", "");
            break;
        case U::EarnGoldLevel:
            AppendStep(text, index, "", "%");
            // The medal bonus is shown beside the upgrade's own figures and not added into them:
            // "120% >> 130% (+5%)" for a bonus of 5.
            AppendBonus(text, GetMedalAddGold());
            break;
        case U::NCOAcademyLevel:
        case U::OfficerAcademyLevel:
        case U::OBCLevel:
        case U::OACLevel: {
            // The rank each building or course enlists at, used to look up its name: 5 and 10 for
            // the two academies, 11 for OBCLevel and 12 for OACLevel.
            const int rank = index == ToInt(U::NCOAcademyLevel)       ? 5
                             : index == ToInt(U::OfficerAcademyLevel) ? 10
                             : index == ToInt(U::OBCLevel)            ? 11
                                                                      : 12;
            AppendFormatted(text, Text("UPGRADE_DESC1_ENLIST_AS"),
                            InsigniaText(Small("RANK_", rank)));
            break;
        }
        case U::CSCLevel:
        case U::BattalionCommander:
            // The last two courses use a different sentence, with ranks 13 and 14.
            AppendFormatted(text, Text("UPGRADE_DESC1_ENLIST_AS_2"),
                            InsigniaText(Small("RANK_", index == ToInt(U::CSCLevel) ? 13 : 14)));
            break;
        case U::EnlistTimeLevel:
        case U::SupplyTimeLevel:
        case U::MobilizationOrderLevel:
        case U::MobilizationOrderCoolTimeLevel:
            AppendStep(text, index, "", Text("SEC"));
            // Of the four rows measured in seconds, only this one has a medal bonus.
            if (index == ToInt(U::MobilizationOrderLevel)) {
                AppendBonus(text, GetMedalAddMobilization());
            }
            break;
        case U::CriticalChanceLevel:
        case U::CriticalPowerLevel:
            AppendStep(text, index, "", "%");
            break;
        case U::LuckyBoxStep1:
        case U::LuckyBoxStep2:
        case U::LuckyBoxStep3:
        case U::GeneralMobilization:
        case U::LuckyBoxStep4:
            // These rows have no figures to compare, so their text comes whole from the table.
            text += Text(Small("UPGRADE_DESC1_", index + 1));
            break;
        case U::MaxCapacityLevel:
        case U::MaxEnlistCountLevel:
        case U::BulletSpeedLevel:
        case U::SupplyQuantityLevel:
            AppendStep(text, index, "", "");
            if (index == ToInt(U::SupplyQuantityLevel)) {
                AppendBonus(text, GetMedalAddSupplyQuantity());
            }
            break;
        case U::MAX:
            break;
    }
}

RowText SpecDataManager::GetDesc2ForUpgrade(int index) {
    RowText out;
    GetDesc2ForUpgrade(index, out);
    return out;
}

// Mostly a completion note: it stays unset, and the label hidden, until the row reaches its
// maximum. Ad rows are answered first, as they show their cooldown at every level.
void SpecDataManager::GetDesc2ForUpgrade(int index, RowText& out) {
    if (Is(index, {U::TwiceGoldTempLevel, U::RemoveAdsTempLevel, U::MobilizationAds})) {
        std::string& text = out.Reset();
        text += Text("COOL_TIME");
        // The ten minutes are written out here, not read from a timer or table.
        text += " 10:00";
        return;
    }
    // The range check has to stand before BelowMax, which indexes without one. Past this block the
    // row is valid, at its maximum and no lucky box, so only the wording is left to choose.
    if (index < 0 || index >= kUpgrades || BelowMax(index) ||
        Is(index, {U::LuckyBoxStep1, U::LuckyBoxStep2, U::LuckyBoxStep3, U::LuckyBoxStep4})) {
        out.Unset();
        return;
    }
    if (Is(index, {U::NCOAcademyLevel, U::OfficerAcademyLevel})) {
        out = Text("BUILD_COMPLETE");
    } else if (Is(index, {U::OBCLevel, U::OACLevel, U::CSCLevel, U::BattalionCommander})) {
        out = Text("COMPLETED");
    } else if (index == ToInt(U::GeneralMobilization)) {
        out = Text("PURCHASE_COMPLETE");
    } else {
        out = Text("MAX_LEVEL");
    }
}

// ---- Shop

void FillShopRow(int i, ItemDisplayData& d) {
    const int n = i + 1;
    const bool bought = ShopBought(i);
    d.lv.Unset();
    d.imgName = Small("shop_", n);
    d.title = Text(Small("SHOP_TITLE_", n));
    // A running season event may rename the pack. The event is asked for again in GetDesc1ForShop,
    // which adds its end term.
    if (i == ToInt(S::SeasonalPack)) {
        if (const std::optional<SeasonEventRecord> event = SeasonEvent()) {
            // Refers into the event record, which lives to the end of this if; assigning it to the
            // title copies the characters, so nothing dangles afterwards.
            const std::string& name =
                LocalizationText::GetLanguage() == "KR" ? event->Name_KR : event->Name_EN;
            // A document without the name keeps the table's title.
            if (!name.empty()) d.title = name;
        }
    }
    SpecDataManager::GetDesc1ForShop(i, d.desc_1);
    SpecDataManager::GetDesc2ForShop(i, d.desc_2);
    d.buttonDesc = Text("PURCHASE");
    d.price = SpecDataManager::GetShopPrice(i);
    d.buyType = SpecDataManager::GetShopBuyType(i);
    d.isButtonOn = true;
    d.shopBgColorType = ShopBgColorType::White;

    // Look of the one-time VIP items. Once bought, the button goes off and the row takes the
    // purchased background; before that it carries a "VIP" tag. With toggle true, a bought
    // RemoveAdsForever or SpecialPromotion row also raises its own button flag.
    auto vip = [&](bool toggle) {
        d.bgColorStep = 4;
        if (bought) {
            if (i == ToInt(S::RemoveAdsForever)) d.isRemoveAdButton = toggle;
            if (i == ToInt(S::SpecialPromotion)) d.isSpecialPromotionButton = toggle;
            d.isButtonOn = false;
            d.colorDesc2 = Color::blue();
            d.shopBgColorType = ShopBgColorType::NonConsumablePurchased;
        } else {
            d.isSaleTag = true;
            d.saleFigure = "VIP";
            d.isVIP = true;
            d.shopBgColorType = ShopBgColorType::NonConsumable;
        }
    };
    // Look of the one-time packs: a background band, plus a sale tag with the given figure until
    // the pack is bought. The purple type stays after the purchase, and only the button and tag
    // change.
    auto pack = [&](int band, std::string_view figure) {
        d.bgColorStep = band;
        d.shopBgColorType = ShopBgColorType::Purple;
        if (bought) {
            d.isButtonOn = false;
        } else {
            d.isSaleTag = true;
            d.saleFigure = figure;
        }
    };
    switch (static_cast<S>(i)) {
        // Only these two rows have a flag for vip to raise, which is why the other VIP items below
        // pass false.
        case S::RemoveAdsForever:
        case S::SpecialPromotion:
            vip(true);
            break;
        case S::PersonalityEducation:
        case S::StageVIP:
        case S::SpecialWeaponVIP:
            vip(false);
            break;
        case S::StarterPack:
        case S::BronzePack:
            pack(1, "x2");
            break;
        case S::SpecialPack:
            pack(2, "x2");
            break;
        case S::PremiumPack:
            pack(4, "x2");
            break;
        case S::PlatinumPack:
            pack(3, "x2");
            break;
        case S::SeasonalPack:
            pack(3, "x3");
            break;
        // Can be bought again and again, so there is no bought state to show: the button stays on
        // and no tag is set.
        default:  // the jewel packs
            d.bgColorStep = 0;
            break;
    }
    d.isRightTextOn = false;
    d.rightTitle.Unset();
    d.rightContent.Unset();
}

RowText SpecDataManager::GetDesc1ForShop(int index) {
    RowText out;
    GetDesc1ForShop(index, out);
    return out;
}

// Works as a pair with GetDesc2ForShop. For the VIP items other than RemoveAdsForever the effect
// line stands in the second description while on offer; after the purchase that place holds the
// completion note, and the effect moves up here.
void SpecDataManager::GetDesc1ForShop(int index, RowText& out) {
    const bool bought = ShopBought(index);
    if (index == ToInt(S::RemoveAdsForever)) {
        // Shown the same before and after the purchase.
        std::string& text = out.Reset();
        text += "+ ";
        text += Text("SHOP_DESC1_1");
    } else if (Is(index, {S::StarterPack, S::SpecialPack, S::PremiumPack, S::PlatinumPack,
                          S::BronzePack})) {
        if (bought) {
            // Unset rather than empty, so a bought pack hides the label and leaves only the
            // completion note of the second description.
            out.Unset();
        } else {
            out = Text(Small("SHOP_DESC1_", index + 1));
        }
    } else if (index == ToInt(S::SeasonalPack)) {
        if (bought) {
            out.Unset();
            return;
        }
        std::string& text = out.Reset();
        text += Text("SHOP_DESC1_12");
        // The end term is optional: without an event, or with an empty term, the plain text stands
        // alone. With one, "(~", the term and ")" follow directly.
        if (const std::optional<SeasonEventRecord> event = SeasonEvent();
            event && !event->SeasonalPackTerm.empty()) {
            text += "(~";
            text += event->SeasonalPackTerm;
            text += ')';
        }
    } else if (Is(index, {S::PersonalityEducation, S::StageVIP, S::SpecialWeaponVIP,
                          S::SpecialPromotion})) {
        if (bought) {
            AppendShopEffect(out.Reset(), index);
        } else {
            out.Unset();
        }
    } else {
        out.Unset();
    }
}

RowText SpecDataManager::GetDesc2ForShop(int index) {
    RowText out;
    GetDesc2ForShop(index, out);
    return out;
}

void SpecDataManager::GetDesc2ForShop(int index, RowText& out) {
    // An unknown row hides its label. Without this check it would count as not bought and go on to
    // look up a text key for a row that does not exist.
    if (index < 0 || index >= kShopItems) {
        out.Unset();
        return;
    }
    const bool bought = ShopBought(index);
    if (Is(index, {S::RemoveAdsForever, S::PersonalityEducation, S::StageVIP, S::SpecialWeaponVIP,
                   S::SpecialPromotion})) {
        std::string& text = out.Reset();
        // A bought VIP item says that its effect is being applied, where a bought pack further
        // down says only that the purchase is complete.
        if (bought) {
            text += Text("PURCHASE_COMPLETE");
            text += " (";
            text += Text("APPLYING_EFFECT");
            text += ')';
        } else if (index == ToInt(S::RemoveAdsForever)) {
            text += Text("SHOP_DESC2_1");
        } else {
            AppendShopEffect(text, index);
        }
    } else if (bought) {
        out = Text("PURCHASE_COMPLETE");
    } else {
        // Reached by packs still on offer and by the jewel packs, which never count as bought and
        // so keep this text.
        out = Text(Small("SHOP_DESC2_", index + 1));
    }
}
