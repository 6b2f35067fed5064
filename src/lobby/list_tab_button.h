#pragma once
// The base of the lobby's list tabs: a tap opens the tab's list, or closes
// it when it is the one open.

#include "model/enums.h"
#include "shell/button_base.h"

class ListTabButton : public ButtonBase {
  public:
    void Start() override;
    virtual void OnClick();
    virtual ScrollPanelType ListType() const = 0;

  protected:
    void OpenList();
};
