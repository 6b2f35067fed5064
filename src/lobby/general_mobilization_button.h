#pragma once
// The on/off switch of a bought row (general mobilization, ad removal,
// special promotion).

#include "model/enum_names.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/signal.h"
#include "shell/button_base.h"

class Button;
class GameObject;
class Image;
class Item;

// clang-format off
#define TREVANTA_SHOP_TOGGLE_TYPES(X) X(GeneralMobilization) X(RemoveAd) X(SpecialPromotion)
// clang-format on
TREVANTA_ENUM(ShopToggleType, TREVANTA_SHOP_TOGGLE_TYPES)

class GeneralMobilizationButton : public ButtonBase {
  public:
    Handle<Image> bgImage;
    Handle<GameObject> buttonA;  // shown while off
    Handle<GameObject> buttonB;  // shown while on
    Color colorA, colorB;
    Handle<Button> button;
    Handle<Item> parentItem;
    ShopToggleType type = ShopToggleType::GeneralMobilization;

    void SetToggle(ShopToggleType toggleType);
    void Refresh();
    void OnClick();
    // Parts by name (see Item::Bind); the tap is connected once, at wake.
    void Bind();
    void Awake() override;
    void OnEnable() override { Bind(); }
    void Start() override {}
    void OnDestroy() override { click_.Disconnect(); }

    // The player flag this switch turns.
    static bool& Flag(ShopToggleType toggleType);

  private:
    Connection click_;
};
