/*
 * Resolves sprite names and colours for the interface and the battle from lists that are filled in
 * elsewhere. Title art goes from the language through a table to CheckAndLoadSprite, which
 * searches the atlases and then the shared catalogue; backgrounds and decorations go from the
 * current stage through GetCurrentTheme to a list index. Two collectors gather the names to be
 * catalogued, one from the fields and one from the game's enums and tables, and CheckSceneLists
 * measures the lists against the sizes the lookups rely on. The lists must be filled before any of
 * this gives useful results.
 */
#include "shell/sprite_manager.h"

#include <string>

#include "model/enums.h"
#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "model/game_utils.h"
#include "model/localization_text.h"
#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"

// The set's std::less<> comparator accepts a string_view directly, so the search builds no
// temporary string. An empty result stands for "not held", which lets callers chain several
// atlases.
std::string SpriteAtlas::GetSprite(std::string_view spriteName) const {
    auto found = sprites.find(spriteName);
    return found == sprites.end() ? std::string() : *found;
}

namespace {

struct TitleArt {
    std::string_view language;
    std::string_view title;
    std::string_view start;
    float zorliHeight;
};

// First match wins; the last row serves every other language.
constexpr TitleArt kTitleArt[] = {
    {"JP", "title_jp", "start_jp", 480.0f}, {"KR", "title_kr", "start_kr", 470.0f},
    {"RU", "title_ru", "start_ru", 440.0f}, {"CN", "title_cn", "start_cn", 480.0f},
    {"HI", "title_hi", "start_hi", 430.0f}, {"FR", "title_fr", "start_fr", 400.0f},
    {"DE", "title_de", "start_de", 440.0f}, {"TW", "title_tw", "start_us", 470.0f},
    {"", "title_us", "start_us", 440.0f},
};

// "FR" stops at its own row, while a language without a row, such as "ES", runs through the loop
// and gets the last one. The reference points into the constant table, so it stays valid for the
// whole run. New rows must go above the last.
const TitleArt& TitleArtFor(std::string_view language) {
    for (const TitleArt& art : kTitleArt) {
        if (art.language == language) return art;
    }
    return kTitleArt[std::size(kTitleArt) - 1];
}

// Decorations of each theme 1 to 6: a half-open index range of decoSprs.
struct Range {
    int first;
    int last;
};
// Theme 3 has {5, 9}, which is indexes 5 to 8. The ranges join without gaps, and the final end,
// 15, is also the list size that CheckSceneLists asks for.
constexpr Range kDecoRanges[] = {{0, 2}, {2, 5}, {5, 9}, {9, 12}, {12, 13}, {13, 15}};

// Names already warned about, kept in process state instead of in the manager, so a missing sprite
// that is asked for repeatedly is logged once.
std::set<std::string, std::less<>>& MissingLogged() {
    static auto& names = ProcessState::Hold<std::set<std::string, std::less<>>>("Sprite warn-once");
    return names;
}

}  // namespace

// Two settings decide the art: the language picks the title, the start picture and the height,
// while the insignia type picks the illustrations. The results are stored, so this must run again
// after either setting changes. A sprite found nowhere leaves its field empty.
void SpriteManager::SetLanguageResources() {
    localizedFont = std::string(kFontName);
    const TitleArt& art = TitleArtFor(LocalizationText::GetLanguage());
    localizedZorliHeight = art.zorliHeight;
    localizedTitleSpr = CheckAndLoadSprite(art.title);
    localizedTitleStartSpr = CheckAndLoadSprite(art.start);
    const std::string& style = LocalizationText::GetInsgniaType();
    const bool korean = style == "KR" || style == "KRN";
    localizedTitleIllustSpr1 = CheckAndLoadSprite(korean ? "illust01_kr" : "illust01_us");
    localizedTitleIllustSpr2 = CheckAndLoadSprite(korean ? "illust02_kr" : "illust02_us");
}

// A hit returns the same text as the name asked for, so the search order decides where a name is
// found, not what comes back. Callers must be ready for an empty string.
std::string SpriteManager::CheckAndLoadSprite(std::string_view name) const {
    std::string sprite = atlasShopIcons.GetSprite(name);
    if (!sprite.empty()) return sprite;
    for (const SpriteAtlas& atlas : atlasLocalizingArr) {
        sprite = atlas.GetSprite(name);
        if (!sprite.empty()) return sprite;
    }
    if (ResourceCatalogue::HasSprite(name)) return std::string(name);
    // insert reports true in second only when the name is new, so the test and the record are one
    // step.
    if (MissingLogged().insert(std::string(name)).second) {
        Debug::LogWarning("No sprite named \"" + std::string(name) + "\"");
    }
    return {};
}

int SpriteManager::GetCurrentTheme() {
    if (GameUtils::IsBossStage()) {
        // Boss numbers count from 1, at the stage just after bossLevelStart. Integer division puts
        // three bosses in each theme: bosses 1 to 3 give 1, boss 4 gives 3 / 3 + 1 = 2, and boss
        // 18 gives 17 / 3 + 1 = 6.
        const int boss = GameDataManager::currentStage - GameDefine::bossLevelStart;
        return (boss - 1) / 3 + 1;
    }
    return GameUtils::GetThemeIndex(GameDataManager::currentStage);
}

std::string SpriteManager::GetBgSprite(int /*stage*/) const {
    if (bgSprs.empty()) return {};
    // Themes count from 1 and the list from 0. A theme outside the list falls back to the first
    // background, so only an empty list yields no sprite.
    const int index = GetCurrentTheme() - 1;
    if (index < 0 || index >= static_cast<int>(bgSprs.size())) return bgSprs.front();
    return bgSprs[static_cast<size_t>(index)];
}

// Draws afresh on each call within the theme's range: theme 4 has {9, 12}, so index 9, 10 or 11,
// and theme 5 has {12, 13}, so it has a single choice. The index is checked against the list after
// the draw, because a range may reach past a short list; the first decoration then stands in.
std::string SpriteManager::GetDecoSprite(int /*stage*/) const {
    if (decoSprs.empty()) return {};
    const int theme = GetCurrentTheme();
    if (theme < 1 || theme > static_cast<int>(std::size(kDecoRanges))) return decoSprs.front();
    const Range range = kDecoRanges[theme - 1];
    const int index = Random::Cosmetic().Range(range.first, range.last);
    if (index >= static_cast<int>(decoSprs.size())) return decoSprs.front();
    return decoSprs[static_cast<size_t>(index)];
}

// The common draw behind the colour getters below. The list's name serves only the error text, so
// it must match the field passed with it.
Color SpriteManager::PickColor(const std::vector<Color>& colors, std::string_view list) const {
    if (colors.empty()) {
        // The scene check refuses such a scene; this keeps a stray call harmless.
        Debug::LogError("SpriteManager: " + std::string(list) + " is empty");
        return Color::white();
    }
    return colors[static_cast<size_t>(
        Random::Cosmetic().Range(0, static_cast<int>(colors.size())))];
}

// Since each call draws again, a caller that wants one steady colour has to keep the result.
Color SpriteManager::GetStrengthenColor() const {
    return PickColor(strengthenColors, "strengthenColors");
}
Color SpriteManager::GetSprayedBulletColor() const {
    return PickColor(sprayedBulletColors, "sprayedBulletColors");
}
Color SpriteManager::GetExplosiveBulletColor() const {
    return PickColor(explosiveBulletColors, "explosiveBulletColors");
}
Color SpriteManager::GetStrengthenSprayedBulletColor() const {
    return PickColor(strengthenSprayedBulletColors, "strengthenSprayedBulletColors");
}
Color SpriteManager::GetExplosiveStrengthenBulletColor() const {
    return PickColor(explosiveStrengthenColors, "explosiveStrengthenColors");
}
Color SpriteManager::GetExplosiveSprayedBulletColor() const {
    return PickColor(explosiveSprayedBulletColors, "explosiveSprayedBulletColors");
}
Color SpriteManager::GetAllMixedBulletColor() const {
    return PickColor(allMixedColors, "allMixedColors");
}

// The bands are separate fields, not a list, so a further band needs its own case here or it is
// drawn white.
Color SpriteManager::GetPowerBandColor(int band) const {
    switch (band) {
        case 1:
            return ballColorCustom1;
        case 2:
            return ballColorCustom2;
        case 3:
            return ballColorCustom3;
        case 4:
            return ballColorCustom4;
        case 5:
            return ballColorCustom5;
        case 6:
            return ballColorCustom6;
        case 7:
            return ballColorCustom7;
        default:
            return Color::white();
    }
}

std::vector<std::string> SpriteManager::CheckSceneLists() const {
    std::vector<std::string> problems;
    // Records a list only when it is too short; extra entries pass. Five backgrounds would give
    // "bgSprs holds 5 entries, 6 needed".
    auto need = [&problems](std::string_view list, size_t size, size_t required) {
        if (size >= required) return;
        problems.push_back(std::string(list) + " holds " + std::to_string(size) + " entries, " +
                           std::to_string(required) + " needed");
    };
    constexpr size_t kBands = 5;    // rank bands 0 to 4
    constexpr size_t kTraits = 10;  // Shield 0 to Gold 9
    need("bgSprs", bgSprs.size(), 6);
    // Taken from the end of the last range, so adding a theme's range raises the required size
    // without an edit here.
    need("decoSprs", decoSprs.size(),
         static_cast<size_t>(kDecoRanges[std::size(kDecoRanges) - 1].last));
    need("goldRewardSprs", goldRewardSprs.size(), 4);
    need("bannerImageSprs", bannerImageSprs.size(), 6);
    need("traitIconsSpr", traitIconsSpr.size(), kTraits);
    need("bossImage", bossImage.size(), static_cast<size_t>(GameDefine::maxBossCount));
    need("itemBgCommanderSprs", itemBgCommanderSprs.size(), kBands);
    need("cellFullCommanderSprs", cellFullCommanderSprs.size(), kBands);
    need("ridialCommanderColors", ridialCommanderColors.size(), kBands);
    // One entry is enough for the colour lists, since PickColor draws over whatever size it finds.
    need("strengthenColors", strengthenColors.size(), 1);
    need("sprayedBulletColors", sprayedBulletColors.size(), 1);
    need("explosiveBulletColors", explosiveBulletColors.size(), 1);
    need("strengthenSprayedBulletColors", strengthenSprayedBulletColors.size(), 1);
    need("explosiveStrengthenColors", explosiveStrengthenColors.size(), 1);
    need("explosiveSprayedBulletColors", explosiveSprayedBulletColors.size(), 1);
    need("allMixedColors", allMixedColors.size(), 1);
    for (const std::string& p : problems) Debug::LogError("SpriteManager: " + p);
    return problems;
}

// The fields are listed by hand, so a new sprite field has to be added here as well, or
// RegisterSpriteNames will not pick it up. The localised title fields are left out because
// RuleSpriteNames supplies their names from the title table.
std::vector<std::string> SpriteManager::SceneSpriteNames() const {
    std::vector<std::string> names = {
        Ribbon_Yellow,
        Ribbon_Red,
        Ribbon_Blue,
        saleTag_x2_En,
        saleTag_x2_Kr,
        saleTag_x3_En,
        saleTag_x3_Kr,
        saleTag_Vip,
        mobilizationIcon,
        generalMobilizationIcon,
        shopBgGray,
        shopBgWhite,
        shopBgPurple,
        shopBgNonConsumable,
        shopBgNonConsumablePurchased,
        itemBgSpr,
        itemSideSpr,
        enlistGreenSpr,
        enlistRedSpr,
        enlistBlueSpr,
        enlistNormalSpr,
        enlistFireSpr,
        enlistBlueFireSpr,
        cellFullSpr,
        cellEmptySpr,
        lockWhiteSpr,
        unlockWhiteSpr,
        buttonColorWhite,
        buttonColorBlue,
        buttonColorGray,
        buttonColorGreen,
        buttonColorYellow,
        goldSpr,
        jewelSpr,
        reputationSpr,
    };
    for (const auto* list : {&decoSprs, &bgSprs, &goldRewardSprs, &bannerImageSprs, &traitIconsSpr,
                             &bossImage, &itemBgCommanderSprs, &cellFullCommanderSprs}) {
        names.insert(names.end(), list->begin(), list->end());
    }
    names.insert(names.end(), atlasShopIcons.sprites.begin(), atlasShopIcons.sprites.end());
    for (const SpriteAtlas& atlas : atlasLocalizingArr)
        names.insert(names.end(), atlas.sprites.begin(), atlas.sprites.end());
    // A field that was never set is an empty string, which means no sprite and must not enter the
    // catalogue.
    std::erase_if(names, [](const std::string& n) { return n.empty(); });
    return names;
}

// Collecting in a set drops repeats, such as "start_us", which two title rows share, and returns
// the names sorted. The enum counts drive the loops, so a new enum value brings its picture name
// along.
std::vector<std::string> SpriteManager::RuleSpriteNames() {
    std::set<std::string> names;
    // Insignia of every style (and of an unknown style, which draws as US).
    std::vector<std::string> styles;
    for (int i = 0; i < EnumCount<Countrytype>(); ++i)
        styles.emplace_back(ToString(static_cast<Countrytype>(i)));
    for (const std::string& style : styles) {
        for (int rank = 1; rank <= GameDefine::maxRankStep; ++rank) {
            names.insert(GameUtils::GetRankImageNameByLang(rank, style));
        }
        for (int n : GameUtils::kStyledUpgradeNumbers) {
            names.insert(GameUtils::GetUpgradeIndexImageNameByLang(n, style));
        }
        names.insert(GameUtils::GetInfo2ImageNameByLang(style));
    }
    // List rows.
    for (int n = 1; n <= EnumCount<UpgradeLevelType>(); ++n)
        names.insert("upgrade_" + std::to_string(n));
    // The counting loop makes plain numbers only, so this suffixed name is added separately.
    names.insert("upgrade_19_2");
    for (int n = 1; n <= EnumCount<ShopType>(); ++n) names.insert("shop_" + std::to_string(n));
    for (int n = 1; n <= EnumCount<PresentType>(); ++n)
        names.insert("present_" + std::to_string(n));
    for (int n = 1; n <= EnumCount<QuestType>(); ++n) names.insert("quest_" + std::to_string(n));
    for (int n = 1; n <= 6; ++n) {
        // The pictures for number 2 were entered above, one for each style, through
        // GetInfo2ImageNameByLang.
        if (n != 2) names.insert("info_" + std::to_string(n));  // row 1 is drawn by style
    }
    // Medal pictures count from 0, unlike the rows above, which count from 1.
    for (int i = 0; i < EnumCount<MedalType>(); ++i) names.insert("medal_" + std::to_string(i));
    // Title art.
    for (const TitleArt& art : kTitleArt) {
        names.insert(std::string(art.title));
        names.insert(std::string(art.start));
    }
    // These must stay the same names that SetLanguageResources chooses between.
    for (const char* n : {"illust01_kr", "illust02_kr", "illust01_us", "illust02_us"})
        names.insert(n);
    return {names.begin(), names.end()};
}
