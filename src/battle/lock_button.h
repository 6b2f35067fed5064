#pragma once
// The weapon lock: blocks the five weapons until switched off again.

#include "platform/core/handle.h"
#include "shell/button_base.h"

class GameManager;
class Image;

class LockButton : public ButtonBase {
  public:
    Handle<GameManager> gameManager;
    Handle<Image> iconImage, buttonImage;

    void OnClick();
    bool EnableLockButton() const;
    void RefreshButtonColor();
    void RefreshImage();

    void Start() override;
};
