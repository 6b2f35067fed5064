#pragma once
// The player's progress on the device: every saved field of GameDataManager
// under its own fixed key of the preference store, read back at start-up with
// a default per key, so that an empty store gives a new player. There is no
// version and no header: the set of keys is the format. The reward-timer
// stamps are kept apart (AdmobManager).
//
// Nothing is saved before the start-up has marked the launch as begun and the
// load has run to its end, so a half-known state never overwrites good keys.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/process_state.h"

class LocalDataManager {
  public:
    LocalDataManager() = delete;

    // Defaults of the keys.
    static constexpr int initUpgrageLevel = 1;
    static constexpr int initReputation = 0;
    static constexpr int64_t initCombatPower = 0;
    static constexpr int initCoin = 2000;
    static constexpr int initStage = 1;
    static constexpr int initJewel = 10;
    static constexpr int initCapacity = 9;
    static constexpr float initEnlistTick = 0.0f;
    static constexpr float initSupplyLiftTick = 0.0f;
    static constexpr float initMobilizationOrderTick = 0.0f;
    static constexpr int initEnlistCount = 5;
    static constexpr int initAcademyToggleState = 0;
    static constexpr int initAimingType = 0;
    static constexpr bool initShopPurchased = false;
    static constexpr bool initFirstFtxOpenFlag = false;
    static constexpr bool initFirstJewelDungeonOpenFlag = false;
    static constexpr bool initFirstGoldSupplyOperationOpenFlag = false;
    static constexpr bool initFirstBattleOfHonorOpenFlag = false;
    static constexpr bool initGeneralMobilizationOn = false;
    static constexpr bool initRemoveAdOn = false;
    static constexpr bool initSpecialPromotionOn = false;
    static constexpr bool initPresentFlag = false;
    static constexpr bool initBossClearFlag = false;
    static constexpr bool initIsWeaponLock = false;
    static constexpr bool initIsSoundOn = true;
    static constexpr bool initIsBgmOn = true;
    static constexpr float initQuestCompletion = 0.0f;
    static constexpr int initRankUnlockFlag = 0;
    static constexpr int initRankAchievementFlag = 0;
    static constexpr int initMedalLevel = 0;
    static constexpr int initPlayCountAfterPurchase = 0;
    static constexpr int initMaxPurchaseIndex = 0;

    // Keys with a meaning of their own elsewhere.
    static constexpr std::string_view kCoinKey =
        "REQjHLZgKE";  // the 32-bit form; the 64-bit one adds "LONG"
    static constexpr std::string_view kCoinLongSuffix = "LONG";
    static constexpr std::string_view kItemLevelsKey = "hIfBPzQMXf";
    static constexpr std::string_view kTrainingLevelsKey = "RkpjyDduSa";

    // Set by the start-up: true once it has marked the launch as begun. Unset
    // counts as not begun.
    static inline std::function<bool()> appLaunchCompleted;

    // Start-up: loads everything, then puts in the default board and training
    // where none is stored.
    static void Init_USER_INFO();
    // Reads every key in table order, then parses the board and training texts.
    static void Load_USER_INFO();
    // One key into its field (a flag-array key reads all its entries); a key
    // that is not in the table does nothing.
    static void LoadFile(std::string_view key);
    // Writes every key; refused (logged) before the launch and the load.
    static void Save_USER_INFO();
    static void SaveFile(std::string_view key);
    // The end-of-frame save: once the launch and the load are done, writes
    // every saved row (an unchanged value leaves its key clean), so the
    // frame's commit holds the whole frame. Quiet: no log line.
    static void SaveChangedRows();

    // The board and training texts into itemLevels and trainingLevels. A
    // damaged text (a piece that is not a decimal integer, an empty text) is
    // logged and its array takes the default; extra entries are dropped and
    // out-of-range values corrected.
    static void ParseUserInfo();
    // The pieces of a comma-joined text; none when a piece is not a decimal integer.
    static std::optional<std::vector<int>> ParseRawStrToArr(std::string_view text);
    static void StringifyUserInfo();
    static std::string StringifyArrToStr(std::span<const int> array);

    // The keys in load order (83) and in save order.
    static std::vector<std::string_view> LoadOrder();
    static std::vector<std::string_view> SaveOrder();

    static bool loadCompleted() { return isLoadCompleted; }
    static void ResetForTests();

  private:
    static void ApplyBoard(const std::vector<int>& loaded);
    static void ApplyTraining(const std::vector<int>& loaded);
    static void UseDefaultBoard();
    static void UseDefaultTraining();

    // The shared text builder of the joins.
    static inline std::string sb;
    static inline bool isLoadCompleted = false;
    // The store the end-of-frame save last wrote to and its revision after
    // that save.
    static inline const void* savedStore = nullptr;
    static inline uint64_t savedRevision = 0;
};

// Registered from the header: the fields above live here, so any program that
// uses them also resets them.
inline const ProcessState::Registrar kLocalDataManagerReset("LocalDataManager", [] {
    LocalDataManager::ResetForTests();
});
