#include "model/player_state_json.h"

#include <array>
#include <charconv>
#include <functional>

#include "model/game_data_manager.h"
#include "model/game_math.h"

namespace {
using nlohmann::json;

// ---- One codec per value type

template <class T>
struct Codec;

template <>
struct Codec<int> {
    static json Dump(int v) { return v; }
    static bool Parse(std::string_view text, int& out, std::string& error) {
        if (auto v = GameMath::ParseInt(text)) {
            out = *v;
            return true;
        }
        error = "'" + std::string(text) + "' is not a 32-bit integer";
        return false;
    }
};

template <>
struct Codec<int64_t> {
    static json Dump(int64_t v) { return v; }
    static bool Parse(std::string_view text, int64_t& out, std::string& error) {
        if (auto v = GameMath::ParseInt64(text)) {
            out = *v;
            return true;
        }
        error = "'" + std::string(text) + "' is not a 64-bit integer";
        return false;
    }
};

template <>
struct Codec<float> {
    // Through the shortest text, so 6.9f dumps as 6.9 and not 6.900000095367432.
    static json Dump(float v) {
        const std::string text = GameMath::FloatText(v);
        double d = v;
        std::from_chars(text.data(), text.data() + text.size(), d);
        return d;
    }
    static bool Parse(std::string_view text, float& out, std::string& error) {
        if (auto v = GameMath::ParseFloat(text)) {
            out = *v;
            return true;
        }
        error = "'" + std::string(text) + "' is not a finite number";
        return false;
    }
};

template <>
struct Codec<bool> {
    static json Dump(bool v) { return v; }
    static bool Parse(std::string_view text, bool& out, std::string& error) {
        if (text == "true" || text == "1") {
            out = true;
            return true;
        }
        if (text == "false" || text == "0") {
            out = false;
            return true;
        }
        error = "'" + std::string(text) + "' is not a boolean (true, false, 1 or 0)";
        return false;
    }
};

template <>
struct Codec<std::string> {
    static json Dump(const std::string& v) { return v; }
    static bool Parse(std::string_view text, std::string& out, std::string&) {
        out = std::string(text);
        return true;
    }
};

template <NamedEnum E>
struct Codec<E> {
    static json Dump(E v) { return std::string(ToString(v)); }
    static bool Parse(std::string_view text, E& out, std::string& error) {
        if (auto e = ParseEnum<E>(text)) {
            out = *e;
            return true;
        }
        if (auto n = GameMath::ParseInt(text)) {
            if (auto e = EnumFromInt<E>(*n)) {
                out = *e;
                return true;
            }
        }
        error = "'" + std::string(text) + "' is no member of " + std::string(EnumInfo<E>::typeName);
        return false;
    }
};

// ---- The table

struct Field {
    std::string_view name;
    std::function<json()> dump;
    std::function<bool(std::optional<int>, std::string_view, std::string&)> set;
};

template <class T>
Field Scalar(std::string_view name, T& ref) {
    return Field{
        name,
        [&ref] { return Codec<T>::Dump(ref); },
        [&ref, name](std::optional<int> index, std::string_view value, std::string& error) {
            if (index) {
                error = std::string(name) + " is not an array; write: set " + std::string(name) +
                        " VALUE";
                return false;
            }
            T parsed = ref;
            if (!Codec<T>::Parse(value, parsed, error)) {
                error = std::string(name) + ": " + error;
                return false;
            }
            ref = parsed;
            return true;
        },
    };
}

template <class T, size_t N>
Field Array(std::string_view name, std::array<T, N>& ref) {
    return Field{
        name,
        [&ref] {
            json out = json::array();
            for (const T& v : ref) out.push_back(Codec<T>::Dump(v));
            return out;
        },
        [&ref, name](std::optional<int> index, std::string_view value, std::string& error) {
            const std::string range = std::string(name) + "[0.." + std::to_string(N - 1) + "]";
            if (!index) {
                error = std::string(name) + " is an array; write: set " + std::string(name) +
                        "[INDEX] VALUE";
                return false;
            }
            if (*index < 0 || static_cast<size_t>(*index) >= N) {
                error = "index " + std::to_string(*index) + " is outside " + range;
                return false;
            }
            T parsed = ref[static_cast<size_t>(*index)];
            if (!Codec<T>::Parse(value, parsed, error)) {
                error = std::string(name) + "[" + std::to_string(*index) + "]: " + error;
                return false;
            }
            ref[static_cast<size_t>(*index)] = parsed;
            return true;
        },
    };
}

const std::vector<Field>& Fields() {
    using G = GameDataManager;
    static const std::vector<Field> fields = {
        Scalar("coin", G::coin),
        Scalar("jewel", G::jewel),
        Scalar("reputation", G::reputation),
        Scalar("stage", G::stage),
        Scalar("currentStage", G::currentStage),
        Scalar("combatPower", G::combatPower),
        Scalar("currentCombatPower", G::currentCombatPower),
        Scalar("currentFirePower", G::currentFirePower),

        Array("itemLevels", G::itemLevels),
        Scalar("capacity", G::capacity),
        Scalar("itemLevelsRaw", G::itemLevelsRaw),
        Scalar("trainingLevelsRaw", G::trainingLevelsRaw),

        Array("upgradeLevels", G::upgradeLevels),
        Array("trainingLevels", G::trainingLevels),
        Array("medalLevels", G::medalLevels),

        Array("questCompletion", G::questCompletion),
        Array("presentFlags", G::presentFlags),
        Array("bossClearFlags", G::bossClearFlags),
        Array("rankUnlockFlag", G::rankUnlockFlag),
        Array("rankAchievementFlag", G::rankAchievementFlag),
        Scalar("firstFtxOpenFlag", G::firstFtxOpenFlag),
        Scalar("firstJewelDungeonOpenFlag", G::firstJewelDungeonOpenFlag),
        Scalar("firstGoldSupplyOperationOpenFlag", G::firstGoldSupplyOperationOpenFlag),
        Scalar("firstBattleOfHonorOpenFlag", G::firstBattleOfHonorOpenFlag),

        Scalar("personaltyEducationPurchased", G::personaltyEducationPurchased),
        Scalar("stageVipPurchased", G::stageVipPurchased),
        Scalar("specialWeaponVipPurchased", G::specialWeaponVipPurchased),
        Scalar("specialPromotionPurchased", G::specialPromotionPurchased),
        Scalar("isRemoveAdsForeverPurchased", G::isRemoveAdsForeverPurchased),
        Scalar("isStarterPackPurchased", G::isStarterPackPurchased),
        Scalar("isSpecialPackPurchased", G::isSpecialPackPurchased),
        Scalar("isPremiumPackPurchased", G::isPremiumPackPurchased),
        Scalar("isPlatinumPackPurchased", G::isPlatinumPackPurchased),
        Scalar("isBronzePackPurchased", G::isBronzePackPurchased),
        Scalar("isSeasonalPackPurchased", G::isSeasonalPackPurchased),
        Scalar("playCountAfterPurchase", G::playCountAfterPurchase),
        Scalar("maxPurchaseIndex", G::maxPurchaseIndex),

        Scalar("generalMobilizationOn", G::generalMobilizationOn),
        Scalar("removeAdOn", G::removeAdOn),
        Scalar("specialPromotionOn", G::specialPromotionOn),
        Scalar("academyToggleState", G::academyToggleState),
        Scalar("isSoundOn", G::isSoundOn),
        Scalar("isBgmOn", G::isBgmOn),
        Scalar("isWeaponLock", G::isWeaponLock),
        Scalar("aimingType", G::aimingType),

        Scalar("enlistCount", G::enlistCount),
        Scalar("maxEnlistCount", G::maxEnlistCount),
        Scalar("enlistTickGap", G::enlistTickGap),
        Scalar("supplyLiftTickGap", G::supplyLiftTickGap),
        Scalar("mobilizationOrderTickGap", G::mobilizationOrderTickGap),
        Scalar("goldLuckyBoxTickGap", G::goldLuckyBoxTickGap),
        Scalar("enlistTick", G::enlistTick),
        Scalar("supplyLiftTick", G::supplyLiftTick),
        Scalar("mobilizationOrderTick", G::mobilizationOrderTick),

        Scalar("enableAdDoubleGold", G::enableAdDoubleGold),
        Scalar("enableAdJewelReward", G::enableAdJewelReward),
        Scalar("enableAdMobilizationReward", G::enableAdMobilizationReward),
        Scalar("enableAdRemoveAdsReward", G::enableAdRemoveAdsReward),
        Scalar("enablePackagePurchase", G::enablePackagePurchase),
        Scalar("enableCrossPromotion", G::enableCrossPromotion),
        Scalar("enableNCOAcademy", G::enableNCOAcademy),
        Scalar("enableAdDoubleGoldPassCount", G::enableAdDoubleGoldPassCount),
        Scalar("enableAdJewelRewardPassCount", G::enableAdJewelRewardPassCount),
        Scalar("enableAdMobilizationRewardPassCount", G::enableAdMobilizationRewardPassCount),
        Scalar("enableAdRemoveAdsRewardPassCount", G::enableAdRemoveAdsRewardPassCount),
        Scalar("enablePackagePurchasePassCount", G::enablePackagePurchasePassCount),

        Scalar("isEndless", G::isEndless),
        Scalar("isJewelDungeon", G::isJewelDungeon),
        Scalar("specialOperationType", G::specialOperationType),
        Scalar("destroyedEnemyCount", G::destroyedEnemyCount),
        Scalar("earnedGold", G::earnedGold),
        Scalar("earnedJewel", G::earnedJewel),
        Scalar("earnedGoldTrait", G::earnedGoldTrait),
        Scalar("earnedReputation", G::earnedReputation),
        Scalar("airStrikeUseCount", G::airStrikeUseCount),
        Scalar("strengthenUseCount", G::strengthenUseCount),
        Scalar("sprayedBulletUseCount", G::sprayedBulletUseCount),
        Scalar("penetrationBulletUseCount", G::penetrationBulletUseCount),
        Scalar("empUseCount", G::empUseCount),
        Scalar("specialWeaponVipUseCount", G::specialWeaponVipUseCount),
        Scalar("criticalRatio", G::criticalRatio),
        Scalar("criticalPower", G::criticalPower),
        Scalar("isDestroyEnemyQuestCondition", G::isDestroyEnemyQuestCondition),
        Scalar("isDoubleGold", G::isDoubleGold),
        Scalar("isMobilizationOrder", G::isMobilizationOrder),

        Scalar("playTime", G::playTime),

        Scalar("weaponStrengthenCount", G::weaponStrengthenCount),
        Scalar("weaponExplosiveCount", G::weaponExplosiveCount),
        Scalar("headTime", G::headTime),
        Scalar("headRank", G::headRank),

        Scalar("isEnlistCheat", G::isEnlistCheat),
        Scalar("enlistCheatRank", G::enlistCheatRank),
    };
    return fields;
}
}  // namespace

nlohmann::json DumpPlayerState() {
    json out = json::object();
    for (const Field& f : Fields()) out[std::string(f.name)] = f.dump();
    return out;
}

bool SetPlayerStateField(std::string_view field, std::optional<int> index, std::string_view value,
                         std::string& error) {
    for (const Field& f : Fields()) {
        if (f.name == field) return f.set(index, value, error);
    }
    error = "unknown field '" + std::string(field) + "'";
    return false;
}

std::vector<std::string_view> PlayerStateFieldNames() {
    std::vector<std::string_view> names;
    for (const Field& f : Fields()) names.push_back(f.name);
    return names;
}
