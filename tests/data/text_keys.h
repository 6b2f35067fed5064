#pragma once

// Every key the game looks up in the language table, grouped by where the text
// shows. A key shown in several places is listed once, under its first use.
// Rank names 1 to 20 and the style name live in the insignia table instead.

#include <string>
#include <string_view>
#include <vector>

struct TextKeyRange {
    std::string_view stem;
    int first;
    int last;
};

inline constexpr std::string_view kFixedTextKeys[] = {
    // Training rows.
    "ATTACK",
    "POWER",
    "MAX_LEVEL",
    "TRAINING",
    // Upgrade rows: buttons, first and second lines.
    "UPGRADE",
    "WATCH",
    "PURCHASE",
    "BUILD",
    "AFTER_TRAILER",
    "COOL_TIME",
    "SEC",
    "UPGRADE_DESC1_ENLIST_AS",
    "UPGRADE_DESC1_ENLIST_AS_2",
    "BUILD_COMPLETE",
    "COMPLETED",
    "PURCHASE_COMPLETE",
    // Shop rows.
    "APPLYING_EFFECT",
    // Present and quest rows.
    "GET_PRESENT",
    "EXCEPTION_QUEST_MERGE",
    "EXCEPTION_QUEST_REWARD_ADS",
    "GET_REWARD",
    // Medal rows.
    "MEDAL_RIGHT_TITLE",
    "REPUTATION",
    "GET_MEDAL_CONDITION",
    "MEDAL_BUY_ENABLE",
    "MEDAL_BUY_MAX",
    // Ad-row timers, buy buttons and the three switches of bought rows.
    "READY",
    "FREE",
    "WAITING",
    "GENRAL_MOBILIZATION_ON",
    "GENRAL_MOBILIZATION_OFF",
    "REMOVE_AD_ON",
    "REMOVE_AD_OFF",
    "SPECIAL_ROMOTION_ON",
    "SPECIAL_ROMOTION_OFF",
    // List purchases: medal and lucky-box notices, shortage banners, the shop redirect.
    "ALL_MEDALS_COLLECTED",
    "ALL_MEDALS_COLLECTED_FOR_CURRENT_REPUTATION",
    "POPUP_MEDAL_UNLOCK_TITLE",
    "POPUP_MEDAL_UNLOCK_BUTTON",
    "POPUP_LUCKYBOX_TITLE",
    "POPUP_LUCKYBOX_BUTTON",
    "NOT_ENOUGH_COIN",
    "NOT_ENOUGH_JEWEL",
    "NOT_ENOUGH_JEWEL_LOBBY",
    "PX_WELCOME",
    // Merge board, enlist button and the removal popup.
    "SPECIAL_PROMOTION",
    "ENLIST",
    "MERGE",
    "ENLIST_EMPTY",
    "CAPACITY_FULL",
    "POPUP_REMOVE_INSIGNIA_DESC",
    "JUST_ONE_LEFT_INSIGNIA",
    "REMOVE_INSIGNIA_COMPLETE",
    // Stage and boss selection, settings stat lines.
    "FIRE_POWER",
    "COMBAT_POWER",
    "STAGE",
    "BOSS",
    "REWARD",
    "DIAMOND",
    "UNLOCK_CONDITION",
    // Special operations: names, tiles and the one-time opening notices.
    "GOLD_SUPPLY_OPERATION",
    "BATTLE_OF_HONOR",
    "KILLING_FIELD",
    "JEWEL_DUNGEON",
    "COMBAT_POWER_VALUATION",
    "COMMON_OPEN_CONDITION_EFFECT",
    "POPUP_COMMON_OPEN_TITLE",
    "POPUP_COMMON_OPEN_DESC",
    "POPUP_COMMON_OPEN_BUTTON_DESC",
    "POPUP_FTX_OPEN_TITLE",
    "POPUP_FTX_OPEN_DESC",
    "POPUP_FTX_OPEN_BUTTON_DESC",
    "POPUP_JEWEL_DUNGEON_OPEN_TITLE",
    "POPUP_JEWEL_DUNGEON_OPEN_DESC",
    "POPUP_JEWEL_DUNGEON_OPEN_BUTTON_DESC",
    // Airdrop and gold lucky box popups, academy buffs.
    "POPUP_AIRDROP_DESC",
    "BUTTON_CLAIM",
    "BUTTON_OPEN",
    "POPUP_GOLD_LUCKY_BOX_UNLOCK_DESC",
    "TEXT_EFFECT_GOLD_LUCKY_BOX_REWARD",
    "NCO_ACADEMY_ON",
    "NCO_ACADEMY_OFF",
    "ACADEMY_ON",
    "ACADEMY_OFF",
    // Battle HUD: stage label, badge and the unit counter.
    "EARNED_GOLD",
    "EARNED_REPUTATION",
    "DESTROYED_ENEMY_COUNT",
    "REMAIN_LINES",
    "OUT_OF_AMMO",
    // Special weapons: use banners, field-training limits, refusals and the lock.
    "AIR_STRIKE",
    "EMP_BOMB",
    "STRENGTHEN_BULLET",
    "SPRAYED_BULLET",
    "EXPLOSIVE_BULLET",
    "AIR_STRIKE_LIMIT",
    "EMP_BOMB_LIMIT",
    "STRENGTHEN_LIMIT",
    "SPRAYED_BULLET_LIMIT",
    "EXPLOSIVE_BULLET_LIMIT",
    "EMP_LOCKED",
    "PLEASE_WEAPON_UNLOCK",
    "WEAPON_LOCK",
    "WEAPON_UNLOCK",
    // Battle result and retry popups.
    "POPUP_FAILED_DESC_1",
    "POPUP_FAILED_DESC_2",
    "POPUP_FAILED_DESC_3",
    "POPUP_FAILED_DESC_JEWEL",
    "POPUP_FAILED_COMBAT_POWER_VALUATION",
    "POPUP_FAILED_COMBAT_POWER",
    "NEW_RECORD_REWARD",
    "GOLD_COLLECT_BONUS",
    "JEWEL_COLLECT_BONUS",
    "POPUP_RETRY_DESC",
    "POPUP_RETRY_DESC_BOSS",
    // Start-up and settings banners, common popup texts.
    "UPDATE_CHECK",
    "LANGUAGE_CHANGE",
    "INSIGNIA_TYPE_CHANGE",
    "COMMON_OK",
    "COMMON_REMAIN_TIME",
    // Rewarded-ad grants.
    "NOT_READY_AD",
    "REWARD_ADS_FREE",
    "TEXT_EFFECT_DOUGLE_GOLD",
    "TEXT_EFFECT_REMOVE_AD",
    "TEXT_EFFECT_JEWEL_REWARD",
    "TEXT_EFFECT_RETRY",
    "TEXT_EFFECT_RETRY_BOSS",
    "TEXT_EFFECT_GENERAL_MOBILIZATION_ORDER",
    "TEXT_EFFECT_MOBILIZATION_ORDER",
    "LIMIT_TIME",
    "SECONDS",
    // Store purchases.
    "PURCHASE_SUCCESS",
    // Local notifications: title and ticker.
    "TREVANTA",
    // Cloud save and load.
    "PLEASE_LOGIN_GOOGLE",
    "PLEASE_WAIT_SAVE",
    "PLEASE_WAIT_LOAD",
    "SAVE_COMPLETE",
    "LOAD_COMPLETE",
    "POPUP_DISABLE_CLOUD_LOAD_TITLE",
    "POPUP_DISABLE_CLOUD_LOAD_DESC",
};

// Keys made of a stem and a number, with the inclusive range of numbers.
inline constexpr TextKeyRange kNumberedTextKeys[] = {
    // Upgrade rows: titles by upgrade index + 1; first lines of the lucky boxes
    // and general mobilization (rows 19 to 23).
    {"UPGRADE_TITLE_", 1, 26},
    {"UPGRADE_DESC1_", 20, 24},
    // Shop rows and package offers, by shop index + 1.
    {"SHOP_TITLE_", 1, 16},
    {"SHOP_DESC1_", 1, 2},
    {"SHOP_DESC1_", 8, 12},
    {"SHOP_DESC2_", 1, 16},
    // Present, quest and information rows, by row + 1.
    {"PRESENT_TITLE_", 1, 4},
    {"PRESENT_DESC1_", 1, 4},
    {"PRESENT_DESC2_", 1, 4},
    {"QUEST_TITLE_", 1, 9},
    {"QUEST_DESC1_", 1, 9},
    {"INFO_TITLE_", 1, 6},
    {"INFO_DESC_", 1, 6},
    // Medal rows, by medal index (0 is the purchase row); only medals 2 to 4
    // have a second bonus line.
    {"MEDAL_TITLE_", 0, 9},
    {"MEDAL_DESC1_", 0, 9},
    {"MEDAL_DESC2_", 2, 4},
    // Tutorial steps that are shown (4 and 6 never are).
    {"TUTORIAL_DESC_", 1, 3},
    {"TUTORIAL_DESC_", 5, 5},
    {"TUTORIAL_DESC_", 7, 9},
    // Notification bodies by notification id (1 has a text but is never scheduled).
    {"LOCAL_PUSH_", 1, 3},
    {"LOCAL_PUSH_", 11, 14},
    {"LOCAL_PUSH_", 101, 101},
    // Rank names past the insignia table's 20.
    {"RANK_", 21, 40},
};

inline std::vector<std::string> AllLanguageKeys() {
    std::vector<std::string> keys(std::begin(kFixedTextKeys), std::end(kFixedTextKeys));
    for (const TextKeyRange& range : kNumberedTextKeys) {
        for (int n = range.first; n <= range.last; ++n) {
            keys.push_back(std::string(range.stem) + std::to_string(n));
        }
    }
    return keys;
}
