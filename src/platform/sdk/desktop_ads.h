#pragma once
// The desktop's ads: every load fills, and a shown ad is a full-screen
// overlay that the player watches (a short countdown) or closes.

#include <functional>
#include <memory>

#include "platform/sdk/ads.h"

// Whatever draws a desktop ad. The viewer's calls may come in any order and
// more than once; the ads keep only what the rules allow.
class AdOverlay {
  public:
    struct Viewer {
        std::function<void()> clicked;
        std::function<void()> finished;  // the countdown ran out
        std::function<void()> closed;
    };
    virtual ~AdOverlay() = default;
    // False when nothing can be shown; the ad then fails to display.
    virtual bool Present(AdFormat format, Viewer viewer) = 0;
};

class DesktopAds final : public AdUnitsBase {
  public:
    DesktopAds(PumpQueue& pump, AdOverlay* overlay = nullptr)
        : AdUnitsBase(pump), overlay_(overlay) {}
    ~DesktopAds() override { *alive_ = false; }
    void SetOverlay(AdOverlay* overlay) { overlay_ = overlay; }

  protected:
    void BeginLoad(AdFormat format) override { FinishLoad(format, true); }
    void BeginShow(AdFormat format) override;

  private:
    AdOverlay* overlay_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
