/*
 * Shows an ad by handing the overlay three callbacks that lead back into the ad's own steps.
 */
#include "platform/sdk/desktop_ads.h"

void DesktopAds::BeginShow(AdFormat format) {
    // Each callback shares the alive_ flag, so one that outlives this object finds it false and
    // does nothing.
    auto guard = [this, alive = alive_](void (DesktopAds::*step)(AdFormat), AdFormat f) {
        return [this, alive, step, f] {
            if (*alive) (this->*step)(f);
        };
    };
    AdOverlay::Viewer viewer;
    viewer.clicked = guard(&DesktopAds::ViewerClicked, format);
    viewer.finished = guard(&DesktopAds::ViewerFinished, format);
    viewer.closed = guard(&DesktopAds::ViewerClosed, format);
    if (!overlay_ || !overlay_->Present(format, std::move(viewer))) {
        DisplayFailed(format, AdError{-1, "no overlay to show the ad on"});
        return;
    }
    ViewerSees(format);
}
