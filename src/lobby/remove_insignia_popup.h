#pragma once
// Asks to remove the board's lowest piece. Yes removes the first piece of
// that rank in cell order (never the last piece on the board) and closes
// the popup one frame later, once the piece is gone.

#include <cstdint>

#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "shell/popup.h"

class Image;
class Text;

class RemoveInsigniaPopup : public Popup {
  public:
    Handle<Image> insigniaImage;
    Handle<Text> descText;
    int32_t lowestRank = 0;  // fixed when the popup starts

    void Start() override;
    void OnClickYes();
    void OnClickNo();

    // A removal has started: further Yes taps do nothing.
    bool removing() const { return removing_; }

  private:
    Routine processRemove();
    bool removing_ = false;
};
