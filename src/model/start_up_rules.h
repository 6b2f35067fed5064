#pragma once
// The start-up's choices that need no scene: the first language and insignia
// style from the device's language, and the insignia style an IP-to-country
// answer gives.

#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/device_info.h"

struct StartUpDefaults {
    std::string_view language;  // a LanguageType code: "EN", "KR", ...
    std::string_view insignia;  // a Countrytype code: "US", "KR", ...
};

// The interface language and insignia style a device language starts with.
StartUpDefaults DefaultsForSystemLanguage(SystemLanguage language);

// True for the device languages whose insignia style an IP lookup refines.
bool IpLookupApplies(SystemLanguage language);

// The three-letter country code of an answer: field 2 of a ';'-separated
// line. None for a body under 2 characters or with fewer than 3 fields.
std::optional<std::string> CountryFromIpAnswer(std::string_view body);

// The insignia style for a country code on a device language; none when the
// language takes no lookup.
std::optional<std::string_view> InsigniaForCountry(SystemLanguage language,
                                                   std::string_view countryCode);
