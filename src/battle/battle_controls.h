#pragma once
// The battle's controls besides the weapons: pass (fast-forward once every
// unit has fired), recall (the balls still out come back), the aiming-type
// toggle and the quit button above the field.

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "shell/button_base.h"

class Button;
class GameManager;
class GameObject;
class Image;
class Text;

// Pass and recall share their enable state and look.
class OncePerStageButton : public ButtonBase {
  public:
    Handle<GameManager> gameManager;
    bool isEnable = false;
    Handle<Image> buttonImage, iconImage;

    void SetButtonEnable(bool enable);
    void RefreshButtonColor();
};

class PassButton : public OncePerStageButton {
  public:
    void OnClick();
    void Start() override;
};

class RefreshBallsButton : public OncePerStageButton {
  public:
    void OnClick();
    void Start() override;
};

class AimingTypeButton : public ButtonBase {
  public:
    Handle<Image> bgImage;
    Handle<GameObject> buttonA, buttonB;
    Color colorA = Color::white();
    Color colorB = Color::white();
    Handle<Button> button;
    Handle<GameManager> gameManager;

    void Refresh();
    void OnClick();
    bool EnableChangeAimingType() const;
    void RefreshButtonColor();

    void Start() override;
};

class GameButton : public ButtonBase {
  public:
    Handle<GameManager> gameManager;
    static inline bool isPointerDown = false;

    void OnPointerDown();
    void OnPointerUp();
    void OnPointerExit();
    void OnClick();

    void Start() override;
};

// Marks the battle board in the scene.
class BattleBoardPanel : public Behaviour {};

inline const ProcessState::Registrar kGameButtonReset("GameButton",
                                                      [] { GameButton::isPointerDown = false; });
