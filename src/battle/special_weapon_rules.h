#pragma once
// The special weapons' rules, free of scene objects: each weapon's table row,
// its price by the stage's use counters, the VIP-free rule, the refusal and
// the usability test. The buttons gather the inputs and apply the answers.

#include <string_view>

enum class SpecialWeapon { AirStrike, Emp, Strengthen, SprayedBullet, PenetrationBullet };

struct SpecialWeaponRow {
    SpecialWeapon weapon;
    std::string_view button;      // the button's class
    int basePrice;                // the price of the first use
    int priceStep;                // added per use of the stage (0: fixed price)
    bool vipFree;                 // the VIP privilege makes the stage's first use free
    std::string_view limitKey;    // the field-training limit banner
    std::string_view bannerKey;   // the green banner of the weapon step
    std::string_view jewelPlace;  // the jewel event's place; empty: none is sent
    std::string_view useEvent;    // the analytics use event
};

inline constexpr int kWeaponMaxPrice = 990;
// Banners of the weapon buttons, in seconds.
inline constexpr float kWeaponRefusalSeconds = 0.7f;
inline constexpr float kWeaponShortageSeconds = 0.7f;
// The EMP is unlocked once the highest stage reached passes this.
inline constexpr int kEmpUnlockStage = 180;
// From the fourth use in a field-training battle a weapon is refused.
inline constexpr int kFtxUseLimit = 2;

const SpecialWeaponRow& WeaponRow(SpecialWeapon weapon);

// The table's price for the stage's use counter of that weapon.
int WeaponTablePrice(const SpecialWeaponRow& row, int useCount);

struct WeaponPriceLook {
    int price = 0;
    bool showPrice = true;     // the price label and the jewel icon
    bool showVipFree = false;  // the free-with-VIP mark
};
WeaponPriceLook WeaponPriceRule(const SpecialWeaponRow& row, int useCount, bool vipPurchased,
                                int vipUseCount);

enum class WeaponRefusal { None, Lock, EmpLocked, Limit };

// What the refusal and usability tests read.
struct WeaponContext {
    bool isWeaponLock = false;
    bool ftx = false;  // a field-training battle
    int useCount = 0;  // this weapon's counter in the stage
    int stage = 0;     // highest stage reached
    bool isDuringFirstCreating = false;
    bool isDuringCreateBossUndering = false;
    bool isSubscribed = false;
    bool ownRefusal = false;  // the table's own refusal is in force
};

// The refusal banner's cause in the order tested: lock, EMP lock, limit.
WeaponRefusal WeaponRefusalFor(const SpecialWeaponRow& row, const WeaponContext& c);
// The text key of a refusal's red banner; empty for None.
std::string_view WeaponRefusalKey(const SpecialWeaponRow& row, WeaponRefusal refusal);
// Usable, the jewel test left out.
bool WeaponUsable(const SpecialWeaponRow& row, const WeaponContext& c);

enum class BlockTrait : int;

// The air strike's damage share is drawn in [lo, hi]: a boss takes far less.
struct AirStrikeShare {
    float lo;
    float hi;
};
AirStrikeShare AirStrikeShareFor(bool boss);
// max(1, r x maxCount), truncated.
int AirStrikeDamage(float r, int maxCount);
// Whether the EMP leaves a block's trait (explosions and jewels stay).
bool EmpKeepsTrait(BlockTrait trait);

// The special-weapon VIP offer shows to a player who bought ads removal or
// the starter pack, and an education, the stage VIP or the bronze pack,
// but not the privilege itself.
struct VipOfferState {
    bool isRemoveAdsForeverPurchased = false;
    bool isStarterPackPurchased = false;
    bool personaltyEducationPurchased = false;
    bool stageVipPurchased = false;
    bool isBronzePackPurchased = false;
    bool specialWeaponVipPurchased = false;
};
bool SpecialWeaponVipOfferShows(const VipOfferState& s);
