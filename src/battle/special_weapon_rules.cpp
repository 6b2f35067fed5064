/*
 * Turns a weapon's table row and the caller's counters and flags into a price, a refusal or a
 * usability answer, and holds the small damage, trait and offer rules beside them. WeaponRow
 * supplies the row that the price and refusal functions take. WeaponUsable builds on
 * WeaponRefusalFor, so a refused weapon can't count as usable. No function keeps state, so the
 * order of calls doesn't matter.
 */
#include "battle/special_weapon_rules.h"

#include <algorithm>
#include <array>

#include "model/enums_battle.h"

namespace {
// Rows must stand in the order of the SpecialWeapon enum, since WeaponRow indexes by its value.
constexpr std::array<SpecialWeaponRow, 5> kRows{{
    {SpecialWeapon::AirStrike, "BombButton", 15, 5, true, "AIR_STRIKE_LIMIT", "AIR_STRIKE",
     "AirStrike", "USE_BOMB_v3"},
    {SpecialWeapon::Emp, "EmpButton", 15, 5, true, "EMP_BOMB_LIMIT", "EMP_BOMB", "Emp",
     "USE_EMP_v3"},
    {SpecialWeapon::Strengthen, "StrengthenButton", 20, 0, true, "STRENGTHEN_LIMIT",
     "STRENGTHEN_BULLET", "StrengthenBullet", "USE_STRENGTHEN_v3"},
    {SpecialWeapon::SprayedBullet, "SprayedBulletButton", 20, 10, false, "SPRAYED_BULLET_LIMIT",
     "SPRAYED_BULLET", "", "USE_SPRAYED_BULLET_v3"},
    {SpecialWeapon::PenetrationBullet, "PenetrationBulletButton", 30, 0, true,
     "EXPLOSIVE_BULLET_LIMIT", "EXPLOSIVE_BULLET", "ExplosionBullet", "USE_PENETRATIION_BULLET_v3"},
}};
}  // namespace

// There is no range check: the value must be one of the five enumerators.
const SpecialWeaponRow& WeaponRow(SpecialWeapon weapon) {
    return kRows[static_cast<size_t>(weapon)];
}

int WeaponTablePrice(const SpecialWeaponRow& row, int useCount) {
    if (row.priceStep == 0) return row.basePrice;
    // Counted in 64 bits: a counter near its limit must not wrap the price.
    const long long p = static_cast<long long>(row.basePrice) +
                        static_cast<long long>(row.priceStep) * std::max(0, useCount);
    // An air strike at counter 3 costs 15 + 5 x 3 = 30. At counter 195 it reaches 990 and stays
    // there.
    return static_cast<int>(std::min<long long>(kWeaponMaxPrice, p));
}

WeaponPriceLook WeaponPriceRule(const SpecialWeaponRow& row, int useCount, bool vipPurchased,
                                int vipUseCount) {
    // A nonzero VIP counter ends the free use, and the price then follows useCount.
    if (row.vipFree && vipPurchased && vipUseCount == 0) return {0, false, true};
    return {WeaponTablePrice(row, useCount), true, false};
}

WeaponRefusal WeaponRefusalFor(const SpecialWeaponRow& row, const WeaponContext& c) {
    if (c.isWeaponLock) return WeaponRefusal::Lock;
    if (row.weapon == SpecialWeapon::Emp && c.stage <= kEmpUnlockStage)
        return WeaponRefusal::EmpLocked;
    // The counter holds past uses, so 2 still passes and 3 refuses the fourth.
    if (c.ftx && c.useCount > kFtxUseLimit) return WeaponRefusal::Limit;
    return WeaponRefusal::None;
}

std::string_view WeaponRefusalKey(const SpecialWeaponRow& row, WeaponRefusal refusal) {
    switch (refusal) {
        case WeaponRefusal::Lock:
            return "PLEASE_WEAPON_UNLOCK";
        case WeaponRefusal::EmpLocked:
            return "EMP_LOCKED";
        case WeaponRefusal::Limit:
            return row.limitKey;
        case WeaponRefusal::None:
            break;
    }
    return {};
}

bool WeaponUsable(const SpecialWeaponRow& row, const WeaponContext& c) {
    return WeaponRefusalFor(row, c) == WeaponRefusal::None && !c.isDuringFirstCreating &&
           !c.isDuringCreateBossUndering && !c.ownRefusal && c.isSubscribed;
}

AirStrikeShare AirStrikeShareFor(bool boss) {
    return boss ? AirStrikeShare{0.05f, 0.08f} : AirStrikeShare{0.5f, 0.8f};
}

int AirStrikeDamage(float r, int maxCount) {
    const float d = r * static_cast<float>(maxCount);
    // A share of 0.05 on a count of 10 gives 0.5, which is raised to 1; 0.5 on 25 gives 12.5, cut
    // to 12.
    return d < 1.0f ? 1 : static_cast<int>(d);
}

bool EmpKeepsTrait(BlockTrait trait) {
    switch (trait) {
        case BlockTrait::Explosion:
        case BlockTrait::Jewel:
        case BlockTrait::ExplosionHorizontal:
        case BlockTrait::ExplosionVertical:
        case BlockTrait::ExplosionCross:
            return true;
        // A newly added trait lands here and is not kept until it is listed above.
        default:
            return false;
    }
}

bool SpecialWeaponVipOfferShows(const VipOfferState& s) {
    return (s.isRemoveAdsForeverPurchased || s.isStarterPackPurchased) &&
           (s.personaltyEducationPurchased || s.stageVipPurchased || s.isBronzePackPurchased) &&
           !s.specialWeaponVipPurchased;
}
