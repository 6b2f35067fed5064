#pragma once
// The platform the game runs on: every SDK and service in one holder. The
// app makes one, headless (headless_platform.h: stand-ins that tests script)
// or desktop (desktop_platform.h), and the game reaches it through
// Platform::Current(); game code includes only this header. Completions of every part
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
#include "platform/sdk/ads.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/clipboard.h"
#include "platform/sdk/config.h"
#include "platform/sdk/data_folder.h"
#include "platform/sdk/debug_console.h"
#include "platform/sdk/device_info.h"
#include "platform/sdk/game_services.h"
#include "platform/sdk/links.h"
#include "platform/sdk/notifications.h"
#include "platform/sdk/reachability.h"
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
    // The HTTP limits of the settings.
    static HttpOptions HttpOptionsOf(const Config& config);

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
