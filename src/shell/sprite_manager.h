#pragma once
// The shared art of the interface: the scene-set sprites, sprite lists,
// atlases and colours, the localised font and title art, sprites found by
// name, the battle's background and decorations by theme and the ball colours.
//
// A sprite is a name from the one catalogue of sprite names
// (ResourceCatalogue) that the headless build and the front end share; the
// front end draws each name. An empty name is no sprite.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/singleton.h"

// A group of sprite names searched together.
struct SpriteAtlas {
    std::string name;
    std::set<std::string, std::less<>> sprites;

    // The sprite of that name when the atlas holds it, else empty.
    std::string GetSprite(std::string_view spriteName) const;
};

class SpriteManager : public MonoSingleton<SpriteManager> {
  public:
    // ---- Scene-set art (SpriteManagerScene fills it)
    std::vector<std::string> decoSprs;  // battle decorations, grouped by theme
    std::vector<std::string> bgSprs;    // battle backgrounds, themes 1 to 6
    SpriteAtlas atlasShopIcons;
    std::vector<SpriteAtlas> atlasLocalizingArr;
    std::string Ribbon_Yellow, Ribbon_Red, Ribbon_Blue;
    std::string saleTag_x2_En, saleTag_x2_Kr, saleTag_x3_En, saleTag_x3_Kr, saleTag_Vip;
    std::string mobilizationIcon, generalMobilizationIcon;
    std::string shopBgGray, shopBgWhite, shopBgPurple, shopBgNonConsumable,
        shopBgNonConsumablePurchased;
    std::vector<std::string> goldRewardSprs;   // by the gold lucky box's draw, 0 to 3
    std::vector<std::string> bannerImageSprs;  // package offer banners
    std::vector<std::string> traitIconsSpr;    // by block trait, Shield 0 to Gold 9
    std::vector<std::string> bossImage;        // by boss index, 0 to 17
    std::vector<Color> bossGroundColors;
    std::vector<Color> strengthenColors, sprayedBulletColors, explosiveBulletColors,
        strengthenSprayedBulletColors, explosiveStrengthenColors, explosiveSprayedBulletColors,
        allMixedColors;
    std::string itemBgSpr, itemSideSpr;
    std::vector<std::string> itemBgCommanderSprs;  // list row backgrounds by rank band 0 to 4
    std::string enlistGreenSpr, enlistRedSpr, enlistBlueSpr, enlistNormalSpr, enlistFireSpr,
        enlistBlueFireSpr;
    std::vector<std::string> cellFullCommanderSprs;  // filled cells by rank band 0 to 4
    std::string cellFullSpr, cellEmptySpr, lockWhiteSpr, unlockWhiteSpr;
    Color lockColor, unlockColor, lockColorDark, unlockColorDark, enlistGreenColor, enlistRedColor,
        hpColorGreen, darkGrayColor, darkRedColor, orangeColor, countryNormalColor,
        countrySelectColor, ftxButtonGrayColor, ftxButtonGreenColor, jewelDungeonButtonSkyColor,
        deepDarkGrayColor;
    // Button backgrounds in five colours (sprites, whatever the names say).
    std::string buttonColorWhite, buttonColorBlue, buttonColorGray, buttonColorGreen,
        buttonColorYellow;
    Color ridialGreenColor;
    std::vector<Color> ridialCommanderColors;  // by rank band 0 to 4
    Color ballColorCustom1, ballColorCustom2, ballColorCustom3, ballColorCustom4, ballColorCustom5,
        ballColorCustom6, ballColorCustom7;
    Color tutorialGreenColor;

    // ---- Loaded for the current language and insignia style
    std::string localizedFont;
    std::string localizedTitleSpr, localizedTitleStartSpr, localizedTitleIllustSpr1,
        localizedTitleIllustSpr2;
    std::string goldSpr, jewelSpr, reputationSpr;  // scene-set currency icons
    float localizedZorliHeight = 0.0f;

    static constexpr std::string_view kFontName = "NanumBarunGothicBold";

    // (Re)loads the font and the title art for the current language and style.
    void SetLanguageResources();
    // The sprite of that name: the shop atlas first, then the localised
    // atlases in order, then the catalogue; empty when found nowhere.
    std::string CheckAndLoadSprite(std::string_view name) const;

    // The battle's background and one decoration for the stage being played
    // (read from the player state; the argument is not used).
    std::string GetBgSprite(int stage) const;
    std::string GetDecoSprite(int stage) const;
    // 1 to 6 for the stage being played: a boss stage by its boss number.
    static int GetCurrentTheme();

    // A colour drawn anew from its list at every call.
    Color GetStrengthenColor() const;
    Color GetSprayedBulletColor() const;
    Color GetExplosiveBulletColor() const;
    Color GetStrengthenSprayedBulletColor() const;
    Color GetExplosiveStrengthenBulletColor() const;
    Color GetExplosiveSprayedBulletColor() const;
    Color GetAllMixedBulletColor() const;

    // The ball colour of a rank band 1 to 7 (ballColorCustom1 to 7), white
    // for any other; GameUtils::GetPowerColorByRank asks it through the
    // model's hook.
    Color GetPowerBandColor(int band) const;

    // The lists that the game indexes by band, trait, boss, theme or draw,
    // each with the entries it needs. Returns one line per list that falls
    // short (also logged as errors); empty when the scene is sound.
    std::vector<std::string> CheckSceneLists() const;

    // Every sprite name held in the scene-set fields.
    std::vector<std::string> SceneSpriteNames() const;
    // Every sprite name the rules build from data: ranks in every insignia
    // style, upgrade, shop, present, quest, information and medal pictures,
    // and the title art of every language and style.
    static std::vector<std::string> RuleSpriteNames();

  private:
    Color PickColor(const std::vector<Color>& colors, std::string_view list) const;
};
