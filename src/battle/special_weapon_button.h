#pragma once
// The five weapon buttons on one base: the base holds its weapon's table row
// and runs click, refusal, shortage, payment and look; each class only names
// its row and the battle manager's weapon step.

#include "battle/special_weapon_rules.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "shell/button_base.h"

class GameManager;
class GameObject;
class Image;
class Text;

class SpecialWeaponButton : public ButtonBase {
  public:
    explicit SpecialWeaponButton(SpecialWeapon weapon) : row_(&WeaponRow(weapon)) {}

    Handle<GameManager> gameManager;
    Handle<Text> priceText;
    Handle<Image> buttonImage, iconImage, jewelImage;
    Handle<GameObject> vipFreeIcon;  // none on the sprayed-bullet button
    int price = 0;

    const SpecialWeaponRow& row() const { return *row_; }

    void OnClick();
    // The use step: refusal, usability, jewels, payment, the weapon step.
    void CheckAndUse();
    bool EnableUse() const;
    bool CheckUseLimitInCombatPowerValuation() const;
    void RefreshButtonColor();
    void RefreshPrice();
    Routine processShowPackagePurchasePopup();

    // This weapon's counter in the stage, and the table's own refusal.
    int UseCount() const;
    bool OwnRefusal() const;
    WeaponContext Context() const;

    void Start() override;

  protected:
    // The price label, jewel icon and free mark per the price rule.
    void ApplyPriceLook();
    virtual void ApplyUsableLook(bool usable);
    void RunWeaponStep();

  private:
    const SpecialWeaponRow* row_;
};

class BombButton : public SpecialWeaponButton {
  public:
    BombButton() : SpecialWeaponButton(SpecialWeapon::AirStrike) {}
    void CheckAndUseBomb() { CheckAndUse(); }
    bool EnableUseBomb() const { return EnableUse(); }
    int CalculatePrice() const;
};

class EmpButton : public SpecialWeaponButton {
  public:
    EmpButton() : SpecialWeaponButton(SpecialWeapon::Emp) {}
    Handle<GameObject> lockIcon;
    Color transparentColor{1.0f, 1.0f, 1.0f, 0.25f};
    void CheckAndUseEmp() { CheckAndUse(); }
    bool EnableUseEmp() const { return EnableUse(); }
    int CalculatePrice() const;
    bool CheckUnlockCondition() const;

  protected:
    void ApplyUsableLook(bool usable) override;
};

class StrengthenButton : public SpecialWeaponButton {
  public:
    StrengthenButton() : SpecialWeaponButton(SpecialWeapon::Strengthen) {}
    void CheckAndUseStrengthen() { CheckAndUse(); }
    bool EnableUseStrengthen() const { return EnableUse(); }
};

class SprayedBulletButton : public SpecialWeaponButton {
  public:
    SprayedBulletButton() : SpecialWeaponButton(SpecialWeapon::SprayedBullet) {}
    void CheckAndUseSprayedBullet() { CheckAndUse(); }
    bool EnableUseSprayedBullet() const { return EnableUse(); }
};

class PenetrationBulletButton : public SpecialWeaponButton {
  public:
    PenetrationBulletButton() : SpecialWeaponButton(SpecialWeapon::PenetrationBullet) {}
    void CheckAndUsePenetrationBullet() { CheckAndUse(); }
    bool EnableUsePenetrationBullet() const { return EnableUse(); }
};
