#pragma once
// The popups by type; the value is the index into the popup template table.

#include "model/enum_names.h"

// clang-format off
#define TREVANTA_POPUP_TYPES(X)                                                        \
    X(FailedPopup) X(StageSelectPopup) X(SettingPopup) X(RatingPopup)                  \
    X(RankUnlockPopup) X(DoubleGoldPopup) X(CloudPopup) X(SaveConfirmPopup)            \
    X(LoadConfirmPopup) X(JewelRewardPopup) X(RetryPopup) X(BossSelectPopup)           \
    X(BossClearPopup) X(CountryPopup) X(PackagePurchasePopup) X(CommonPopup)           \
    X(CommonUnlockPopup) X(MobilizationRewardPopup) X(CrossPromotionPopup)             \
    X(UpdatePopup) X(GoldLuckyBoxPopup) X(GoldLuckyBoxUnlockPopup)                     \
    X(RemoveInsigniaPopup) X(QuitPopup) X(CommonBuyConfirmPopup)                       \
    X(RemoveAdsRewardPopup) X(MorePopup) X(LanguagePopup) X(QuitBattlePopup)           \
    X(AirDropPopup) X(SpecialOperationPopup) X(CommonBuyConfirmGifPopup) X(IdPopup)
// clang-format on

TREVANTA_ENUM(PopupType, TREVANTA_POPUP_TYPES)
static_assert(EnumCount<PopupType>() == 33);
