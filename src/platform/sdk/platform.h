#pragma once
// The platform the game runs on: every SDK and service in one holder. The
// app makes one, headless (stand-ins that tests script) or desktop, and the
// game reaches it through Platform::Current(). Completions of every part
// arrive through the engine's pump, on the main thread, in arrival order.
//
//   HeadlessPlatform platform(harness.engine(), harness.dataDir());
//   platform.scriptedAds().ScriptLoads(AdFormat::Rewarded, {AdLoadScript::Fail});
//   Platform::Current().ads().Load(AdFormat::Rewarded,
//   Platform::Current().config().rewardedAdUnitId);

#include <array>
#include <memory>
#include <string>

#include "platform/net/http.h"
#include "platform/net/pump_queue.h"
#include "platform/net/scripted_http_client.h"
#include "platform/sdk/ads.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/clipboard.h"
#include "platform/sdk/config.h"
#include "platform/sdk/data_folder.h"
#include "platform/sdk/debug_console.h"
#include "platform/sdk/desktop_ads.h"
#include "platform/sdk/device_info.h"
#include "platform/sdk/game_services.h"
#include "platform/sdk/links.h"
#include "platform/sdk/notifications.h"
#include "platform/sdk/reachability.h"
#include "platform/sdk/scripted_ads.h"
#include "platform/sdk/store.h"

class Engine;
class GameObject;

class Platform {
  public:
    virtual ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The platform made last and still alive.
    static Platform& Current();
    static bool HasCurrent();

    PumpQueue& pump() { return *pump_; }
    const Config& config() const { return config_; }
    DataFolder& files() { return *files_; }
    const DeviceInfo& device() const { return device_; }
    HttpClient& http() { return *http_; }
    AdMediation& ads() { return *ads_; }
    Store& store() { return *store_; }
    MobileAnalytics& mobileAnalytics() { return *mobileAnalytics_; }
    EngineAnalytics& engineAnalytics() { return *engineAnalytics_; }
    SocialSdk& social() { return *social_; }
    AttributionSdk& attribution() { return *attribution_; }
    GameServices& gameServices() { return *gameServices_; }
    LocalNotifications& notifications() { return *notifications_; }
    Reachability& reachability() { return *reachability_; }
    Clipboard& clipboard() { return *clipboard_; }
    LinkOpener& links() { return *links_; }
    DebugConsole& debugConsole() { return *debugConsole_; }

    // The front end puts SDL's clipboard in.
    void SetClipboard(std::unique_ptr<Clipboard> clipboard);

    // The store's catalogue from the settings' product ids and list prices
    // (cents, in catalogue order; 0 for none).
    static std::vector<StoreProduct> Catalogue(
        const Config& config, const std::array<int, kStoreCatalogueSize>& priceCents);

  protected:
    Platform(Engine& engine, const std::string& dataDir);

    std::unique_ptr<PumpQueue> pump_;
    Config config_;
    std::unique_ptr<DataFolder> files_;
    DeviceInfo device_;
    std::unique_ptr<AnalyticsSink> analyticsSink_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<AdMediation> ads_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<MobileAnalytics> mobileAnalytics_;
    std::unique_ptr<EngineAnalytics> engineAnalytics_;
    std::unique_ptr<SocialSdk> social_;
    std::unique_ptr<AttributionSdk> attribution_;
    std::unique_ptr<GameServices> gameServices_;
    std::unique_ptr<LocalNotifications> notifications_;
    std::unique_ptr<Reachability> reachability_;
    std::unique_ptr<Clipboard> clipboard_;
    std::unique_ptr<LinkOpener> links_;
    std::unique_ptr<DebugConsole> debugConsole_;

  private:
    Platform* previous_ = nullptr;
};

// Stand-ins everywhere; tests reach them through the typed accessors.
class HeadlessPlatform final : public Platform {
  public:
    // The settings come from settings.json in the data folder, when present.
    HeadlessPlatform(Engine& engine, const std::string& dataDir);
    HeadlessPlatform(Engine& engine, const std::string& dataDir, Config config,
                     DeviceInfo device = {});

    ScriptedHttpClient& scriptedHttp();
    ScriptedAds& scriptedAds();
    ScriptedStore& scriptedStore();
    MemoryAnalyticsSink& analyticsLog();
    ScriptedGameServices& scriptedGameServices();
    RecordedNotifications& recordedNotifications();
    ManualReachability& manualReachability();
    MemoryClipboard& memoryClipboard();
    RecordingLinkOpener& recordedLinks();

  private:
    void Build();
};

struct DesktopPlatformOptions {
    std::string dataDir;
    std::string cloudDir;  // empty: beside the data folder
    std::string appVersion = "0.1.0";
    bool debug = false;  // --debug shows the debug console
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
