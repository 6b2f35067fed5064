// The special weapons' rules as tables: prices by the stage's counters, the
// VIP-free rule, the refusal order, usability, the air strike's damage, the
// EMP's traits, the VIP offer and the corner scales.

#include "battle/special_weapon_rules.h"

#include <gtest/gtest.h>

#include <climits>

#include "battle/battle_ui_scalers.h"
#include "model/enums_battle.h"

namespace {
struct PriceCase {
    SpecialWeapon weapon;
    // Uses already made in this stage, so 0 asks for the price of the first.
    int useCount;
    int price;
};

TEST(SpecialWeaponRules, PricesFollowTheStageCounters) {
    // The air strike costs 15 + 5 per earlier use and the sprayed bullet 20 + 10 per earlier use,
    // both capped at 990. That is 15 + 5 * 195 = 990 and 20 + 10 * 97 = 990. The INT_MAX rows make
    // sure a huge counter ends on the cap instead of overflowing the multiplication. Strengthen
    // and penetration stay flat.
    const PriceCase cases[] = {
        {SpecialWeapon::AirStrike, 0, 15},
        {SpecialWeapon::AirStrike, 1, 20},
        {SpecialWeapon::AirStrike, 2, 25},  // the third of the stage
        {SpecialWeapon::AirStrike, 194, 985},
        {SpecialWeapon::AirStrike, 195, 990},  // 196th
        {SpecialWeapon::AirStrike, 196, 990},
        {SpecialWeapon::AirStrike, INT_MAX, 990},
        {SpecialWeapon::Emp, 0, 15},
        {SpecialWeapon::Emp, 2, 25},
        {SpecialWeapon::Emp, 195, 990},
        {SpecialWeapon::Strengthen, 0, 20},
        {SpecialWeapon::Strengthen, 50, 20},
        {SpecialWeapon::SprayedBullet, 0, 20},
        {SpecialWeapon::SprayedBullet, 1, 30},
        {SpecialWeapon::SprayedBullet, 2, 40},
        {SpecialWeapon::SprayedBullet, 96, 980},
        {SpecialWeapon::SprayedBullet, 97, 990},
        {SpecialWeapon::SprayedBullet, INT_MAX, 990},
        {SpecialWeapon::PenetrationBullet, 0, 30},
        {SpecialWeapon::PenetrationBullet, 9, 30},
    };
    for (const PriceCase& c : cases) {
        EXPECT_EQ(WeaponTablePrice(WeaponRow(c.weapon), c.useCount), c.price)
            << WeaponRow(c.weapon).button << " after " << c.useCount;
    }
}

struct VipCase {
    SpecialWeapon weapon;
    bool vip;
    // Counts separately from useCount; only this counter decides whether the free use is still
    // there.
    int vipUseCount;
    int useCount;
    int price;
    // In these cases the price and the free mark exclude each other: exactly one of them is shown.
    bool showPrice;
    bool showVipFree;
};

TEST(SpecialWeaponRules, TheVipMakesTheStagesFirstOfFourWeaponsFree) {
    // With the free use open the price is 0 whatever useCount says. Once vipUseCount is above 0
    // the normal table applies again: one earlier air strike costs 15 + 5 = 20.
    const VipCase cases[] = {
        {SpecialWeapon::AirStrike, true, 0, 0, 0, false, true},
        {SpecialWeapon::AirStrike, true, 0, 3, 0, false, true},  // counters do not matter
        {SpecialWeapon::AirStrike, true, 1, 1, 20, true, false},
        {SpecialWeapon::AirStrike, false, 0, 0, 15, true, false},
        {SpecialWeapon::Emp, true, 0, 0, 0, false, true},
        {SpecialWeapon::Strengthen, true, 0, 0, 0, false, true},
        {SpecialWeapon::PenetrationBullet, true, 0, 0, 0, false, true},
        {SpecialWeapon::PenetrationBullet, true, 2, 0, 30, true, false},
        // The sprayed bullet always shows its price.
        {SpecialWeapon::SprayedBullet, true, 0, 0, 20, true, false},
        {SpecialWeapon::SprayedBullet, true, 0, 2, 40, true, false},
    };
    for (const VipCase& c : cases) {
        const WeaponPriceLook look =
            WeaponPriceRule(WeaponRow(c.weapon), c.useCount, c.vip, c.vipUseCount);
        const auto name = WeaponRow(c.weapon).button;
        EXPECT_EQ(look.price, c.price) << name;
        EXPECT_EQ(look.showPrice, c.showPrice) << name;
        EXPECT_EQ(look.showVipFree, c.showVipFree) << name;
    }
    // The sprayed bullet's exception is data in its row, so the price rule reads a flag and the
    // row names no jewel place.
    EXPECT_FALSE(WeaponRow(SpecialWeapon::SprayedBullet).vipFree);
    EXPECT_TRUE(WeaponRow(SpecialWeapon::SprayedBullet).jewelPlace.empty());
}

struct RefusalCase {
    SpecialWeapon weapon;
    bool lock;
    // Switches the limit of three uses per stage on. Without it even 300 earlier air strikes are
    // not refused.
    bool ftx;
    int useCount;
    int stage;
    WeaponRefusal refusal;
    // The text key for the refusal. The limit has a key of its own for each weapon, the lock
    // shares one, and no refusal gives an empty key.
    const char* key;
};

TEST(SpecialWeaponRules, RefusalsComeInOrderLockEmpLockLimit) {
    // The first row meets the conditions of all three refusals at once, and the lock wins. The
    // second is past the limit as well, but the EMP's stage rule comes first. Stages 180 and 181
    // are the two sides of that rule: locked up to 180, open from 181. Use counts 2 and 3 are the
    // two sides of the limit.
    const RefusalCase cases[] = {
        {SpecialWeapon::Emp, true, true, 5, 100, WeaponRefusal::Lock, "PLEASE_WEAPON_UNLOCK"},
        {SpecialWeapon::Emp, false, true, 5, 180, WeaponRefusal::EmpLocked, "EMP_LOCKED"},
        {SpecialWeapon::Emp, false, false, 0, 180, WeaponRefusal::EmpLocked, "EMP_LOCKED"},
        {SpecialWeapon::Emp, false, true, 3, 181, WeaponRefusal::Limit, "EMP_BOMB_LIMIT"},
        {SpecialWeapon::Emp, false, true, 2, 181, WeaponRefusal::None, ""},
        {SpecialWeapon::AirStrike, true, false, 0, 1, WeaponRefusal::Lock, "PLEASE_WEAPON_UNLOCK"},
        {SpecialWeapon::AirStrike, false, true, 3, 1, WeaponRefusal::Limit, "AIR_STRIKE_LIMIT"},
        {SpecialWeapon::AirStrike, false, true, 2, 1, WeaponRefusal::None, ""},  // third use
        {SpecialWeapon::AirStrike, false, false, 300, 1, WeaponRefusal::None, ""},
        {SpecialWeapon::Strengthen, false, true, 3, 1, WeaponRefusal::Limit, "STRENGTHEN_LIMIT"},
        {SpecialWeapon::SprayedBullet, false, true, 3, 1, WeaponRefusal::Limit,
         "SPRAYED_BULLET_LIMIT"},
        {SpecialWeapon::PenetrationBullet, false, true, 3, 1, WeaponRefusal::Limit,
         "EXPLOSIVE_BULLET_LIMIT"},
        {SpecialWeapon::PenetrationBullet, true, true, 3, 1, WeaponRefusal::Lock,
         "PLEASE_WEAPON_UNLOCK"},
    };
    for (const RefusalCase& c : cases) {
        WeaponContext ctx;
        ctx.isWeaponLock = c.lock;
        ctx.ftx = c.ftx;
        ctx.useCount = c.useCount;
        ctx.stage = c.stage;
        const SpecialWeaponRow& row = WeaponRow(c.weapon);
        // The context is built anew for each row, so fields the table does not name keep their
        // defaults.
        const WeaponRefusal r = WeaponRefusalFor(row, ctx);
        EXPECT_EQ(r, c.refusal) << row.button << " lock " << c.lock << " stage " << c.stage;
        EXPECT_EQ(WeaponRefusalKey(row, r), c.key) << row.button;
    }
}

TEST(SpecialWeaponRules, EachBusyStateMakesAWeaponUnusable) {
    WeaponContext ready;
    // Far above 180, so the EMP's stage rule cannot be what makes a weapon unusable in the loop.
    ready.stage = 500;
    ready.isSubscribed = true;
    for (SpecialWeapon w : {SpecialWeapon::AirStrike, SpecialWeapon::Emp, SpecialWeapon::Strengthen,
                            SpecialWeapon::SprayedBullet, SpecialWeapon::PenetrationBullet}) {
        const SpecialWeaponRow& row = WeaponRow(w);
        // Checked first: unless the ready state is usable, the refusals below would prove nothing.
        EXPECT_TRUE(WeaponUsable(row, ready)) << row.button;
        WeaponContext c = ready;
        c.isDuringFirstCreating = true;
        EXPECT_FALSE(WeaponUsable(row, c)) << row.button;
        // Starting again from `ready` leaves one changed field at a time, so each check pins down
        // a single condition.
        c = ready;
        c.isDuringCreateBossUndering = true;
        EXPECT_FALSE(WeaponUsable(row, c)) << row.button;
        c = ready;
        c.ownRefusal = true;
        EXPECT_FALSE(WeaponUsable(row, c)) << row.button;
        c = ready;
        c.isSubscribed = false;
        EXPECT_FALSE(WeaponUsable(row, c)) << row.button;
        c = ready;
        c.isWeaponLock = true;
        EXPECT_FALSE(WeaponUsable(row, c)) << row.button;
    }
    WeaponContext early = ready;
    // The last stage at which the EMP is locked. The air strike ignores the stage, which shows
    // that the rule belongs to the EMP alone.
    early.stage = 180;
    EXPECT_FALSE(WeaponUsable(WeaponRow(SpecialWeapon::Emp), early));
    EXPECT_TRUE(WeaponUsable(WeaponRow(SpecialWeapon::AirStrike), early));
}

// The share of the full count is cut down to a whole number, then raised to at least 1: 0.79 * 10
// = 7.9 gives 7, while 0.05 * 10 = 0.5 gives 1. Even a full count of 0 gives 1.
TEST(SpecialWeaponRules, AirStrikeDamageIsAShareOfFullHitPointsAtLeastOne) {
    struct Case {
        float r;
        int maxCount;
        int damage;
    } cases[] = {
        {0.5f, 1, 1},           {0.8f, 1, 1},
        {0.5f, 0, 1},           {0.5f, 10, 5},
        {0.79f, 10, 7},         {0.8f, 10, 8},
        {0.05f, 806400, 40320}, {0.08f, 806400, 64512},
        {0.05f, 10, 1},         {0.5f, INT_MAX, 1073741824},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AirStrikeDamage(c.r, c.maxCount), c.damage) << c.r << " x " << c.maxCount;
    EXPECT_FLOAT_EQ(AirStrikeShareFor(false).lo, 0.5f);
    EXPECT_FLOAT_EQ(AirStrikeShareFor(false).hi, 0.8f);
    // The range for true is a tenth of the range for false at both ends.
    EXPECT_FLOAT_EQ(AirStrikeShareFor(true).lo, 0.05f);
    EXPECT_FLOAT_EQ(AirStrikeShareFor(true).hi, 0.08f);
}

TEST(SpecialWeaponRules, TheEmpClearsEveryTraitButExplosionsAndJewels) {
    // The flag says whether the trait survives. All four explosion kinds and the jewel do; gold
    // does not, although it may look like a reward as well. A trait added to the enum is not
    // covered until it gets a row here.
    const std::pair<BlockTrait, bool> cases[] = {
        {BlockTrait::Shield, false},
        {BlockTrait::Heal, false},
        {BlockTrait::Maelstorm, false},
        {BlockTrait::Explosion, true},
        {BlockTrait::Jewel, true},
        {BlockTrait::ExplosionHorizontal, true},
        {BlockTrait::ExplosionVertical, true},
        {BlockTrait::ExplosionCross, true},
        {BlockTrait::HealMultiple, false},
        {BlockTrait::Gold, false},
        {BlockTrait::None, false},
    };
    for (const auto& [trait, keeps] : cases)
        EXPECT_EQ(EmpKeepsTrait(trait), keeps) << ToString(trait);
}

TEST(SpecialWeaponRules, TheVipOfferNeedsTwoPurchasesAndNotThePrivilege) {
    struct Case {
        // Filled by position, so the order of the fields matters. Either of the first two counts
        // as the first purchase, any of the next three as the second, and the last one is the
        // privilege. Reordering the struct would change these cases without a compile error.
        VipOfferState s;
        bool shows;
    } cases[] = {
        {{}, false},
        {{true, false, true, false, false, false}, true},
        {{false, true, false, true, false, false}, true},
        {{false, true, false, false, true, false}, true},
        {{true, true, false, false, false, false}, false},  // no second purchase
        {{false, false, true, true, true, false}, false},   // no first purchase
        {{true, true, true, true, true, true}, false},      // the privilege is owned
    };
    // The states have no name to print, so the index identifies a failing row.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(SpecialWeaponVipOfferShows(cases[i].s), cases[i].shows) << "case " << i;
}

TEST(BattleCornerScales, TallScreensShrinkTheCornersWideOnesKeepThem) {
    struct Case {
        float w, h;
        float left, right, leftBattle, rightBattle;
    } cases[] = {
        // 9:19.5, R = 0.8205: about 0.57 and 0.70 for the battle groups.
        {9.0f, 19.5f, 0.8205f, 0.8205f, 0.5744f, 0.6974f},
        {3.0f, 4.0f, 1.0f, 1.0f, 0.7f, 0.85f},
        {9.0f, 16.0f, 1.0f, 1.0f, 0.7f, 0.85f},
    };
    for (const Case& c : cases) {
        // The screen's width measured against 1080 at a height of 1920: 9:16 gives 1, 3:4 gives
        // 1.333 and 9:19.5 gives 0.8205. Above 1 the scale stays at 1.
        const float R = 1920.0f * c.w / c.h / 1080.0f;
        EXPECT_NEAR(BattleCornerScale(BattleCorner::BottomLeft, R), c.left, 1e-3f);
        EXPECT_NEAR(BattleCornerScale(BattleCorner::BottomRight, R), c.right, 1e-3f);
        // The battle groups take the same capped ratio times 0.7 on the left and 0.85 on the
        // right: 0.8205 * 0.7 = 0.5744 and 0.8205 * 0.85 = 0.6974. The tolerance covers the
        // four-digit rounding in the table.
        EXPECT_NEAR(BattleCornerScale(BattleCorner::BottomLeftBattleUI, R), c.leftBattle, 1e-3f);
        EXPECT_NEAR(BattleCornerScale(BattleCorner::BottomRightBattleUI, R), c.rightBattle, 1e-3f);
    }
}
}  // namespace
