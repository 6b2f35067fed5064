#pragma once
// The desktop platform the window runs on.

#include <array>
#include <memory>
#include <string>

#include "platform/sdk/desktop_ads.h"
#include "platform/sdk/platform.h"

struct DesktopPlatformOptions {
    std::string dataDir;
    std::string cloudDir;  // empty: beside the data folder
    std::string appVersion = "0.1.0";
    bool debug = false;  // --debug shows the debug console
    std::string locale;  // the system language's locale; empty: the environment's
    std::array<int, kStoreCatalogueSize> priceCents{};
};

// The desktop: curl, the folder cloud, analytics.jsonl, xdg-open. The ads
// overlay, the purchase dialog and the services' screens are canvas
// elements in the engine's scene (canvas_overlays.h) unless the front end
// puts its own in (SetPresenters). The platform goes before its engine.
class DesktopPlatform final : public Platform {
  public:
    DesktopPlatform(Engine& engine, const DesktopPlatformOptions& options);
    ~DesktopPlatform() override;

    DesktopAds& desktopAds();
    DesktopStore& desktopStore();
    FolderGameServices& folderGameServices();

    // Not owned; null leaves that part without a screen (its requests fail).
    void SetPresenters(AdOverlay* ads, PurchaseDialog* purchases, GameServicesScreens* screens);
    // The debug console's buttons (nothing without --debug); call once the
    // game has listed its actions.
    GameObject* BuildDebugConsole();

  private:
    Engine& engine_;
    std::unique_ptr<AdOverlay> adOverlay_;
    std::unique_ptr<PurchaseDialog> purchaseDialog_;
    std::unique_ptr<GameServicesScreens> servicesScreen_;
};
