#pragma once
// The enumerations of the battle's enemy blocks: the block's type, its trait
// and its enemy kind (the index of the block templates). A member's value is
// its position; MAX counts the members before it.

#include "model/enum_names.h"

// clang-format off
#define TREVANTA_BLOCK_TYPES(X) X(Normal) X(Empty) X(Boss)

// The trait icons are indexed by these values (Shield 0 to Gold 9).
#define TREVANTA_BLOCK_TRAITS(X)                                                      \
    X(Shield) X(Heal) X(Maelstorm) X(Explosion) X(Jewel)                              \
    X(ExplosionHorizontal) X(ExplosionVertical) X(ExplosionCross) X(HealMultiple)     \
    X(Gold) X(None)

// Six bands of four sizes (0 to 23), then the 18 bosses (24 to 41).
#define TREVANTA_ENEMY_TYPES(X)                                                       \
    X(Tank1) X(Tank2) X(Tank3) X(Tank4)                                               \
    X(YellowTank1) X(YellowTank2) X(YellowTank3) X(YellowTank4)                       \
    X(GrayTank1) X(GrayTank2) X(GrayTank3) X(GrayTank4)                               \
    X(AirCraft1) X(AirCraft2) X(AirCraft3) X(AirCraft4)                               \
    X(Ship1) X(Ship2) X(Ship3) X(Ship4)                                               \
    X(SpaceShip1) X(SpaceShip2) X(SpaceShip3) X(SpaceShip4)                           \
    X(Boss1) X(Boss2) X(Boss3) X(Boss4) X(Boss5) X(Boss6) X(Boss7) X(Boss8) X(Boss9)  \
    X(Boss10) X(Boss11) X(Boss12) X(Boss13) X(Boss14) X(Boss15) X(Boss16) X(Boss17)   \
    X(Boss18)
// clang-format on

TREVANTA_ENUM_WITH_MAX(BlockType, TREVANTA_BLOCK_TYPES)
TREVANTA_ENUM_WITH_MAX(BlockTrait, TREVANTA_BLOCK_TRAITS)
TREVANTA_ENUM_WITH_MAX(EnemyType, TREVANTA_ENEMY_TYPES)

static_assert(static_cast<int>(EnemyType::Boss1) == 24 && static_cast<int>(EnemyType::MAX) == 42);
static_assert(static_cast<int>(BlockTrait::None) == 10);
