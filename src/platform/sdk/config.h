#pragma once
// What the scene would set for the SDKs and services, in one place: ad unit
// ids, SDK keys, service addresses, store product ids, leaderboard and
// achievement ids and the addresses of the outside links. Defaults are
// compiled in; `settings.json` in the data folder overrides any of them.
// A malformed file or a value of the wrong type is logged (one line each)
// and the default kept. An address left empty switches its feature off.
// Keys are secrets: their values never reach the log.
//
// settings.json (every member optional):
//   { "adSdkKey": "...", "rewardedAdUnitId": "...", "remoteDocumentAddress": "https://...",
//     "storeProductIds": { "StarterPack": "...", ... },
//     "leaderboardIds": { "highestRank": "...", "episode": "...", "firePower": "...",
//                         "combatPower": "...", "reputation": "..." },
//     "achievementIds": { "3": "...", "4": "...", ..., "20": "..." }, ... }

#include <array>
#include <string>
#include <string_view>
#include <vector>

class DataFolder;

// The store's catalogue in the order of the game's shop index.
inline constexpr int kStoreCatalogueSize = 16;
inline constexpr std::array<const char*, kStoreCatalogueSize> kStoreCatalogueNames = {
    "RemoveAdsForever",     "StarterPack",  "JewelType1",       "JewelType2",
    "JewelType3",           "JewelType4",   "JewelType5",       "SpecialPack",
    "PremiumPack",          "PlatinumPack", "BronzePack",       "SeasonalPack",
    "PersonalityEducation", "StageVIP",     "SpecialWeaponVIP", "SpecialPromotion"};

struct LeaderboardIds {
    std::string highestRank = "leaderboard_highest_rank";
    std::string episode = "leaderboard_episode";
    std::string firePower = "leaderboard_fire_power";
    std::string combatPower = "leaderboard_combat_power";
    std::string reputation = "leaderboard_reputation";
};

struct Config {
    static constexpr const char* kFileName = "settings.json";
    static constexpr int kFirstRankAchievement = 4;  // the table covers ranks 4..20
    static constexpr int kLastRankAchievement = 20;

    // Ad mediation.
    std::string adSdkKey;  // secret
    std::string rewardedAdUnitId = "5e0f2a9c41b7d386";
    std::string interstitialAdUnitId = "c83d17b6e2a0f954";

    // Install attribution.
    std::string attributionDevKey;  // secret
    std::string appStoreId;

    // Remote services; empty leaves the feature off.
    std::string remoteDocumentAddress;  // the document is GET <address>/.json
    std::string ipLookupAddress;        // the lookup is GET <address>/self
    std::string reachabilityProbeUrl;
    std::string reachabilityProbeExpect;  // text the probe's answer must contain; empty: any 2xx
    double reachabilityProbeIntervalSeconds = 60.0;

    // HTTP limits.
    double httpConnectTimeoutSeconds = 10.0;
    double httpTotalTimeoutSeconds = 30.0;
    double httpMaxBodyBytes = 8.0 * 1024 * 1024;

    // Store.
    std::array<std::string, kStoreCatalogueSize> storeProductIds = DefaultProductIds();

    // Game services.
    LeaderboardIds leaderboardIds;
    std::array<std::string, kLastRankAchievement - kFirstRankAchievement + 1> rankAchievementIds =
        DefaultAchievementIds();
    std::string defaultAchievementId =
        "achievement_rank_03";  // rank 3, and any rank outside the table

    // Outside links; empty leaves the button without a target.
    std::string storePageIos;
    std::string storePageOther;
    std::string developerPageIos;
    std::string developerPageOther;
    std::string socialPage;
    std::string photoPage;
    std::string videoChannelKorean;
    std::string videoChannelJapanese;
    std::string videoChannelOther;
    std::string communityPage;
    std::string supportMailAddress;

    // "<address>/.json", or empty when the address is not set.
    std::string RemoteDocumentUrl() const;
    // "<address>/self", or empty when the address is not set.
    std::string IpLookupUrl() const;
    // The identifier of the achievement for a merged rank.
    const std::string& AchievementId(int rank) const;
    // The catalogue index of a product id, -1 when it is none of ours.
    int CatalogueIndex(std::string_view productId) const;

    // One line per setting for the debug console; secrets show only whether set.
    std::vector<std::string> Describe() const;

    // The defaults overridden by settings.json of the folder (when present).
    static Config Load(const DataFolder& folder);
    // The defaults overridden by a settings text; `source` names it in log lines.
    static Config FromJson(std::string_view text, std::string_view source = kFileName);

  private:
    static Config Read(std::string_view text, std::string_view source);
    static std::array<std::string, kStoreCatalogueSize> DefaultProductIds();
    static std::array<std::string, kLastRankAchievement - kFirstRankAchievement + 1>
    DefaultAchievementIds();
};
