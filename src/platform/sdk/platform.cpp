#include "platform/sdk/platform.h"

#include <pwd.h>
#include <unistd.h>

#include <cassert>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/scripted_http_client.h"
#include "platform/sdk/canvas_overlays.h"
#include "platform/sdk/desktop_ads.h"
#include "platform/sdk/scripted_ads.h"

namespace {
Platform* g_platform = nullptr;

HttpOptions OptionsOf(const Config& c) {
    HttpOptions o;
    o.connectTimeoutSeconds = c.httpConnectTimeoutSeconds;
    o.totalTimeoutSeconds = c.httpTotalTimeoutSeconds;
    o.maxBodyBytes = static_cast<size_t>(c.httpMaxBodyBytes);
    return o;
}

std::string LocalUserName() {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name)
        return pw->pw_name;
    return "Player";
}
}  // namespace

Platform::Platform(Engine& engine, const std::string& dataDir) : previous_(g_platform) {
    pump_ = std::make_unique<PumpQueue>(engine);
    files_ = std::make_unique<DataFolder>(dataDir);
    g_platform = this;
}

Platform::~Platform() {
    // Parts that post or poll go before the queue they use.
    debugConsole_.reset();
    links_.reset();
    clipboard_.reset();
    reachability_.reset();
    notifications_.reset();
    gameServices_.reset();
    attribution_.reset();
    social_.reset();
    engineAnalytics_.reset();
    mobileAnalytics_.reset();
    store_.reset();
    ads_.reset();
    http_.reset();
    analyticsSink_.reset();
    pump_.reset();
    if (g_platform == this) g_platform = previous_;
}

Platform& Platform::Current() {
    assert(g_platform && "no platform");
    return *g_platform;
}

bool Platform::HasCurrent() {
    return g_platform != nullptr;
}

void Platform::SetClipboard(std::unique_ptr<Clipboard> clipboard) {
    if (clipboard) clipboard_ = std::move(clipboard);
}

std::vector<StoreProduct> Platform::Catalogue(
    const Config& config, const std::array<int, kStoreCatalogueSize>& priceCents) {
    std::vector<StoreProduct> out;
    for (size_t i = 0; i < kStoreCatalogueSize; ++i)
        out.push_back({config.storeProductIds[i], priceCents[i]});
    return out;
}

// ---- headless ----

HeadlessPlatform::HeadlessPlatform(Engine& engine, const std::string& dataDir)
    : Platform(engine, dataDir) {
    config_ = Config::Load(*files_);
    Build();
}

HeadlessPlatform::HeadlessPlatform(Engine& engine, const std::string& dataDir, Config config,
                                   DeviceInfo device)
    : Platform(engine, dataDir) {
    config_ = std::move(config);
    device_ = std::move(device);
    Build();
}

void HeadlessPlatform::Build() {
    PumpQueue& pump = *pump_;
    analyticsSink_ = std::make_unique<MemoryAnalyticsSink>();
    http_ = std::make_unique<ScriptedHttpClient>(pump);
    http_->SetDefaultOptions(OptionsOf(config_));
    ads_ = std::make_unique<ScriptedAds>(pump);
    store_ = std::make_unique<ScriptedStore>(pump, Catalogue(config_, {}));
    mobileAnalytics_ = std::make_unique<MobileAnalytics>(*analyticsSink_);
    engineAnalytics_ = std::make_unique<EngineAnalytics>(*analyticsSink_, device_.deviceId);
    social_ = std::make_unique<SocialSdk>(pump, *analyticsSink_);
    attribution_ = std::make_unique<AttributionSdk>(*analyticsSink_);
    gameServices_ = std::make_unique<ScriptedGameServices>(pump);
    notifications_ = std::make_unique<RecordedNotifications>();
    reachability_ = std::make_unique<ManualReachability>(pump);
    clipboard_ = std::make_unique<MemoryClipboard>();
    links_ = std::make_unique<RecordingLinkOpener>();
    debugConsole_ = std::make_unique<DebugConsole>(true);
}

ScriptedHttpClient& HeadlessPlatform::scriptedHttp() {
    return static_cast<ScriptedHttpClient&>(*http_);
}
ScriptedAds& HeadlessPlatform::scriptedAds() {
    return static_cast<ScriptedAds&>(*ads_);
}
ScriptedStore& HeadlessPlatform::scriptedStore() {
    return static_cast<ScriptedStore&>(*store_);
}
MemoryAnalyticsSink& HeadlessPlatform::analyticsLog() {
    return static_cast<MemoryAnalyticsSink&>(*analyticsSink_);
}
ScriptedGameServices& HeadlessPlatform::scriptedGameServices() {
    return static_cast<ScriptedGameServices&>(*gameServices_);
}
RecordedNotifications& HeadlessPlatform::recordedNotifications() {
    return static_cast<RecordedNotifications&>(*notifications_);
}
ManualReachability& HeadlessPlatform::manualReachability() {
    return static_cast<ManualReachability&>(*reachability_);
}
MemoryClipboard& HeadlessPlatform::memoryClipboard() {
    // Only while nobody replaced it.
    return dynamic_cast<MemoryClipboard&>(*clipboard_);
}
RecordingLinkOpener& HeadlessPlatform::recordedLinks() {
    return static_cast<RecordingLinkOpener&>(*links_);
}

// ---- desktop ----

DesktopPlatform::DesktopPlatform(Engine& engine, const DesktopPlatformOptions& options)
    : Platform(engine, options.dataDir), engine_(engine) {
    PumpQueue& pump = *pump_;
    config_ = Config::Load(*files_);
    device_ = ReadDesktopDeviceInfo(*files_, options.appVersion);
    analyticsSink_ = std::make_unique<JsonLinesAnalyticsSink>(files_->root() + "/analytics.jsonl");
    http_ = std::make_unique<CurlHttpClient>(pump, "Trevanta/" + options.appVersion);
    http_->SetDefaultOptions(OptionsOf(config_));
    ads_ = std::make_unique<DesktopAds>(pump);
    store_ = std::make_unique<DesktopStore>(pump, Catalogue(config_, options.priceCents));
    mobileAnalytics_ = std::make_unique<MobileAnalytics>(*analyticsSink_);
    engineAnalytics_ = std::make_unique<EngineAnalytics>(*analyticsSink_, device_.deviceId);
    social_ = std::make_unique<SocialSdk>(pump, *analyticsSink_);
    attribution_ = std::make_unique<AttributionSdk>(*analyticsSink_);
    const std::string cloud = options.cloudDir.empty()
                                  ? FolderGameServices::FolderBeside(files_->root())
                                  : options.cloudDir;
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

DesktopPlatform::~DesktopPlatform() {
    SetPresenters(nullptr, nullptr, nullptr);
}

GameObject* DesktopPlatform::BuildDebugConsole() {
    return BuildDebugConsolePanel(engine_.scene(), *debugConsole_);
}

DesktopAds& DesktopPlatform::desktopAds() {
    return static_cast<DesktopAds&>(*ads_);
}
DesktopStore& DesktopPlatform::desktopStore() {
    return static_cast<DesktopStore&>(*store_);
}
FolderGameServices& DesktopPlatform::folderGameServices() {
    return static_cast<FolderGameServices&>(*gameServices_);
}

void DesktopPlatform::SetPresenters(AdOverlay* ads, PurchaseDialog* purchases,
                                    GameServicesScreens* screens) {
    desktopAds().SetOverlay(ads);
    desktopStore().SetDialog(purchases);
    folderGameServices().SetScreens(screens);
}
