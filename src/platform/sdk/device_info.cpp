/*
 * Gathers what the game asks about the device from environment variables, uname, system files and
 * an id file in the data folder. ReadDesktopDeviceInfo puts it together: it takes the id from
 * LoadOrCreateDeviceId, turns the first non-empty locale variable into a language, and falls back
 * to a generic name where the system gives no text. Text read from the system files passes through
 * Printable before it reaches the model or operating system name. Nothing is kept in memory
 * between calls; the id file alone makes the device id last.
 */
#include "platform/sdk/device_info.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <random>

#include "platform/core/debug.h"
#include "platform/sdk/data_folder.h"

const char* SystemLanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Unknown:
            return "Unknown";
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::Korean:
            return "Korean";
        case SystemLanguage::Japanese:
            return "Japanese";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguage::Russian:
            return "Russian";
        case SystemLanguage::French:
            return "French";
        case SystemLanguage::German:
            return "German";
        case SystemLanguage::Spanish:
            return "Spanish";
        case SystemLanguage::Dutch:
            return "Dutch";
        case SystemLanguage::Italian:
            return "Italian";
        case SystemLanguage::Portuguese:
            return "Portuguese";
        case SystemLanguage::Hindi:
            return "Hindi";
        case SystemLanguage::Other:
            return "Other";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast. With no default
    // case, the compiler can warn when a new language lacks a name.
    return "Unknown";
}

const char* RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Linux:
            return "LinuxPlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::Headless:
            return "Headless";
    }
    return "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    if (locale.empty()) return SystemLanguage::Unknown;
    // The C locale speaks English.
    if (locale == "C" || locale == "POSIX" || locale.starts_with("C."))
        return SystemLanguage::English;
    std::string lang, region, script;
    size_t i = 0;
    // Only letters are taken, so a codeset or modifier ends the scan: "ko_KR.UTF-8" gives lang
    // "ko" and region "KR", and the rest is ignored. The casts to unsigned char are needed because
    // the ctype functions are undefined for negative char values.
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i]))) {
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
        ++i;
    }
    if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
        ++i;
        while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i]))) {
            region += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
            ++i;
        }
    }
    // zh_Hant_TW style: a four-letter script before the region.
    if (region.size() == 4) {
        // The part was upper-cased while it was read, so "Hant" is compared as "HANT" below.
        // Clearing region makes room for the real one, if it follows.
        script = region;
        region.clear();
        if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
            ++i;
            while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i]))) {
                region += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
                ++i;
            }
        }
    }
    if (lang == "en") return SystemLanguage::English;
    if (lang == "ko") return SystemLanguage::Korean;
    if (lang == "ja") return SystemLanguage::Japanese;
    if (lang == "zh") {
        // Script or region is enough by itself: "zh_Hant" and "zh_TW" are both Traditional, while
        // "zh" and "zh_CN" fall through to Simplified.
        if (script == "HANT" || region == "TW" || region == "HK" || region == "MO")
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    if (lang == "ru") return SystemLanguage::Russian;
    if (lang == "fr") return SystemLanguage::French;
    if (lang == "de") return SystemLanguage::German;
    if (lang == "es") return SystemLanguage::Spanish;
    if (lang == "nl") return SystemLanguage::Dutch;
    if (lang == "it") return SystemLanguage::Italian;
    if (lang == "pt") return SystemLanguage::Portuguese;
    if (lang == "hi") return SystemLanguage::Hindi;
    // Letters that match no case give Other; a locale that doesn't start with a letter, such as
    // "_US", gives Unknown.
    return lang.empty() ? SystemLanguage::Unknown : SystemLanguage::Other;
}

namespace {
// Accepts just the form NewDeviceId makes, so upper-case digits or a wrong length count as damage.
bool IsDeviceId(std::string_view s) {
    if (s.size() != 32) return false;
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string NewDeviceId() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        uint32_t v = rd();
        // Each 32-bit value gives eight digits, lowest four bits first: 0x1234abcd becomes
        // "dcba4321". Four values make the 32 digits IsDeviceId asks for.
        for (int j = 0; j < 8; ++j) id += hex[(v >> (j * 4)) & 0xf];
    }
    return id;
}

std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t b = 0;
    while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    return s.substr(b);
}

std::string Printable(std::string s) {
    for (char& c : s) {
        auto u = static_cast<unsigned char>(c);
        // Control characters become spaces instead of vanishing, so the words around them stay
        // apart. Bytes from 0x80 up are left alone, which keeps UTF-8 names whole.
        if (u < 0x20 || u == 0x7f) c = ' ';
    }
    return Trim(s);
}

std::string OsReleaseName() {
    auto text = DataFolder::ReadFile("/etc/os-release", 64 * 1024);
    if (!text) return {};
    size_t pos = 0;
    while (pos < text->size()) {
        size_t end = text->find('\n', pos);
        // A last line without a newline still counts; pos then passes the end and stops the loop.
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(pos, end - pos);
        pos = end + 1;
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        std::string v = line.substr(12);
        // The size check keeps a single quote character from being taken as both the opening and
        // the closing one.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return Printable(v);
    }
    return {};
}
}  // namespace

std::string LoadOrCreateDeviceId(const DataFolder& folder) {
    static constexpr const char* kName = "device_id";
    if (folder.Exists(kName)) {
        auto text = folder.ReadText(kName, 4096);
        // Trimming drops the newline that is written after the id, which would otherwise fail the
        // length check.
        std::string id = text ? Trim(*text) : std::string();
        if (IsDeviceId(id)) return id;
        Debug::LogError("Device id file is damaged; a new device id is made");
    }
    std::string id = NewDeviceId();
    // A failed write still returns a usable id for this run.
    if (!folder.WriteText(kName, id + "\n"))
        Debug::LogError("Device id could not be stored; it will change next launch");
    return id;
}

DeviceInfo ReadDesktopDeviceInfo(const DataFolder& folder, std::string appVersion, EnvLookup env) {
    if (!env) env = [](const char* name) { return std::getenv(name); };
    DeviceInfo info;
    info.platform = RuntimePlatform::Linux;
    info.appVersion = std::move(appVersion);
    info.deviceId = LoadOrCreateDeviceId(folder);

    // POSIX precedence for messages: LC_ALL, then LC_MESSAGES, then LANG.
    const char* locale = nullptr;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = env(var);
        // A variable that is set but empty counts as unset, so LC_ALL="" lets LANG decide.
        if (v && *v) {
            locale = v;
            break;
        }
    }
    info.systemLanguage = SystemLanguageFromLocale(locale ? locale : "");

    struct utsname u {};
    std::string machine, kernel;
    if (::uname(&u) == 0) {
        machine = u.machine;
        kernel = std::string(u.sysname) + " " + u.release;
    }
    std::string product;
    if (auto p = DataFolder::ReadFile("/sys/devices/virtual/dmi/id/product_name", 4096))
        product = Printable(*p);
    // With no product name and machine "x86_64" the model reads "PC (x86_64)".
    info.model = product.empty() ? "PC" : product;
    if (!machine.empty()) info.model += " (" + machine + ")";
    std::string os = OsReleaseName();
    // Both names known gives "<os-release name> / <kernel>", one known gives that one, and neither
    // gives "Linux".
    info.operatingSystem = os.empty() ? (kernel.empty() ? "Linux" : kernel)
                                      : (kernel.empty() ? os : os + " / " + kernel);
    return info;
}
