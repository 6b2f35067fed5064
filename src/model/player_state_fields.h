#pragma once
// The static fields of GameDataManager, each listed once with its type, name
// and start value. The declarations, the reset to the start values and the
// script runner's "dump state" / "set FIELD VALUE" are generated from this
// list; the local save's table stays written out, because its keys and their
// order are a stored format.
//
//   X(type, name, start)            one value
//   XA(type, name, count, start)    std::array<type, count>, every entry start
//   XE(type, name, Enum, start)     EnumArray<type, Enum>, every entry start
//   XH(type, name, count)           std::array<type, count> of scene handles:
//                                   reset to null, never dumped nor set
//
// Sizes may name GameDataManager's constants (kBoardCells, kRanks, ...).

#define TREVANTA_PLAYER_STATE_FIELDS(X, XA, XE, XH)                                    \
    /* ---- Currencies and progress */                                                 \
    X(int64_t, coin, 0)                                                                \
    X(int, jewel, 0)                                                                   \
    X(int, reputation, 0)                                                              \
    X(int, stage, 0)        /* highest stage unlocked */                               \
    X(int, currentStage, 0) /* stage being played; a boss is 1,000,000 + its number */ \
    X(int64_t, combatPower, 0)                                                         \
    X(int64_t, currentCombatPower, 0)                                                  \
    X(int, currentFirePower, 0)                                                        \
                                                                                       \
    /* ---- Board */                                                                   \
    XA(int, itemLevels, kBoardCells, 0) /* rank per cell, 0 = empty */                 \
    X(int, capacity, 0)                 /* pieces on the board */                      \
    /* The scene's board cells and the pieces created on them, filled by the board     \
       builder; empty slots until the lobby board exists. */                           \
    XH(Handle<GameObject>, cells, kBoardCells)                                         \
    XH(Handle<GameObject>, items, kBoardCells)                                         \
    /* Saved text forms of itemLevels and trainingLevels. */                           \
    X(std::string, itemLevelsRaw, "")                                                  \
    X(std::string, trainingLevelsRaw, "")                                              \
                                                                                       \
    /* ---- Levels */                                                                  \
    XE(int, upgradeLevels, UpgradeLevelType, 0)                                        \
    XA(int, trainingLevels, kRanks, 0) /* index = rank - 1 */                          \
    XE(int, medalLevels, MedalType, 0)                                                 \
                                                                                       \
    /* ---- Quests, presents and one-time flags */                                     \
    XE(float, questCompletion, QuestType, 0.0f)                                        \
    XE(bool, presentFlags, PresentType, false)                                         \
    XA(bool, bossClearFlags, kBosses, false) /* index = boss number - 1 */             \
    XA(int, rankUnlockFlag, kRanks, 0)       /* index = rank - 1 */                    \
    XA(int, rankAchievementFlag, kRankAchievements, 0)                                 \
    X(bool, firstFtxOpenFlag, false)                                                   \
    X(bool, firstJewelDungeonOpenFlag, false)                                          \
    X(bool, firstGoldSupplyOperationOpenFlag, false)                                   \
    X(bool, firstBattleOfHonorOpenFlag, false)                                         \
                                                                                       \
    /* ---- Purchases */                                                               \
    X(bool, personaltyEducationPurchased, false)                                       \
    X(bool, stageVipPurchased, false)                                                  \
    X(bool, specialWeaponVipPurchased, false)                                          \
    X(bool, specialPromotionPurchased, false)                                          \
    X(bool, isRemoveAdsForeverPurchased, false)                                        \
    X(bool, isStarterPackPurchased, false)                                             \
    X(bool, isSpecialPackPurchased, false)                                             \
    X(bool, isPremiumPackPurchased, false)                                             \
    X(bool, isPlatinumPackPurchased, false)                                            \
    X(bool, isBronzePackPurchased, false)                                              \
    X(bool, isSeasonalPackPurchased, false)                                            \
    X(int, playCountAfterPurchase, 0) /* lobby entries since the last pack purchase */ \
    X(int, maxPurchaseIndex, 0)       /* highest ShopType bought */                    \
                                                                                       \
    /* ---- Switches and settings */                                                   \
    X(bool, generalMobilizationOn, false)                                              \
    X(bool, removeAdOn, false)                                                         \
    X(bool, specialPromotionOn, false)                                                 \
    X(AcademyToggleStateType, academyToggleState, AcademyToggleStateType::AllTurnOff)  \
    X(bool, isSoundOn, false)                                                          \
    X(bool, isBgmOn, false)                                                            \
    X(bool, isWeaponLock, false)                                                       \
    X(AimingType, aimingType, AimingType::A)                                           \
                                                                                       \
    /* ---- Enlisting and timer intervals */                                           \
    X(int, enlistCount, 5)                                                             \
    X(int, maxEnlistCount, 5)                                                          \
    X(float, enlistTickGap, 10.0f)              /* seconds per enlist charge */        \
    X(float, supplyLiftTickGap, 300.0f)         /* seconds between airdrops */         \
    X(float, mobilizationOrderTickGap, 1800.0f) /* mobilization order cool-down */     \
    X(float, goldLuckyBoxTickGap, 10800.0f)                                            \
    /* Stored and loaded only; the running timers are the reward-timer stamps. */      \
    X(float, enlistTick, 0.0f)                                                         \
    X(float, supplyLiftTick, 0.0f)                                                     \
    X(float, mobilizationOrderTick, 0.0f)                                              \
                                                                                       \
    /* ---- Offer switches and their decline counters (not saved) */                   \
    X(bool, enableAdDoubleGold, true)                                                  \
    X(bool, enableAdJewelReward, true)                                                 \
    X(bool, enableAdMobilizationReward, true)                                          \
    X(bool, enableAdRemoveAdsReward, true)                                             \
    X(bool, enablePackagePurchase, true)                                               \
    X(bool, enableCrossPromotion, true)                                                \
    X(bool, enableNCOAcademy, true)                                                    \
    X(int, enableAdDoubleGoldPassCount, 0)                                             \
    X(int, enableAdJewelRewardPassCount, 0)                                            \
    X(int, enableAdMobilizationRewardPassCount, 0)                                     \
    X(int, enableAdRemoveAdsRewardPassCount, 0)                                        \
    X(int, enablePackagePurchasePassCount, 0)                                          \
                                                                                       \
    /* ---- The battle being played (not saved) */                                     \
    X(bool, isEndless, false) /* a special operation */                                \
    X(bool, isJewelDungeon, false)                                                     \
    X(SpecialOperationType, specialOperationType, SpecialOperationType::None)          \
    X(int, destroyedEnemyCount, 0)                                                     \
    X(int64_t, earnedGold, 0)                                                          \
    X(int, earnedJewel, 0)                                                             \
    X(int, earnedGoldTrait, 0)                                                         \
    X(int, earnedReputation, 0)                                                        \
    X(int, airStrikeUseCount, 0)                                                       \
    X(int, strengthenUseCount, 0)                                                      \
    X(int, sprayedBulletUseCount, 0)                                                   \
    X(int, penetrationBulletUseCount, 0)                                               \
    X(int, empUseCount, 0)                                                             \
    X(int, specialWeaponVipUseCount, 0)                                                \
    X(int, criticalRatio, 0)                                                           \
    X(int, criticalPower, 0)                                                           \
    X(bool, isDestroyEnemyQuestCondition, false)                                       \
    X(bool, isDoubleGold, false)                                                       \
    X(bool, isMobilizationOrder, false)                                                \
    /* Unscaled seconds since the battle panel was entered. */                         \
    X(float, playTime, 0.0f)                                                           \
                                                                                       \
    /* ---- Cloud records (not saved locally) */                                       \
    X(int, weaponStrengthenCount, 0)                                                   \
    X(int, weaponExplosiveCount, 0)                                                    \
    X(std::string, headTime, "")                                                       \
    X(int, headRank, 0)                                                                \
                                                                                       \
    /* ---- Debug (not saved; no rule reads them) */                                   \
    X(bool, isEnlistCheat, false)                                                      \
    X(int, enlistCheatRank, 19)
