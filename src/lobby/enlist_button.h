#pragma once
// The lobby's enlist button: spends a charge to put a new piece into a
// random empty cell (or, on a full board during a general mobilization
// order, merges the lowest pair); the ring around it shows the refill of
// the charges, read every frame from the Enlist timer.

#include <string>

#include "platform/core/handle.h"
#include "shell/button_base.h"

class Image;
class Text;

class EnlistButton : public ButtonBase {
  public:
    Handle<Text> enlistText;
    Handle<Image> progress;        // the radial refill ring
    Handle<Image> progressShadow;  // behind it
    Handle<Image> backgroundImage;

    void Start() override;
    void Update() override;

    void RefreshEnlistText();
    // Counts a charge when its time has come, then sets the ring's fill.
    void RefreshProgress();
    // The three sprite sets of the registry by the mobilization state.
    void RefreshLook();
    // Moves the ring and the label in on screens narrower than 9:16.
    void SetProgressPos();
    // The label grows and flashes red.
    void TweenEnlistText();
    void OnClick();

  private:
    std::string labelBuffer_;
};
