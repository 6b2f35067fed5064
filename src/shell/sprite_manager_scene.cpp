/*
 * Builds the sprite manager's scene object with its art already in place. BuildSpriteManager
 * creates the component, fills its fields with fixed names and colours, enters the names in the
 * shared catalogue, and then checks the list sizes. Registration reads the filled fields, so the
 * art has to be applied first. Many lists are read by position elsewhere, which makes the order
 * and number of their entries part of the contract.
 */
#include "shell/sprite_manager_scene.h"

#include <stdexcept>
#include <string>

#include "battle/cell.h"
#include "model/enums_battle.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "shell/sprite_manager.h"

namespace {

// Both ends are included: stem "boss_" with 1 and 18 gives eighteen names, and a first above last
// gives none. Numbers are not padded with zeros.
std::vector<std::string> Numbered(const std::string& stem, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(stem + std::to_string(i));
    return names;
}

// Scales 0 to 255 channels to 0 to 1, so 255 becomes 1.0 and 51 becomes 0.2. Alpha is already a
// fraction and passes through unchanged, and nothing is clamped.
constexpr Color Rgb(int r, int g, int b, float a = 1.0f) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, a};
}

}  // namespace

// Plain assignments, so a second call puts the same art back instead of adding to it. The
// localised font and title fields are not touched; SetLanguageResources fills those.
void ApplySpriteManagerArt(SpriteManager& m) {
    // Battle art: six themes, each with its own decorations (2, 3, 4, 3, 1, 2).
    m.bgSprs = Numbered("battle_bg_", 1, 6);
    // Names count from 1 but indexes from 0: theme 2 uses indexes 2 to 4, which are battle_deco_3
    // to battle_deco_5. Inserting a name in the middle would shift every later theme, so
    // kDecoRanges must change with this list.
    m.decoSprs = Numbered("battle_deco_", 1, 15);

    m.Ribbon_Yellow = "ribbon_yellow";
    m.Ribbon_Red = "ribbon_red";
    m.Ribbon_Blue = "ribbon_blue";
    m.saleTag_x2_En = "sale_tag_x2_en";
    m.saleTag_x2_Kr = "sale_tag_x2_kr";
    m.saleTag_x3_En = "sale_tag_x3_en";
    m.saleTag_x3_Kr = "sale_tag_x3_kr";
    m.saleTag_Vip = "sale_tag_vip";
    m.mobilizationIcon = "icon_mobilization";
    m.generalMobilizationIcon = "icon_general_mobilization";
    m.shopBgGray = "shop_bg_gray";
    m.shopBgWhite = "shop_bg_white";
    m.shopBgPurple = "shop_bg_purple";
    m.shopBgNonConsumable = "shop_bg_non_consumable";
    m.shopBgNonConsumablePurchased = "shop_bg_non_consumable_purchased";

    m.goldRewardSprs = Numbered("gold_reward_", 1, 4);
    m.bannerImageSprs = Numbered("package_banner_", 1, 6);
    // By trait: Shield, Heal, Maelstorm, Explosion, Jewel, ExplosionHorizontal,
    // ExplosionVertical, ExplosionCross, HealMultiple, Gold.
    m.traitIconsSpr = {"trait_shield",
                       "trait_heal",
                       "trait_maelstorm",
                       "trait_explosion",
                       "trait_jewel",
                       "trait_explosion_horizontal",
                       "trait_explosion_vertical",
                       "trait_explosion_cross",
                       "trait_heal_multiple",
                       "trait_gold"};
    // Boss index 0 is "boss_1", so the number in the name is one above the index.
    m.bossImage = Numbered("boss_", 1, 18);
    // One colour for each boss image, repeated in threes to match GetCurrentTheme, which also
    // gives three bosses to a theme. Keep the length equal to bossImage.
    m.bossGroundColors = {Rgb(112, 130, 70),  Rgb(112, 130, 70),  Rgb(112, 130, 70),
                          Rgb(196, 170, 110), Rgb(196, 170, 110), Rgb(196, 170, 110),
                          Rgb(120, 120, 128), Rgb(120, 120, 128), Rgb(120, 120, 128),
                          Rgb(210, 220, 230), Rgb(210, 220, 230), Rgb(210, 220, 230),
                          Rgb(90, 70, 60),    Rgb(90, 70, 60),    Rgb(90, 70, 60),
                          Rgb(60, 50, 70),    Rgb(60, 50, 70),    Rgb(60, 50, 70)};

    // The bullet colour lists are drawn from at random, so order carries no meaning here and a
    // repeated entry would only make that colour more likely.
    m.strengthenColors = {Rgb(255, 80, 60), Rgb(255, 130, 40), Rgb(255, 200, 60)};
    m.sprayedBulletColors = {Rgb(90, 200, 255), Rgb(120, 160, 255), Rgb(170, 230, 255)};
    m.explosiveBulletColors = {Rgb(255, 90, 30), Rgb(255, 160, 0), Rgb(255, 220, 80)};
    m.strengthenSprayedBulletColors = {Rgb(255, 110, 200), Rgb(200, 120, 255), Rgb(255, 170, 220)};
    m.explosiveStrengthenColors = {Rgb(255, 60, 0), Rgb(230, 30, 30), Rgb(255, 140, 60)};
    m.explosiveSprayedBulletColors = {Rgb(120, 255, 120), Rgb(200, 255, 90), Rgb(90, 230, 180)};
    m.allMixedColors = {Rgb(255, 80, 80),  Rgb(255, 180, 60), Rgb(255, 255, 90),
                        Rgb(90, 255, 120), Rgb(90, 200, 255), Rgb(170, 120, 255)};

    m.itemBgSpr = "item_bg";
    m.itemSideSpr = "item_side";
    // Numbering starts at 0 here, so the number in the name equals the rank band, as it does for
    // the filled cells below.
    m.itemBgCommanderSprs = Numbered("item_bg_band_", 0, 4);
    m.enlistGreenSpr = "enlist_green";
    m.enlistRedSpr = "enlist_red";
    m.enlistBlueSpr = "enlist_blue";
    m.enlistNormalSpr = "enlist_normal";
    m.enlistFireSpr = "enlist_fire";
    m.enlistBlueFireSpr = "enlist_blue_fire";
    m.cellFullCommanderSprs = Numbered("cell_full_band_", 0, 4);
    m.cellFullSpr = "cell_full";
    m.cellEmptySpr = "cell_empty";
    m.lockWhiteSpr = "lock_white";
    m.unlockWhiteSpr = "unlock_white";

    m.lockColor = Rgb(220, 60, 50);
    m.unlockColor = Rgb(70, 190, 90);
    m.lockColorDark = Rgb(120, 30, 25);
    m.unlockColorDark = Rgb(35, 100, 45);
    m.enlistGreenColor = Rgb(80, 200, 90);
    m.enlistRedColor = Rgb(230, 70, 55);
    m.hpColorGreen = Rgb(60, 220, 70);
    m.darkGrayColor = Rgb(90, 90, 90);
    m.darkRedColor = Rgb(140, 25, 25);
    m.orangeColor = Rgb(255, 150, 30);
    m.countryNormalColor = Rgb(255, 255, 255);
    m.countrySelectColor = Rgb(255, 215, 80);
    m.ftxButtonGrayColor = Rgb(115, 115, 115);
    m.ftxButtonGreenColor = Rgb(75, 175, 90);
    m.jewelDungeonButtonSkyColor = Rgb(100, 190, 255);
    m.deepDarkGrayColor = Rgb(45, 45, 45);

    m.buttonColorWhite = "button_white";
    m.buttonColorBlue = "button_blue";
    m.buttonColorGray = "button_gray";
    m.buttonColorGreen = "button_green";
    m.buttonColorYellow = "button_yellow";
    m.ridialGreenColor = Rgb(110, 255, 120, 0.8f);
    // Bands: up to rank 20, 21-25, 26-30, 31-35, above 35.
    m.ridialCommanderColors = {Rgb(110, 255, 120, 0.8f), Rgb(90, 170, 255, 0.8f),
                               Rgb(190, 110, 255, 0.8f), Rgb(255, 170, 60, 0.8f),
                               Rgb(255, 80, 80, 0.8f)};
    // GetPowerBandColor returns these for bands 1 to 7, a separate scale from the five rank bands
    // above.
    m.ballColorCustom1 = Rgb(150, 255, 150);
    m.ballColorCustom2 = Rgb(120, 200, 255);
    m.ballColorCustom3 = Rgb(200, 150, 255);
    m.ballColorCustom4 = Rgb(255, 230, 90);
    m.ballColorCustom5 = Rgb(255, 170, 60);
    m.ballColorCustom6 = Rgb(255, 100, 100);
    m.ballColorCustom7 = Rgb(255, 60, 200);
    m.tutorialGreenColor = Rgb(90, 230, 110);

    m.goldSpr = "icon_gold";
    m.jewelSpr = "icon_jewel";
    m.reputationSpr = "icon_reputation";
}

// Each call returns a fresh vector that lives until its loop ends, so the strings can be moved out
// instead of copied. The title names matter here: ApplySpriteManagerArt fills no atlas, so
// CheckAndLoadSprite relies on its catalogue step to find them.
void RegisterSpriteNames(const SpriteManager& manager) {
    for (std::string& name : manager.SceneSpriteNames())
        ResourceCatalogue::AddSprite(std::move(name));
    for (std::string& name : SpriteManager::RuleSpriteNames())
        ResourceCatalogue::AddSprite(std::move(name));
    // The enemy blocks are known before a battle builds them, so the art
    // can be painted and reviewed from the catalogue alone.
    for (int i = 0; i < EnumInfo<EnemyType>::count; ++i)
        ResourceCatalogue::AddSprite(BlockSpriteName(static_cast<EnemyType>(i)));
}

// The check comes last, so when it throws, the object is already in the scene and the names are in
// the catalogue. The exception carries the first problem only; CheckSceneLists has logged them all
// by then.
SpriteManager& BuildSpriteManager(Scene& scene, GameObject* parent) {
    GameObject& object = scene.CreateGameObject("SpriteManager", parent);
    SpriteManager& manager = object.AddComponent<SpriteManager>();
    ApplySpriteManagerArt(manager);
    RegisterSpriteNames(manager);
    const std::vector<std::string> problems = manager.CheckSceneLists();
    if (!problems.empty()) throw std::logic_error("SpriteManager: " + problems.front());
    return manager;
}
