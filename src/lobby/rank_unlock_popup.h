#pragma once
// Announces a newly reached highest rank, once per rank from 3 to 40.

#include <vector>

#include "platform/core/handle.h"
#include "shell/popup.h"

class Image;
class Text;

class RankUnlockPopup : public Popup {
  public:
    Handle<Image> rankImage;
    Handle<Text> rankDesc;
    Handle<Image> bgImage;
    std::vector<Handle<Image>> radialImages;  // tinted by the rank band

    // The highest rank's name, sprite and band colours.
    void SetPopup();
    // Closes, then asks for the rating request.
    void OnClickOK();
};
