/*
 * Owns the services' lifetimes and tracks which platform is current. Each platform remembers the
 * one that was current before it, so they nest: making B while A lives makes B current, and
 * destroying B brings A back.
 */
#include "platform/sdk/platform.h"

#include <cassert>

#include "platform/core/debug.h"
#include "platform/core/engine.h"

namespace {
Platform* g_platform = nullptr;
}  // namespace

// The platform becomes current before the derived constructor has built its services; until then
// only the pump and the data folder exist.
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
    // A probing verifier removes its poller and cancels its request as it dies, so it must go
    // before http_ and pump_.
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
    // Outlives the analytics parts reset above, which may hold a reference to it.
    analyticsSink_.reset();
    pump_.reset();
    if (g_platform == this) g_platform = previous_;
}

// Needs a living platform; ask HasCurrent first where there may be none.
Platform& Platform::Current() {
    assert(g_platform && "no platform");
    return *g_platform;
}

bool Platform::HasCurrent() {
    return g_platform != nullptr;
}

// Null is ignored and the present clipboard stays. A successful swap destroys the old one, so
// references taken from clipboard() earlier must not be kept.
void Platform::SetClipboard(std::unique_ptr<Clipboard> clipboard) {
    if (clipboard) clipboard_ = std::move(clipboard);
}

// Pairs ids and prices by index, so both arrays must share the catalogue order.
std::vector<StoreProduct> Platform::Catalogue(
    const Config& config, const std::array<int, kStoreCatalogueSize>& priceCents) {
    std::vector<StoreProduct> out;
    for (size_t i = 0; i < kStoreCatalogueSize; ++i)
        out.push_back({config.storeProductIds[i], priceCents[i]});
    return out;
}

HttpOptions Platform::HttpOptionsOf(const Config& c) {
    HttpOptions o;
    o.connectTimeoutSeconds = c.httpConnectTimeoutSeconds;
    o.totalTimeoutSeconds = c.httpTotalTimeoutSeconds;
    o.maxBodyBytes = static_cast<size_t>(c.httpMaxBodyBytes);
    return o;
}
