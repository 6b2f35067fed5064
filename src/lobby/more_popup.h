#pragma once
// The more-stages popup: one button per stage of an episode; inside the
// newest episode a stage costs jewels unless the stage VIP is owned.

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "lobby/stage_select_rules.h"
#include "platform/core/handle.h"
#include "platform/core/process_state.h"
#include "platform/core/routine.h"
#include "shell/popup.h"

class GameObject;
class Image;
class Text;
class MorePopup;

class PartStageButton : public Behaviour {
  public:
    Handle<Text> stageText, priceText;
    Handle<GameObject> openRootObj, lockImageObj;
    Handle<Image> buttonImage, jewelImage;
    Handle<GameObject> vipFreeIcon;  // may be absent
    int32_t level = 0;
    int32_t price = 0;
    bool isOpened = false;

    void SetButton(int32_t level);
    void OnClickButton();

  private:
    Routine processShowShopPanel();
};

class StageVipButton : public Behaviour {
  public:
    // Held by handle: a purchase may finish after the popup has closed.
    Handle<MorePopup> morePopup;

    void OnClick();
    // The package offer's after-purchase action; nothing when the popup is gone.
    static void RefreshAfterPurchase(Handle<MorePopup> popup);
};

class MorePopup : public Popup {
  public:
    Handle<GameObject> stageVipRoot;
    std::array<Handle<PartStageButton>, kPartStageButtons> partStageButtons{};
    // Set while a redirect to the shop is pending; shared by every stage button.
    static inline bool needDelay = false;
    int32_t level = 0;

    void SetPopup(int32_t level);
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void DumpFields(nlohmann::json& fields) const override;
};

inline const ProcessState::Registrar kMorePopupReset("MorePopup",
                                                     [] { MorePopup::needDelay = false; });
