#pragma once
// Enumerations of the app shell: the two play panels, the targets and kinds
// of the reward effects, the music tracks and the tutorial's steps.

#include "model/enum_names.h"

// The play panel that shows: the lobby board or the battle.
#define TREVANTA_PANEL_TYPES(X) X(GAME) X(BATTLE)
TREVANTA_ENUM(PanelType, TREVANTA_PANEL_TYPES)

// The HUD counter a flying reward icon goes to.
#define TREVANTA_DEST_TARGETS(X) X(JewelImage) X(GoldImage)
TREVANTA_ENUM(DestTarget, TREVANTA_DEST_TARGETS)

// The kind of a floating reward number.
#define TREVANTA_GOLD_TEXT_EFFECT_TYPES(X) X(Jewel) X(Gold) X(Reputation)
TREVANTA_ENUM(GoldTextEffectType, TREVANTA_GOLD_TEXT_EFFECT_TYPES)

// The music track: lobby, battle, boss.
#define TREVANTA_BGM_TYPES(X) X(LobbyBgm) X(BattleBgm) X(BossBgm)
TREVANTA_ENUM(BgmType, TREVANTA_BGM_TYPES)

// The tutorial's steps; the number is part of the name and of the stored key.
// clang-format off
#define TREVANTA_TUTORIAL_TYPES(X)                                                     \
    X(None) X(Enlist_1) X(MergeInsignia_2) X(Battle_3) X(DestroyEnemy_4)               \
    X(Training_5) X(Shoot_6) X(ShootA_7) X(Quest_8) X(TouchToStart_9)
// clang-format on
TREVANTA_ENUM(TutorialType, TREVANTA_TUTORIAL_TYPES)
