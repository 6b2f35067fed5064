#pragma once
// The headless platform: stand-ins everywhere, scripted by tests and used by
// the headless runner.

#include <string>

#include "platform/net/scripted_http_client.h"
#include "platform/sdk/platform.h"
#include "platform/sdk/scripted_ads.h"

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
