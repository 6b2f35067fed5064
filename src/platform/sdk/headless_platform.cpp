#include "platform/sdk/headless_platform.h"

HeadlessPlatform::HeadlessPlatform(Engine& engine, const std::string& dataDir)
    : Platform(engine, dataDir) {
    // files_ is usable here because the base constructor made it. device_ keeps its default values
    // on this path.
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

// Needs config_ and device_ filled in beforehand. The sink is made first because four later parts
// are built on a reference to it.
void HeadlessPlatform::Build() {
    PumpQueue& pump = *pump_;
    analyticsSink_ = std::make_unique<MemoryAnalyticsSink>();
    http_ = std::make_unique<ScriptedHttpClient>(pump);
    http_->SetDefaultOptions(HttpOptionsOf(config_));
    ads_ = std::make_unique<ScriptedAds>(pump);
    // The empty price list zero-fills the array, so each product is listed at 0 cents.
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

// The unchecked cast holds because Build puts exactly this type in http_; change one and the other
// must follow. The static casts below rest on the same pairing.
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
// SetClipboard can swap the object, so this cast is checked and throws std::bad_cast once another
// kind is in place.
MemoryClipboard& HeadlessPlatform::memoryClipboard() {
    // Only while nobody replaced it.
    return dynamic_cast<MemoryClipboard&>(*clipboard_);
}
RecordingLinkOpener& HeadlessPlatform::recordedLinks() {
    return static_cast<RecordingLinkOpener&>(*links_);
}
