#pragma once
// What the game asks about the device: model, operating system, a stable
// device id, the system language, the running platform and the app version.

#include <functional>
#include <string>
#include <string_view>

class DataFolder;

enum class SystemLanguage {
    Unknown,
    English,
    Korean,
    Japanese,
    ChineseSimplified,
    ChineseTraditional,
    Russian,
    French,
    German,
    Spanish,
    Dutch,
    Italian,
    Portuguese,
    Hindi,
    Other,
};

enum class RuntimePlatform { Linux, Android, IPhonePlayer, Headless };

const char* SystemLanguageName(SystemLanguage language);
const char* RuntimePlatformName(RuntimePlatform platform);

// A POSIX locale name ("ko_KR.UTF-8", "zh_TW", "pt_BR@euro", "C") as a
// system language. Chinese is Traditional for TW, HK and MO and for Hant.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

struct DeviceInfo {
    std::string model = "Headless";
    std::string operatingSystem = "Headless";
    std::string deviceId = "00000000000000000000000000000000";
    SystemLanguage systemLanguage = SystemLanguage::English;
    RuntimePlatform platform = RuntimePlatform::Headless;
    std::string appVersion = "0.1.0";

    const char* platformName() const { return RuntimePlatformName(platform); }
};

// The device id kept in the data folder ("device_id"): generated once, 32
// lowercase hex digits; a damaged file is logged and replaced.
std::string LoadOrCreateDeviceId(const DataFolder& folder);

// The desktop's answers. `env` looks up environment variables (getenv by
// default), so tests can choose the locale.
using EnvLookup = std::function<const char*(const char*)>;
DeviceInfo ReadDesktopDeviceInfo(const DataFolder& folder, std::string appVersion,
                                 EnvLookup env = {});
