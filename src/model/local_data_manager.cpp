/*
 * Loads the player's saved fields from PlayerPrefs into GameDataManager and writes them back. One
 * ordered table, Rows, binds each key to its field and to the functions that load and save it.
 * Init_USER_INFO runs the loads, parses the board and training texts into arrays and fills in
 * defaults; saves are refused until launch and load are complete. Save_USER_INFO writes the whole
 * table, SaveFile one row, and SaveChangedRows skips rows that still hold what it wrote last. The
 * two arrays are stored as comma-separated text, so that text must be rebuilt before their rows
 * are saved.
 */
#include "model/local_data_manager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>

#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "platform/storage/preference_store.h"

namespace {

using GDM = GameDataManager;
using LDM = LocalDataManager;
using U = UpgradeLevelType;
using Q = QuestType;
using P = PresentType;
using M = MedalType;

// One saved field: its key, how it is read and written, and the end-of-frame
// save. `sync` writes the field unless the store is known to hold what the
// row wrote last and the field still has that value (bit for bit), so an
// idle frame asks the store nothing.
struct SaveRow {
    // A view, so the characters must outlive the row; the table passes string literals.
    std::string_view key;
    std::function<void(std::string_view key)> load;
    // Writes the field without comparing it first; the full save and SaveFile call this directly.
    std::function<void(std::string_view key)> save;
    std::function<void(std::string_view key, bool storeUnchanged)> sync;
    // A field of at most 8 bytes has no `sync`: the end-of-frame save
    // compares its bits itself (see Watches), without a call per row.
    const void* field = nullptr;
    // The byte count behind `field`, at most 8; it stays 0 for a row that has a `sync`.
    size_t size = 0;
};

// Bit-exact, as the store compares, so -0.0 and NaN are written when their bits change.
template <class T>
bool SameBits(const T& a, const T& b) {
    // With == a NaN would never equal itself and would be written on each call, while a change
    // from 0.0 to -0.0 would go unnoticed.
    if constexpr (std::is_floating_point_v<T>)
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    else
        return a == b;
}

// A row over `read` (the field's current value): the last value written is
// kept beside it, typed.
template <class Read>
SaveRow Row(std::string_view key, std::function<void(std::string_view)> load,
            std::function<void(std::string_view)> save, Read read) {
    using T = std::decay_t<decltype(read())>;
    // A value that fits in 64 bits can be compared as raw bits, so its row carries an address and
    // no `sync`. An array goes by its total size: two ints take this branch, three ints the other.
    // A string is not trivially copyable and takes the other too.
    if constexpr (std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(uint64_t)) {
        SaveRow row{key, std::move(load), std::move(save), {}};
        // `read` has to return a reference here, and to a variable that lives as long as the row,
        // because the end-of-frame save reads through this address later.
        row.field = &read();
        row.size = sizeof(T);
        return row;
    } else {
        // `last` lives inside the lambda, so std::function can update it although the table is
        // const. It starts as T{}, which says nothing about what the store holds; the first call
        // must therefore come with storeUnchanged false.
        auto sync = [read, save, last = T{}](std::string_view k, bool storeUnchanged) mutable {
            const T& now = read();
            if (storeUnchanged && SameBits(now, last)) return;
            save(k);
            last = now;
        };
        return {key, std::move(load), std::move(save), std::move(sync)};
    }
}

// The index starts at 0 and follows the key without a separator: "abc" and 2 give "abc2". Changing
// this form would make existing entries unreachable.
std::string IndexedKey(std::string_view key, size_t index) {
    return std::string(key) + std::to_string(index);
}

template <size_t N>
std::array<std::string, N> IndexedKeys(std::string_view key) {
    std::array<std::string, N> keys;
    for (size_t i = 0; i < N; ++i) keys[i] = IndexedKey(key, i);
    return keys;
}

// The lambdas keep a reference to the field and the end-of-frame save keeps its address, so the
// field must outlive the table and must not move. `fallback` is the default handed to the store on
// loading.
SaveRow IntRow(std::string_view key, int& field, int fallback) {
    return Row(
        key, [&field, fallback](std::string_view k) { field = PlayerPrefs::GetInt(k, fallback); },
        [&field](std::string_view k) { PlayerPrefs::SetInt(k, field); },
        [&field]() -> const int& { return field; });
}

SaveRow LongRow(std::string_view key, int64_t& field, int64_t fallback) {
    return Row(
        key, [&field, fallback](std::string_view k) { field = PlayerPrefs::GetLong(k, fallback); },
        [&field](std::string_view k) { PlayerPrefs::SetLong(k, field); },
        [&field]() -> const int64_t& { return field; });
}

SaveRow FloatRow(std::string_view key, float& field, float fallback) {
    return Row(
        key, [&field, fallback](std::string_view k) { field = PlayerPrefs::GetFloat(k, fallback); },
        [&field](std::string_view k) { PlayerPrefs::SetFloat(k, field); },
        [&field]() -> const float& { return field; });
}

SaveRow BoolRow(std::string_view key, bool& field, bool fallback) {
    return Row(
        key, [&field, fallback](std::string_view k) { field = PlayerPrefs::GetBool(k, fallback); },
        [&field](std::string_view k) { PlayerPrefs::SetBool(k, field); },
        [&field]() -> const bool& { return field; });
}

// A string row compares and saves through `sync`. It writes the string as it stands, so for the
// board and training texts the caller has to refresh the string from the array first.
SaveRow TextRow(std::string_view key, std::string& field) {
    return Row(
        key, [&field](std::string_view k) { field = PlayerPrefs::GetString(k); },
        [&field](std::string_view k) { PlayerPrefs::SetString(k, field); },
        [&field]() -> const std::string& { return field; });
}

// The store holds the enum as an int, while the end-of-frame save compares the enum's own bytes,
// whose number follows its underlying type.
template <class E>
SaveRow EnumRow(std::string_view key, E& field, int fallback) {
    return Row(
        key,
        [&field, fallback](std::string_view k) {
            field = static_cast<E>(PlayerPrefs::GetInt(k, fallback));
        },
        [&field](std::string_view k) { PlayerPrefs::SetInt(k, static_cast<int>(field)); },
        [&field]() -> const E& { return field; });
}

// One row covers N stored entries, from key + "0" to key + (N - 1). The base key itself is neither
// read nor written, so the lambdas ignore their argument. The names are built once and shared by
// load and save, and a change in one element makes the end-of-frame save write all N.
template <size_t N>
SaveRow IntFlagsRow(std::string_view key, std::array<int, N>& field, int fallback) {
    const auto keys = std::make_shared<const std::array<std::string, N>>(IndexedKeys<N>(key));
    return Row(
        key,
        [&field, fallback, keys](std::string_view) {
            for (size_t i = 0; i < N; ++i) field[i] = PlayerPrefs::GetInt((*keys)[i], fallback);
        },
        [&field, keys](std::string_view) {
            for (size_t i = 0; i < N; ++i) PlayerPrefs::SetInt((*keys)[i], field[i]);
        },
        [&field]() -> const std::array<int, N>& { return field; });
}

// Loading this row can also change the reputation, so it must stay behind the reputation row in
// the table: a reputation loaded afterwards would overwrite the raised value.
SaveRow BossClearRow(std::string_view key) {
    using Flags = decltype(GDM::bossClearFlags);
    const auto keys = std::make_shared<const std::array<std::string, std::tuple_size_v<Flags>>>(
        IndexedKeys<std::tuple_size_v<Flags>>(key));
    return Row(
        key,
        [keys](std::string_view) {
            for (size_t i = 0; i < GDM::bossClearFlags.size(); ++i) {
                GDM::bossClearFlags[i] = PlayerPrefs::GetBool((*keys)[i], LDM::initBossClearFlag);
            }
            // Reputation (read before) never stays below what the cleared bosses gave.
            GameUtils::SetReputationAsMinimum();
        },
        [keys](std::string_view) {
            for (size_t i = 0; i < GDM::bossClearFlags.size(); ++i) {
                PlayerPrefs::SetBool((*keys)[i], GDM::bossClearFlags[i]);
            }
        },
        []() -> const Flags& { return GDM::bossClearFlags; });
}

// The highest stage reached runs from 1 to 9,991 (winning stage 9,990 moves
// it one past the last stage); a value outside only comes from a damaged
// store, and the stage arithmetic overflows at the ends of the integer range.
constexpr int kFirstStage = 1;
constexpr int kLastStage = 9991;

SaveRow StageRow(std::string_view key) {
    return Row(
        key,
        [](std::string_view k) {
            // A stored 0 becomes 1 and a stored 20000 becomes 9991. Only the field is corrected
            // here; the store keeps its value until a save writes the row.
            const int stored = PlayerPrefs::GetInt(k, LDM::initStage);
            GDM::stage = std::clamp(stored, kFirstStage, kLastStage);
            if (GDM::stage != stored) {
                Debug::LogError("Stored stage " + std::to_string(stored) +
                                " is outside 1 to 9991; using " + std::to_string(GDM::stage));
            }
        },
        [](std::string_view k) { PlayerPrefs::SetInt(k, GDM::stage); },
        []() -> const int& { return GDM::stage; });
}

// The 64-bit coin lives under the key + "LONG"; an older store kept a 32-bit
// coin under the key itself, read only when the 64-bit one is absent.
SaveRow CoinRow(std::string_view key) {
    const auto longKey =
        std::make_shared<const std::string>(std::string(key) + std::string(LDM::kCoinLongSuffix));
    return Row(
        key,
        [longKey](std::string_view k) {
            // -1 stands for "no 64-bit entry"; the older key is then read, with initCoin as its
            // default. Saving writes the long key alone and leaves the older entry as it was.
            int64_t value = PlayerPrefs::GetLong(*longKey, -1);
            if (value == -1) value = PlayerPrefs::GetInt(k, LDM::initCoin);
            GDM::coin = value;
        },
        [longKey](std::string_view) { PlayerPrefs::SetLong(*longKey, GDM::coin); },
        []() -> const int64_t& { return GDM::coin; });
}

// In load order.
const std::vector<SaveRow>& Rows() {
    // clang-format off
    static const std::vector<SaveRow> rows = {
        IntRow("EUlppXQKqT", GDM::upgradeLevels[U::TwiceGoldTempLevel], LDM::initUpgrageLevel),  // 1
        IntRow("ftgkuhCeRG", GDM::upgradeLevels[U::RemoveAdsTempLevel], LDM::initUpgrageLevel),  // 2
        IntRow("jsDzxjQqsQ", GDM::upgradeLevels[U::TotalAttackPowerLevel], LDM::initUpgrageLevel),  // 3
        IntRow("bsXtwMzjzW", GDM::upgradeLevels[U::EarnGoldLevel], LDM::initUpgrageLevel),  // 4
        IntRow("NTTEAgmOTt", GDM::upgradeLevels[U::NCOAcademyLevel], LDM::initUpgrageLevel),  // 5
        IntRow("vAncCegTnp", GDM::upgradeLevels[U::OfficerAcademyLevel], LDM::initUpgrageLevel),  // 6
        IntRow("GlkQLgqGUZ", GDM::upgradeLevels[U::MaxCapacityLevel], LDM::initUpgrageLevel),  // 7
        IntRow("BCVyzKyjgf", GDM::upgradeLevels[U::MaxEnlistCountLevel], LDM::initUpgrageLevel),  // 8
        IntRow("keQcFIERAQ", GDM::upgradeLevels[U::EnlistTimeLevel], LDM::initUpgrageLevel),  // 9
        IntRow("mgzUuECVng", GDM::upgradeLevels[U::SupplyTimeLevel], LDM::initUpgrageLevel),  // 10
        IntRow("biNXQfLgYq", GDM::upgradeLevels[U::BulletSpeedLevel], LDM::initUpgrageLevel),  // 11
        IntRow("YeafSrYKHy", GDM::upgradeLevels[U::SupplyQuantityLevel], LDM::initUpgrageLevel),  // 12
        IntRow("WIjTAnSOWp", GDM::upgradeLevels[U::MobilizationOrderLevel], LDM::initUpgrageLevel),  // 13
        IntRow("kMalmTmrgS", GDM::upgradeLevels[U::MobilizationOrderCoolTimeLevel], LDM::initUpgrageLevel),  // 14
        IntRow("eMlpWzHGPy", GDM::upgradeLevels[U::CriticalChanceLevel], LDM::initUpgrageLevel),  // 15
        IntRow("scQVNGwpuD", GDM::upgradeLevels[U::OBCLevel], LDM::initUpgrageLevel),  // 16
        IntRow("NazrZDjknR", GDM::upgradeLevels[U::OACLevel], LDM::initUpgrageLevel),  // 17
        IntRow("nLSjgjmTaz", GDM::upgradeLevels[U::CSCLevel], LDM::initUpgrageLevel),  // 18
        IntRow("PgVVYhsaFo", GDM::upgradeLevels[U::BattalionCommander], LDM::initUpgrageLevel),  // 19
        IntRow("KBcqHtdIki", GDM::upgradeLevels[U::GeneralMobilization], LDM::initUpgrageLevel),  // 20
        IntRow("EUjGtnYMmj", GDM::upgradeLevels[U::CriticalPowerLevel], LDM::initUpgrageLevel),  // 21
        IntRow("OjITcCcBip", GDM::reputation, LDM::initReputation),  // 22
        LongRow("xhiBXMxXFV", GDM::combatPower, LDM::initCombatPower),  // 23
        CoinRow("REQjHLZgKE"),  // 24
        StageRow("ItRvIBwbKx"),  // 25
        IntRow("mYnjDfzghS", GDM::jewel, LDM::initJewel),  // 26
        IntRow("kpSxiqRAhq", GDM::capacity, LDM::initCapacity),  // 27
        FloatRow("iskwBlrHfQ", GDM::enlistTick, LDM::initEnlistTick),  // 28
        IntRow("AGNWgphcDp", GDM::enlistCount, LDM::initEnlistCount),  // 29
        FloatRow("xsNEiAQAXW", GDM::supplyLiftTick, LDM::initSupplyLiftTick),  // 30
        FloatRow("KmjELXwnIw", GDM::mobilizationOrderTick, LDM::initMobilizationOrderTick),  // 31
        EnumRow("pTkhbNhwdE", GDM::academyToggleState, LDM::initAcademyToggleState),  // 32
        EnumRow("lACJSyfbrd", GDM::aimingType, LDM::initAimingType),  // 33
        TextRow("hIfBPzQMXf", GDM::itemLevelsRaw),  // 34
        TextRow("RkpjyDduSa", GDM::trainingLevelsRaw),  // 35
        BoolRow("qjcCbyXiFn", GDM::personaltyEducationPurchased, LDM::initShopPurchased),  // 36
        BoolRow("QkIdBduhXH", GDM::stageVipPurchased, LDM::initShopPurchased),  // 37
        BoolRow("YRnczcjTIj", GDM::specialWeaponVipPurchased, LDM::initShopPurchased),  // 38
        BoolRow("JnpoRfJzqu", GDM::specialPromotionPurchased, LDM::initShopPurchased),  // 39
        BoolRow("HEIfDairDy", GDM::isRemoveAdsForeverPurchased, LDM::initShopPurchased),  // 40
        BoolRow("DKbUvPxoGY", GDM::isStarterPackPurchased, LDM::initShopPurchased),  // 41
        BoolRow("ywAEMUKdCu", GDM::isSpecialPackPurchased, LDM::initShopPurchased),  // 42
        BoolRow("JaVmeJXwdt", GDM::isPremiumPackPurchased, LDM::initShopPurchased),  // 43
        BoolRow("aNnljQvLHx", GDM::isPlatinumPackPurchased, LDM::initShopPurchased),  // 44
        BoolRow("XqnIwrQKCU", GDM::isBronzePackPurchased, LDM::initShopPurchased),  // 45
        BoolRow("AnpsSgtcaG", GDM::firstGoldSupplyOperationOpenFlag, LDM::initFirstGoldSupplyOperationOpenFlag),  // 46
        BoolRow("fojvaJFDXC", GDM::firstBattleOfHonorOpenFlag, LDM::initFirstBattleOfHonorOpenFlag),  // 47
        BoolRow("mjeFKvkXek", GDM::firstFtxOpenFlag, LDM::initFirstFtxOpenFlag),  // 48
        BoolRow("kpgTupiCFX", GDM::firstJewelDungeonOpenFlag, LDM::initFirstJewelDungeonOpenFlag),  // 49
        BoolRow("zhgFXkKBvy", GDM::generalMobilizationOn, LDM::initGeneralMobilizationOn),  // 50
        BoolRow("SpbYTzfobP", GDM::removeAdOn, LDM::initRemoveAdOn),  // 51
        BoolRow("HTDnhXAhrk", GDM::specialPromotionOn, LDM::initSpecialPromotionOn),  // 52
        BoolRow("PGAweuStpn", GDM::presentFlags[P::InitialSupplyPresent], LDM::initPresentFlag),  // 53
        BoolRow("LdRWaDTygk", GDM::presentFlags[P::QuarvelPresent], LDM::initPresentFlag),  // 54
        BoolRow("nCocDKjuAj", GDM::presentFlags[P::FacebookLike], LDM::initPresentFlag),  // 55
        BoolRow("atmNOXLoGN", GDM::presentFlags[P::ShareFriends], LDM::initPresentFlag),  // 56
        FloatRow("yIBzCaoanO", GDM::questCompletion[Q::MergeRankQuest], LDM::initQuestCompletion),  // 57
        FloatRow("DXiUjhLpoE", GDM::questCompletion[Q::DestroyEnemyQuest], LDM::initQuestCompletion),  // 58
        FloatRow("DrIWykfTgt", GDM::questCompletion[Q::PlayTimeQuest], LDM::initQuestCompletion),  // 59
        FloatRow("dgvUdmtlwR", GDM::questCompletion[Q::StageClear], LDM::initQuestCompletion),  // 60
        FloatRow("TpWpQINgJV", GDM::questCompletion[Q::ShowRewardAd], LDM::initQuestCompletion),  // 61
        FloatRow("MnawMHbZdF", GDM::questCompletion[Q::Enlist], LDM::initQuestCompletion),  // 62
        FloatRow("bqQkqvQjZj", GDM::questCompletion[Q::DiamondSupplyOperation], LDM::initQuestCompletion),  // 63
        FloatRow("UBLLeIGuLM", GDM::questCompletion[Q::Ftx], LDM::initQuestCompletion),  // 64
        FloatRow("yVOoPecWkV", GDM::questCompletion[Q::Training], LDM::initQuestCompletion),  // 65
        IntFlagsRow("cXTDeiwxCu", GDM::rankUnlockFlag, LDM::initRankUnlockFlag),  // 66
        IntFlagsRow("PyOyJjyKLo", GDM::rankAchievementFlag, LDM::initRankAchievementFlag),  // 67
        BoolRow("KLrOPVFiEm", GDM::isWeaponLock, LDM::initIsWeaponLock),  // 68
        BoolRow("HJqwQIUdYS", GDM::isSoundOn, LDM::initIsSoundOn),  // 69
        BoolRow("FeIKjlpYXH", GDM::isBgmOn, LDM::initIsBgmOn),  // 70
        BossClearRow("uKIBdPijel"),  // 71
        IntRow("LEyPmIgAmk", GDM::medalLevels[M::MedalBuy], LDM::initMedalLevel),  // 72
        IntRow("sZNhpwwvvc", GDM::medalLevels[M::Medal_1], LDM::initMedalLevel),  // 73
        IntRow("LMvylzNaNZ", GDM::medalLevels[M::Medal_2], LDM::initMedalLevel),  // 74
        IntRow("ZWVuqepUOX", GDM::medalLevels[M::Medal_3], LDM::initMedalLevel),  // 75
        IntRow("SugJFdPMKC", GDM::medalLevels[M::Medal_4], LDM::initMedalLevel),  // 76
        IntRow("lzkNzbIomy", GDM::medalLevels[M::Medal_5], LDM::initMedalLevel),  // 77
        IntRow("bxQcFgIyuj", GDM::medalLevels[M::Medal_6], LDM::initMedalLevel),  // 78
        IntRow("FpsHMjWOvj", GDM::medalLevels[M::Medal_7], LDM::initMedalLevel),  // 79
        IntRow("jpMxObScQv", GDM::medalLevels[M::Medal_8], LDM::initMedalLevel),  // 80
        IntRow("HrQvRaxmOi", GDM::medalLevels[M::Medal_9], LDM::initMedalLevel),  // 81
        IntRow("fjOegNLAWz", GDM::playCountAfterPurchase, LDM::initPlayCountAfterPurchase),  // 82
        IntRow("xQwYRgNQCI", GDM::maxPurchaseIndex, LDM::initMaxPurchaseIndex),  // 83
    };
    // clang-format on
    return rows;
}

// The end-of-frame save's view of the rows, in table order, packed so that
// a frame's walk over them touches few cache lines: a small field's address
// and the bits written last, or the row's own `sync`.
struct Watch {
    // Null for a row that compares through its own `sync`.
    const void* field;
    // Points into the static table of Rows, which is const and never grows, so the address stays
    // good.
    const SaveRow* row;
    uint64_t last;  // the bits written last
    size_t size;
};

// Built on the first call and kept for the life of the process, so `last` carries over from frame
// to frame. Its starting 0 is no written value; the first end-of-frame save must write each row
// without consulting it.
std::vector<Watch>& Watches() {
    static std::vector<Watch> watches = [] {
        std::vector<Watch> w;
        for (const SaveRow& row : Rows()) w.push_back({row.field, &row, 0, row.size});
        return w;
    }();
    return watches;
}

// Copied by a fixed size, so each case is one load.
template <class U>
uint64_t BitsOf(const void* field) {
    // U is the unsigned type of the field's width here and hides the alias U declared at the top.
    // Copying the bytes reads a float or an enum without breaking the aliasing rules, and the
    // return widens the result with zero bits.
    U bits;
    std::memcpy(&bits, field, sizeof bits);
    return bits;
}

uint64_t Bits(const void* field, size_t size) {
    switch (size) {
        case 1:
            return BitsOf<uint8_t>(field);
        case 4:
            return BitsOf<uint32_t>(field);
        case 8:
            return BitsOf<uint64_t>(field);
        // Sizes such as 2 or 3 fill part of a zeroed word, so the bytes not copied are equal in
        // every comparison. `size` must not exceed 8, which Row ensures before it sets `field`.
        default: {
            uint64_t bits = 0;
            std::memcpy(&bits, field, size);
            return bits;
        }
    }
}

// Searches the table from the start and returns null for an unknown key. Names that a row derives,
// such as the indexed ones or the long coin key, are not row keys and are not found.
const SaveRow* FindRow(std::string_view key) {
    for (const SaveRow& row : Rows()) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

// The keys whose text is derived from an array, so it has to be rebuilt before it is written.
bool IsText(std::string_view key) {
    return key == LDM::kItemLevelsKey || key == LDM::kTrainingLevelsKey;
}

// Cells 2 and 4, counted from 0, start with rank 1 and the others with 0, an empty cell. The board
// needs at least five cells for this.
std::array<int, GDM::kBoardCells> DefaultBoard() {
    std::array<int, GDM::kBoardCells> board{};
    board[2] = 1;
    board[4] = 1;
    return board;
}

}  // namespace

std::vector<std::string_view> LocalDataManager::LoadOrder() {
    std::vector<std::string_view> keys;
    for (const SaveRow& row : Rows()) keys.push_back(row.key);
    return keys;
}

std::vector<std::string_view> LocalDataManager::SaveOrder() {
    // The critical power level (row 21) goes right after the mobilization
    // cool-down level (row 14).
    std::vector<std::string_view> keys = LoadOrder();
    // Positions count from 0, so row 21 is keys[20]. The erased entry lies behind the target, so
    // index 14 still means "right after row 14", and the result runs row 14, row 21, row 15.
    // Adding, removing or moving a row among the first 21 shifts these numbers, which must then be
    // changed along with the table.
    const std::string_view criticalPower = keys[20];
    keys.erase(keys.begin() + 20);
    keys.insert(keys.begin() + 14, criticalPower);
    return keys;
}

// isLoadCompleted stays false during the whole load and turns true only after both arrays have
// been parsed or given their defaults, so code that checks it does not take half-loaded fields for
// finished ones.
void LocalDataManager::Init_USER_INFO() {
    isLoadCompleted = false;
    Load_USER_INFO();

    // Parsing skips an empty text and leaves the array as it was, so the default is supplied here.
    // A missing key is handled silently, while a key that exists with an empty text is logged as
    // an error. A damaged text has already been replaced by the default during parsing.
    if (!PlayerPrefs::HasKey(kItemLevelsKey)) {
        UseDefaultBoard();
    } else if (GDM::itemLevelsRaw.empty()) {
        Debug::LogError("Stored board text is empty; using the default board");
        UseDefaultBoard();
    }
    if (!PlayerPrefs::HasKey(kTrainingLevelsKey)) {
        UseDefaultTraining();
    } else if (GDM::trainingLevelsRaw.empty()) {
        Debug::LogError("Stored training text is empty; using the default training");
        UseDefaultTraining();
    }
    isLoadCompleted = true;
}

// The rows run in table order because some loads build on earlier ones. Parsing comes last, since
// it needs both raw texts.
void LocalDataManager::Load_USER_INFO() {
    for (const SaveRow& row : Rows()) row.load(row.key);
    ParseUserInfo();
}

// Reads one row again and ignores an unknown key. For the board or training key this refreshes the
// raw text alone; the array follows when ParseUserInfo runs.
void LocalDataManager::LoadFile(std::string_view key) {
    if (const SaveRow* row = FindRow(key)) row->load(row->key);
}

namespace {
bool SaveAllowed() {
    // An unset callback counts as "not launched", and it is tested first so that an empty one is
    // not called.
    if (!LDM::appLaunchCompleted || !LDM::appLaunchCompleted()) {
        Debug::Log("!!! Save_USER_INFO / app launch is not completed yet !!!");
        return false;
    }
    // A save before the load is finished would replace stored progress with whatever the fields
    // hold at that moment.
    if (!LDM::loadCompleted()) {
        Debug::LogWarning("!!! Save_USER_INFO / local data is not loaded yet !!!");
        return false;
    }
    return true;
}
}  // namespace

void LocalDataManager::Save_USER_INFO() {
    Debug::Log("!!!! Save_USER_INFO / " + std::to_string(GDM::stage));
    if (!SaveAllowed()) return;
    for (std::string_view key : SaveOrder()) {
        // This one call rebuilds both texts. The training row comes later in the save order, so it
        // writes fresh text too; placed ahead of the board row it would write an old one.
        if (key == kItemLevelsKey) StringifyUserInfo();
        // The key was taken from the table, so FindRow cannot return null here. These writes do
        // not update the values remembered for the end-of-frame save; if they move the store's
        // revision, SaveChangedRows writes each row again.
        FindRow(key)->save(key);
    }
}

namespace {
// The last array an end-of-frame save wrote as text, and that text.
struct SavedText {
    std::vector<int> array;
    std::string text;
    // False until a text has been built once, so the empty starting state is not taken for the
    // result of an earlier call.
    bool valid = false;
};
struct SavedTexts {
    SavedText board, training;
};

// The array as its stored text ("1,0,3"), built in a kept buffer; `out` is
// assigned only when the text changed. The text is built only when the
// array, or `out`, differs from what the last call left: a frame that
// changed neither (every frame of a battle) compares and builds nothing.
void StringifyIfChanged(std::span<const int> array, std::string& out, SavedText& saved) {
    // `out` is compared as well because a load can replace the raw text while the array stays the
    // same. The four-iterator form of std::equal treats different lengths as unequal and does not
    // read past the shorter array.
    if (saved.valid &&
        std::equal(array.begin(), array.end(), saved.array.begin(), saved.array.end()) &&
        out == saved.text)
        return;
    std::string& text = saved.text;
    text.clear();
    // The longest 32-bit int, -2147483648, takes 11 characters, so the conversion always fits and
    // its error code can be dropped.
    char digits[16];
    for (size_t i = 0; i < array.size(); ++i) {
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, array[i]);
        static_cast<void>(ec);
        text.append(digits, end);
        if (i + 1 < array.size()) text += ',';
    }
    if (text != out) out = text;
    saved.array.assign(array.begin(), array.end());
    saved.valid = true;
}
}  // namespace

// The end-of-frame save. It makes the same checks as SaveAllowed but without the log messages,
// which would otherwise repeat on each call until launch and load are done.
void LocalDataManager::SaveChangedRows() {
    if (!appLaunchCompleted || !appLaunchCompleted() || !loadCompleted()) return;
    static SavedTexts& saved = ProcessState::Hold<SavedTexts>("LocalDataManager autosave texts");
    // The texts must be current before the rows are walked, because the text rows compare and
    // write the strings, not the arrays.
    StringifyIfChanged(GDM::itemLevels, GDM::itemLevelsRaw, saved.board);
    StringifyIfChanged(GDM::trainingLevels, GDM::trainingLevelsRaw, saved.training);
    // Rows compare with what they wrote last only while the store is the
    // one they wrote to and nothing else has changed it since.
    const PreferenceStore& store = PlayerPrefs::Current();
    // The revision is compared only when the store is the same object. If savedRevision is 7 and
    // the store is now at 8, something else wrote in between: each row is then written once more
    // and its remembered value renewed.
    const bool storeUnchanged = &store == savedStore && store.revision() == savedRevision;
    for (Watch& w : Watches()) {
        if (!w.field) {
            w.row->sync(w.row->key, storeUnchanged);
            continue;
        }
        // An int going from 5 to 6 gives now = 6 against last = 5, so the row is saved and last
        // becomes 6. On the next frame both are 6 and the row is skipped, provided the store is
        // unchanged.
        const uint64_t now = Bits(w.field, w.size);
        if (storeUnchanged && now == w.last) continue;
        w.row->save(w.row->key);
        w.last = now;
    }
    // Taken after the loop because the writes above may move the revision themselves. A revision
    // noted before them would look like a foreign change on the next frame and cause every row to
    // be written again.
    savedStore = &store;
    savedRevision = store.revision();
}

// An unknown key returns before SaveAllowed can log anything. For the board or training key both
// texts are rebuilt in memory, but only the requested row is written.
void LocalDataManager::SaveFile(std::string_view key) {
    const SaveRow* row = FindRow(key);
    if (!row || !SaveAllowed()) return;
    if (IsText(key)) StringifyUserInfo();
    row->save(row->key);
}

// An empty text leaves its array untouched. A text that cannot be parsed gives up the stored array
// as a whole, while single values out of range are corrected in ApplyBoard and ApplyTraining. The
// raw text is not rewritten here; a later save rebuilds it from the array.
void LocalDataManager::ParseUserInfo() {
    if (!GDM::itemLevelsRaw.empty()) {
        if (auto parsed = ParseRawStrToArr(GDM::itemLevelsRaw)) {
            ApplyBoard(*parsed);
        } else {
            Debug::LogError("Stored board text is damaged (\"" + GDM::itemLevelsRaw +
                            "\"); using the default board");
            UseDefaultBoard();
        }
    }
    if (!GDM::trainingLevelsRaw.empty()) {
        if (auto parsed = ParseRawStrToArr(GDM::trainingLevelsRaw)) {
            ApplyTraining(*parsed);
        } else {
            Debug::LogError("Stored training text is damaged (\"" + GDM::trainingLevelsRaw +
                            "\"); using the default training");
            UseDefaultTraining();
        }
    }
}

// All or nothing: "1,0,3" gives three values, while "1,,3", "1,2,", "1, 2" or a number too large
// for an int gives nullopt. No range is checked here beyond that of int, and the number of values
// is left to the caller.
std::optional<std::vector<int>> LocalDataManager::ParseRawStrToArr(std::string_view text) {
    Debug::Log(std::string(text));
    if (text.empty()) return std::nullopt;
    std::vector<int> values;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // After a trailing comma `start` equals the length of the text. substr allows that and
        // returns an empty piece, which the check below rejects.
        const std::string_view piece = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        int value = 0;
        const char* last = piece.data() + piece.size();
        const auto [end, error] = std::from_chars(piece.data(), last, value);
        // For "12x" from_chars reads 12 and reports no error, so only the comparison with `last`
        // shows that characters are left over.
        if (piece.empty() || error != std::errc() || end != last) return std::nullopt;
        values.push_back(value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    Debug::Log(std::to_string(values.size()));
    return values;
}

// The arrays are the source and the raw texts are overwritten, so a raw text that was loaded but
// not yet parsed is lost.
void LocalDataManager::StringifyUserInfo() {
    GDM::itemLevelsRaw = StringifyArrToStr(GDM::itemLevels);
    GDM::trainingLevelsRaw = StringifyArrToStr(GDM::trainingLevels);
}

// The counterpart of ParseRawStrToArr: {1, 0, 3} becomes "1,0,3", and an empty array an empty
// text. `sb` is shared by all calls, so they must not overlap; the result is a copy and survives
// the next call.
std::string LocalDataManager::StringifyArrToStr(std::span<const int> array) {
    sb.clear();
    for (size_t i = 0; i < array.size(); ++i) {
        sb += std::to_string(array[i]);
        if (i + 1 < array.size()) sb += ',';
    }
    return sb;
}

void LocalDataManager::ApplyBoard(const std::vector<int>& loaded) {
    // A short board keeps its values and is padded from the default board.
    std::array<int, GDM::kBoardCells> board = DefaultBoard();
    if (loaded.size() > board.size()) {
        Debug::LogError("Stored board holds " + std::to_string(loaded.size()) +
                        " entries; keeping the first " + std::to_string(board.size()));
    }
    int corrected = 0;
    // With {3, -1} loaded, n is 2: cell 0 gets 3, cell 1 is emptied and counted, and the remaining
    // cells keep the default, including the 1 in cells 2 and 4. Entries beyond the board are
    // dropped.
    const size_t n = std::min(loaded.size(), board.size());
    for (size_t i = 0; i < n; ++i) {
        int rank = loaded[i];
        // A bad rank is emptied, not clamped, since clamping would turn a huge damaged value into
        // the highest rank.
        if (rank < 0 || rank > GameDefine::maxRankStep) {
            rank = 0;
            ++corrected;
        }
        board[i] = rank;
    }
    if (corrected > 0) {
        Debug::LogError("Stored board: " + std::to_string(corrected) + " ranks outside 0 to " +
                        std::to_string(GameDefine::maxRankStep) + " emptied");
    }
    // Assigned in one step at the end, after every rank has been checked.
    GDM::itemLevels = board;
}

void LocalDataManager::ApplyTraining(const std::vector<int>& loaded) {
    std::array<int, GDM::kRanks> training;
    // Level 1 is the lowest, so ranks that a short stored text does not cover start there.
    training.fill(1);
    if (loaded.size() > training.size()) {
        Debug::LogError("Stored training holds " + std::to_string(loaded.size()) +
                        " entries; keeping the first " + std::to_string(training.size()));
    }
    int corrected = 0;
    const size_t n = std::min(loaded.size(), training.size());
    for (size_t i = 0; i < n; ++i) {
        // Levels are moved to the nearest limit, unlike board ranks: a stored 0 becomes 1 and is
        // counted as corrected. std::clamp requires the maximum to be at least 1.
        const int level = std::clamp(loaded[i], 1, GameDefine::maxTrainingLevelDefault);
        if (level != loaded[i]) ++corrected;
        training[i] = level;
    }
    if (corrected > 0) {
        Debug::LogError("Stored training: " + std::to_string(corrected) + " levels outside 1 to " +
                        std::to_string(GameDefine::maxTrainingLevelDefault) + " clamped");
    }
    GDM::trainingLevels = training;
}

// Sets the array alone; the raw text keeps its old content until a save rebuilds it.
// UseDefaultTraining works the same way.
void LocalDataManager::UseDefaultBoard() {
    GDM::itemLevels = DefaultBoard();
}

void LocalDataManager::UseDefaultTraining() {
    GDM::trainingLevels.fill(1);
}

// Clearing savedStore makes the next SaveChangedRows write every row, so the values remembered in
// Watches and in the `sync` lambdas need no reset. With the callback unset, saves are refused
// until a test installs one and loads again. The GameDataManager fields keep their values.
void LocalDataManager::ResetForTests() {
    appLaunchCompleted = nullptr;
    isLoadCompleted = false;
    sb.clear();
    savedStore = nullptr;
    savedRevision = 0;
}
