#pragma once
// The desktop's stand-ins for screens a phone SDK would draw itself, built
// from canvas elements above everything else: the full-screen advertisement
// with its countdown and close button, the purchase dialog, the game
// services' list screens, and the debug console's action buttons.
//
// Object paths, for input scripts and tests:
//   AdOverlay/Background (a click on the ad), AdOverlay/Countdown, AdOverlay/CloseButton
//   PurchaseDialog/Panel/BuyButton, PurchaseDialog/Panel/CancelButton
//   ServicesScreen/Panel/CloseButton
//   DebugConsole/Toggle, DebugConsole/List/<action name>

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/sdk/desktop_ads.h"
#include "platform/sdk/game_services.h"
#include "platform/sdk/store.h"

class Scene;
class GameObject;
class DebugConsole;

class CanvasAdOverlay final : public AdOverlay {
  public:
    static constexpr int kSortingOrder = 32000;
    static constexpr float kRewardedSeconds = 5.0f;
    static constexpr float kInterstitialSeconds = 3.0f;

    explicit CanvasAdOverlay(Scene& scene) : scene_(scene) {}
    // One ad at a time: a second while one shows is refused.
    bool Present(AdFormat format, Viewer viewer) override;

  private:
    Scene& scene_;
    Handle<GameObject> current_;
};

class CanvasPurchaseDialog final : public PurchaseDialog {
  public:
    static constexpr int kSortingOrder = 32001;
    explicit CanvasPurchaseDialog(Scene& scene) : scene_(scene) {}
    bool Ask(const std::string& productId, const std::string& buyText,
             std::function<void(bool)> answer) override;

  private:
    Scene& scene_;
    Handle<GameObject> current_;
};

class CanvasServicesScreen final : public GameServicesScreens {
  public:
    static constexpr int kSortingOrder = 32002;
    explicit CanvasServicesScreen(Scene& scene) : scene_(scene) {}
    void Show(const std::string& title, const std::vector<std::string>& lines) override;

  private:
    Scene& scene_;
    Handle<GameObject> current_;
};

// The console's corner button and its list of actions; nothing when the
// console is not shown (the game was started without --debug).
GameObject* BuildDebugConsolePanel(Scene& scene, DebugConsole& console);
