/*
 * Picks the starting language and insignia from the device's language, and lets a country code
 * from an IP answer refine the insignia. The functions share no state. IpLookupApplies accepts the
 * same two languages for which InsigniaForCountry returns a value, so the two must change
 * together.
 */
#include "model/start_up_rules.h"

StartUpDefaults DefaultsForSystemLanguage(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::English:
            return {"EN", "US"};
        case SystemLanguage::Korean:
            return {"KR", "KR"};
        case SystemLanguage::Japanese:
            return {"JP", "JP"};
        case SystemLanguage::ChineseSimplified:
            return {"CN", "CN"};
        case SystemLanguage::Russian:
            return {"RU", "RU"};
        case SystemLanguage::French:
            return {"FR", "FR"};
        case SystemLanguage::German:
            return {"DE", "DE"};
        case SystemLanguage::ChineseTraditional:
            return {"TW", "TW"};
        case SystemLanguage::Spanish:
            // Spanish, Dutch, Italian and Portuguese keep their own language code but share the US
            // insignia.
            return {"ES", "US"};
        case SystemLanguage::Dutch:
            return {"NL", "US"};
        case SystemLanguage::Italian:
            return {"IT", "US"};
        case SystemLanguage::Portuguese:
            return {"PT", "US"};
        default:
            return {"EN", "US"};  // Hindi is never a default
    }
}

bool IpLookupApplies(SystemLanguage language) {
    return language == SystemLanguage::English || language == SystemLanguage::ChineseTraditional;
}

std::optional<std::string> CountryFromIpAnswer(std::string_view body) {
    if (body.size() < 2) return std::nullopt;
    size_t start = 0;
    // Steps over two fields: in "1;GB;GBR;x" start goes 0, 2, 5, and the cut below runs up to the
    // ';' at 8, giving "GBR". An empty third field gives an empty string, not none.
    for (int field = 0; field < 2; ++field) {
        const size_t semi = body.find(';', start);
        if (semi == std::string_view::npos) return std::nullopt;
        start = semi + 1;
    }
    const size_t end = body.find(';', start);
    return std::string(
        body.substr(start, end == std::string_view::npos ? body.size() - start : end - start));
}

std::optional<std::string_view> InsigniaForCountry(SystemLanguage language,
                                                   std::string_view countryCode) {
    // Codes must match exactly, in upper case; an empty or unlisted one falls back to US here and
    // to TW for Traditional Chinese.
    if (language == SystemLanguage::English) {
        if (countryCode == "GBR") return "GB";
        if (countryCode == "CAN") return "CA";
        if (countryCode == "AUS") return "AU";
        return "US";
    }
    if (language == SystemLanguage::ChineseTraditional) return countryCode == "HKG" ? "CN" : "TW";
    return std::nullopt;
}
