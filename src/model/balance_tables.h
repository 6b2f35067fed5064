#pragma once
// Balance data compiled into the game, and the formulas that turn the
// player's levels into stats, prices, rewards and stage parameters.
//
// A stat text is the text of a number in its shortest form ("7", "6.9",
// "1800"); callers that need the number read the text back, so every caller
// sees exactly the value that the lists show.

#include <array>
#include <cstdint>
#include <string>

#include "model/enums.h"

class RowText;
struct ItemDisplayData;

class SpecDataManager {
  public:
    SpecDataManager() = delete;

    static constexpr int kUpgrades = EnumInfo<UpgradeLevelType>::count;
    static constexpr int kRanks = 40;
    static constexpr int kQuests = EnumInfo<QuestType>::count;
    static constexpr int kPresents = EnumInfo<PresentType>::count;
    static constexpr int kShopItems = EnumInfo<ShopType>::count;
    static constexpr int kEmptyProbabilityEpisodes = 27;
    static constexpr int kMedalLevelCap = 20;

    // ---- Tables (index = the enumeration value; ranks as rank - 1)
    static constexpr std::array<int, kUpgrades> upgradeMax = {
        2, 2, 49, 99, 2, 2, 40, 28, 20, 30, 25, 10, 10, 99, 99, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 999};
    static constexpr std::array<int64_t, kUpgrades> upgradePrices = {
        0,  0,     100, 80,   1000,  4000,    30000, 20000,   20000,
        50, 20000, 120, 120,  40000, 9900000, 8000,  16000,   32000,
        0,  300,   900, 2700, 8000,  8100,    64000, 99000000};
    static constexpr std::array<BuyType, kUpgrades> upgradeBuyType = {
        BuyType::Ads,   BuyType::Ads,   BuyType::Jewel, BuyType::Jewel, BuyType::Jewel,
        BuyType::Jewel, BuyType::Coin,  BuyType::Coin,  BuyType::Coin,  BuyType::Jewel,
        BuyType::Coin,  BuyType::Jewel, BuyType::Jewel, BuyType::Coin,  BuyType::Coin,
        BuyType::Jewel, BuyType::Jewel, BuyType::Jewel, BuyType::Ads,   BuyType::Jewel,
        BuyType::Jewel, BuyType::Jewel, BuyType::Jewel, BuyType::Jewel, BuyType::Jewel,
        BuyType::Coin};
    static constexpr std::array<int, kRanks> powers = {
        1,   2,   3,   4,   6,   8,   10,  13,  17,  22,  27,  32,  38,  44,
        50,  58,  66,  74,  82,  90,  100, 112, 126, 142, 160, 180, 202, 226,
        252, 280, 310, 342, 376, 412, 450, 490, 532, 576, 622, 670};
    static constexpr std::array<int64_t, kRanks> trainingPrices = {
        200,      400,      600,      800,      1200,     1600,     2400,     3200,
        4800,     6400,     9600,     12800,    19200,    25600,    38400,    51200,
        76800,    102400,   153600,   256000,   332800,   460800,   627200,   857600,
        1171200,  1600000,  2185600,  2985600,  4078400,  5571200,  7610400,  10396000,
        14201200, 19399200, 26499800, 36199400, 49499300, 67549000, 92273650, 126048150};
    static constexpr std::array<int, kQuests> questMaxCompletion = {500, 2000, 2400, 1,  10,
                                                                    500, 10,   10,   100};
    static constexpr std::array<int, kQuests> questPrices = {50, 20, 10, 30, 40, 30, 20, 20, 40};
    static constexpr std::array<int, kPresents> presentPrices = {10, 10, 10, 10};
    // List prices in US cents.
    static constexpr std::array<int, kShopItems> shopPrices = {
        999, 499, 100, 999, 1999, 3999, 7999, 3999, 7999, 15999, 1999, 7999, 999, 1999, 3999, 5999};
    static constexpr std::array<BuyType, kShopItems> shopBuyType = {
        BuyType::Inapp, BuyType::Inapp, BuyType::Inapp, BuyType::Inapp,
        BuyType::Inapp, BuyType::Inapp, BuyType::Inapp, BuyType::Inapp,
        BuyType::Inapp, BuyType::Inapp, BuyType::Inapp, BuyType::Inapp,
        BuyType::Inapp, BuyType::Inapp, BuyType::Inapp, BuyType::Inapp};
    // Jewels granted by a purchase and the pieces that fly to the counter.
    static constexpr std::array<int, kShopItems> inappRewardJewels = {
        0, 1000, 110, 1200, 2600, 5600, 12000, 8000, 16000, 32000, 4000, 24000, 0, 0, 0, 0};
    static constexpr std::array<int, kShopItems> inappDivideCounts = {0,  5,  2, 6,  11, 16, 21, 18,
                                                                      23, 28, 9, 25, 0,  0,  0,  0};
    static constexpr std::array<int, kEmptyProbabilityEpisodes> emptyProbability = {
        70, 70, 70, 60, 60, 60, 50, 50, 50, 40, 40, 40, 30, 30,
        30, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20};
    // Per-level medal bonuses in percent, by MedalType (MedalBuy has none).
    static constexpr std::array<int, 10> medalFirstBonus = {0, 3, 5, 5, 5, 10, 10, 10, 15, 20};
    static constexpr std::array<int, 10> medalSecondBonus = {0, 0, 2, 5, 5, 0, 0, 0, 0, 0};

    // ---- Upgrades
    static int GetUpgradeMax(int index);
    static BuyType GetUpgradeBuyType(int index);
    static std::string GetUpgradeStatsLogic(int index, int level);
    static std::string GetUpgradeStats(int index);
    static std::string GetUpgradeNextStats(int index);
    // What the next level costs at `level`, in the row's currency.
    static int64_t GetUpgradePrice(int index, int level);

    static int GetMaxCapacityCount();
    static int GetMaxEnlistCount();
    static float GetEnlistTickGap();
    static int GetSupplyLiftTickGap();
    static int GetMobilizationCoolTimeTickGap();
    static int GetMobilizationOrderActiveGapTime();
    // The battle's time scale.
    static int GetBallSpeed();

    // ---- Ranks and training
    static int GetCurrentPower(int rank);
    // Balls a unit of this rank fires in one volley.
    static int GetCurrentAttack(int rank);
    // Power of one ball of a unit of this rank: power, attack upgrade and
    // medal bonus (what the fire power and the battle's volleys use).
    static int GetBallPower(int rank);
    // The same with the two shared terms already known: the attack upgrade's
    // stat and GetMedalAddPower (a whole board reads them once).
    static int GetBallPower(int rank, int attackPowerStat, int medalAddPower);
    // The stat of TotalAttackPowerLevel read as a number: added to every ball's power.
    static int GetAttackPowerStat();
    static int64_t GetTrainingPrice(int rank, int level);

    // ---- Medals
    static int GetMedalStats1(int index);
    static int GetMedalStats2(int index);
    static int GetMedalAddPower();
    static int GetMedalAddGold();
    static int GetMedalAddSupplyQuantity();
    static int GetMedalAddMobilization();
    static int GetMedalPrice();

    // ---- Stages
    static int GetExtraLines(int stage);
    static int GetEmptyProbability(int stage);

    // ---- Shop, quests, presents
    static int GetShopPrice(int index);
    static BuyType GetShopBuyType(int index);
    static int GetInappRewardJewel(int index);
    static int GetInappDivideCount(int index);
    static int GetQuestMaxCompletion(int index);
    static int GetQuestPrice(int index);
    static int GetPresentPrice(int index);

    // ---- Lobby list rows (item_display_data.cpp)
    // The record a row of a list shows; any other list type gives a new
    // record. The filling form writes into a record the caller keeps.
    static ItemDisplayData GetItemDisplayData(ScrollPanelType type, int index);
    static void GetItemDisplayData(ScrollPanelType type, int index, ItemDisplayData& out);
    // The row texts, each also writing into a text the caller keeps.
    static RowText GetUpgradeLv(int index, int level);
    static void GetUpgradeLv(int index, int level, RowText& out);
    static RowText GetDesc1ForUpgrade(int index);
    static void GetDesc1ForUpgrade(int index, RowText& out);
    static RowText GetDesc2ForUpgrade(int index);
    static void GetDesc2ForUpgrade(int index, RowText& out);
    static RowText GetDesc1ForShop(int index);
    static void GetDesc1ForShop(int index, RowText& out);
    static RowText GetDesc2ForShop(int index);
    static void GetDesc2ForShop(int index, RowText& out);
    static RowText GetDesc2ForQuest(int index);
    static void GetDesc2ForQuest(int index, RowText& out);
    static RowText GetDesc1ForMedal(int index);
    static void GetDesc1ForMedal(int index, RowText& out);
    static RowText GetDesc2ForMedal(int index);
    static void GetDesc2ForMedal(int index, RowText& out);

  private:
    static int StatAsInt(UpgradeLevelType type);
};
