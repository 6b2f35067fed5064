/*
 * Assembles the desktop's services on the pump and data folder that the Platform base provides,
 * then connects them to the canvas overlays drawn in the engine's scene. The constructor's order
 * matters: settings and device details are read first because later services are built from them,
 * and the overlays are connected once both sides exist. The destructor undoes that connection.
 */
#include "platform/sdk/desktop_platform.h"

#include <pwd.h>
#include <unistd.h>

#include "platform/core/engine.h"
#include "platform/net/curl_http_client.h"
#include "platform/sdk/canvas_overlays.h"

namespace {
std::string LocalUserName() {
    // getpwuid returns null when the user id has no entry. The name is copied into the returned
    // string because a later call may overwrite the record.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name)
        return pw->pw_name;
    return "Player";
}
}  // namespace

DesktopPlatform::DesktopPlatform(Engine& engine, const DesktopPlatformOptions& options)
    : Platform(engine, options.dataDir), engine_(engine) {
    PumpQueue& pump = *pump_;
    config_ = Config::Load(*files_);
    if (options.locale.empty()) {
        device_ = ReadDesktopDeviceInfo(*files_, options.appVersion);
    } else {
        // The given locale stands in for the environment: the lookup answers LC_ALL with it and
        // null for every other variable, LANG included. The returned pointer leads into this local
        // string, which must therefore outlive the call.
        const std::string locale = options.locale;
        device_ = ReadDesktopDeviceInfo(*files_, options.appVersion, [&locale](const char* var) {
            return std::string_view(var) == "LC_ALL" ? locale.c_str() : nullptr;
        });
    }
    analyticsSink_ = std::make_unique<JsonLinesAnalyticsSink>(files_->root() + "/analytics.jsonl");
    http_ = std::make_unique<CurlHttpClient>(pump, "Trevanta/" + options.appVersion);
    http_->SetDefaultOptions(HttpOptionsOf(config_));
    ads_ = std::make_unique<DesktopAds>(pump);
    store_ = std::make_unique<DesktopStore>(pump, Catalogue(config_, options.priceCents));
    mobileAnalytics_ = std::make_unique<MobileAnalytics>(*analyticsSink_);
    engineAnalytics_ = std::make_unique<EngineAnalytics>(*analyticsSink_, device_.deviceId);
    social_ = std::make_unique<SocialSdk>(pump, *analyticsSink_);
    attribution_ = std::make_unique<AttributionSdk>(*analyticsSink_);
    // Without an explicit cloud folder, one is derived from the data folder's root.
    const std::string cloud = options.cloudDir.empty()
                                  ? FolderGameServices::FolderBeside(files_->root())
                                  : options.cloudDir;
    // The player id is "local-" plus at most 16 characters of the device id, so no more than 22 in
    // all; a shorter device id is used whole.
    gameServices_ = std::make_unique<FolderGameServices>(
        pump, cloud, "local-" + device_.deviceId.substr(0, 16), LocalUserName());
    notifications_ = std::make_unique<RecordedNotifications>(true);
    reachability_ = std::make_unique<ProbeReachability>(pump, *http_, config_.reachabilityProbeUrl,
                                                        config_.reachabilityProbeExpect,
                                                        config_.reachabilityProbeIntervalSeconds);
    clipboard_ = std::make_unique<MemoryClipboard>();
    links_ = std::make_unique<SpawnLinkOpener>(pump);
    debugConsole_ = std::make_unique<DebugConsole>(options.debug);
    adOverlay_ = std::make_unique<CanvasAdOverlay>(engine.scene());
    purchaseDialog_ = std::make_unique<CanvasPurchaseDialog>(engine.scene());
    servicesScreen_ = std::make_unique<CanvasServicesScreen>(engine.scene());
    SetPresenters(adOverlay_.get(), purchaseDialog_.get(), servicesScreen_.get());
}

// This body runs before any member is destroyed, so the pointers are cleared while services and
// overlays both still exist.
DesktopPlatform::~DesktopPlatform() {
    SetPresenters(nullptr, nullptr, nullptr);
}

GameObject* DesktopPlatform::BuildDebugConsole() {
    return BuildDebugConsolePanel(engine_.scene(), *debugConsole_);
}

DesktopAds& DesktopPlatform::desktopAds() {
    // The cast is unchecked and relies on the constructor having put a DesktopAds in ads_. The two
    // accessors below rest on the same rule, so a change of concrete type there must be matched
    // here.
    return static_cast<DesktopAds&>(*ads_);
}
DesktopStore& DesktopPlatform::desktopStore() {
    return static_cast<DesktopStore&>(*store_);
}
FolderGameServices& DesktopPlatform::folderGameServices() {
    return static_cast<FolderGameServices&>(*gameServices_);
}

// Callable only once the ads, store and game services exist. With a null ads overlay, a later show
// is reported as a failed display.
void DesktopPlatform::SetPresenters(AdOverlay* ads, PurchaseDialog* purchases,
                                    GameServicesScreens* screens) {
    desktopAds().SetOverlay(ads);
    desktopStore().SetDialog(purchases);
    folderGameServices().SetScreens(screens);
}
