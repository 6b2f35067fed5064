/*
 * Turns the text of a settings file into a Config and derives addresses, ids and a printable
 * summary from it. Load checks the file and hands its text to FromJson, which wraps Read; Read
 * starts from the built-in defaults and lets a list of named fields overwrite them one by one. A
 * value is checked before it is stored, so a bad one costs only its own setting, while text that
 * does not parse or is not an object leaves all the defaults. Log messages give setting names and
 * positions but not the values, since some are keys.
 */
#include "platform/sdk/config.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/core/debug.h"
#include "platform/net/http.h"
#include "platform/sdk/data_folder.h"

using Json = nlohmann::json;

namespace {
// Each kind has a rule in Accepts and a matching phrase in Expectation. A new kind needs a case in
// both, because Accepts refuses whatever its switch does not handle.
enum class Kind {
    Secret,   // any text without control characters; never shown
    Id,       // 1..200 printable characters, no spaces
    Address,  // empty (off) or an http/https address
    Mail,     // empty (off) or a plain mail address
    Text,     // any text without control characters
};

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, fall below
// 0x20 and be taken for a control character. As it is, non-ASCII text passes.
bool HasControl(std::string_view s) {
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return true;
    }
    return false;
}

bool IsPlainMailAddress(std::string_view s) {
    // Nothing that could start a query or a fragment of the mailto link.
    auto at = s.find('@');
    // Refuses a missing @, an empty part on either side of it, and anything longer than 254 bytes.
    if (at == std::string_view::npos || at == 0 || at + 1 >= s.size() || s.size() > 254)
        return false;
    if (s.find('@', at + 1) != std::string_view::npos) return false;
    // The domain needs a dot, but not as its first or last character. It cannot be empty here, so
    // front and back are valid calls.
    std::string_view domain = s.substr(at + 1);
    if (domain.find('.') == std::string_view::npos || domain.front() == '.' || domain.back() == '.')
        return false;
    // An allow-list: letters and digits on both sides, dot and hyphen on both sides, underscore
    // and plus only before the @. Characters such as ?, &, # and % therefore fail without being
    // named.
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (i == at) continue;
        const bool alnum = std::isalnum(static_cast<unsigned char>(c)) != 0;
        const bool local = i < at && (c == '.' || c == '_' || c == '+' || c == '-');
        const bool dom = i > at && (c == '.' || c == '-');
        if (!alnum && !local && !dom) return false;
    }
    return true;
}

// The phrase completes "must be ..." in the log messages, so it has to read on from those words.
const char* Expectation(Kind kind) {
    switch (kind) {
        case Kind::Secret:
            return "a text";
        case Kind::Id:
            return "a non-empty identifier without spaces";
        case Kind::Address:
            return "an http or https address (or empty)";
        case Kind::Mail:
            return "a mail address (or empty)";
        case Kind::Text:
            return "a text";
    }
    return "a text";
}

bool Accepts(Kind kind, const std::string& v) {
    switch (kind) {
        case Kind::Secret:
        case Kind::Text:
            return !HasControl(v);
        case Kind::Id:
            // The limit counts bytes, not characters, so an id in a multi-byte script reaches it
            // sooner.
            if (v.empty() || v.size() > 200) return false;
            for (char c : v) {
                auto u = static_cast<unsigned char>(c);
                // Stricter than HasControl by one character: the space, 0x20, is refused too.
                // Bytes from 0x80 up pass.
                if (u <= 0x20 || u == 0x7f) return false;
            }
            return true;
        case Kind::Address:
            return v.empty() || IsHttpUrl(v);
        case Kind::Mail:
            return v.empty() || IsPlainMailAddress(v);
    }
    return false;
}

// Key names come from the file: show them escaped and short.
std::string ShowKey(std::string_view key) {
    std::string out;
    for (size_t i = 0; i < key.size() && i < 60; ++i) {
        auto c = static_cast<unsigned char>(key[i]);
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (key.size() > 60) out += "...";
    return out;
}

// Lets an error message say what was found without showing the value itself.
const char* TypeName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

// Checks one value at a time and writes to the output only after every check has passed. A refused
// value therefore leaves whatever was there, which during Read is the default.
struct Reader {
    std::string source;

    void Bad(const std::string& key, const std::string& why) const {
        Debug::LogError(source + ": \"" + key + "\" " + why + "; the default is kept");
    }

    void Text(const Json& v, const std::string& key, Kind kind, std::string& out) const {
        if (!v.is_string()) {
            Bad(key, std::string("must be ") + Expectation(kind) + ", not " + TypeName(v));
            return;
        }
        // A reference into the document avoids a copy; get_ref would throw on another type, so the
        // string check has to come first.
        const auto& s = v.get_ref<const std::string&>();
        if (!Accepts(kind, s)) {
            Bad(key,
                std::string("must be ") + Expectation(kind));  // the value itself is never shown
            return;
        }
        out = s;
    }

    // Both limits are allowed values. A number written as a text, such as "5", is refused and not
    // converted.
    void Number(const Json& v, const std::string& key, double lo, double hi, double& out) const {
        if (!v.is_number()) {
            Bad(key, std::string("must be a number, not ") + TypeName(v));
            return;
        }
        double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) {
            // Going through Json prints the limits briefly: a connect timeout of 0 is reported as
            // outside "0.1 to 600.0", where std::to_string would write 0.100000.
            Bad(key, "must be a number from " + Json(lo).dump() + " to " + Json(hi).dump());
            return;
        }
        out = d;
    }

    // An object of named texts, each overriding one slot.
    void Table(const Json& v, const std::string& key,
               const std::function<std::string*(const std::string&)>& slot, Kind kind) const {
        if (!v.is_object()) {
            Bad(key, std::string("must be an object, not ") + TypeName(v));
            return;
        }
        // Entries stand alone: an unknown name or a bad value is logged and the remaining ones are
        // still read.
        for (const auto& [name, value] : v.items()) {
            // The slot function maps a name to the text it overrides, or to null for a name it
            // does not know.
            std::string* target = slot(name);
            const std::string full = key + "." + ShowKey(name);
            if (!target) {
                Debug::LogWarning(source + ": unknown setting \"" + full + "\" ignored");
                continue;
            }
            Text(value, full, kind, *target);
        }
    }
};

std::string Join(const std::string& address, const char* path) {
    // An empty address means the service is off, and it has to stay empty: adding the path would
    // make it look configured.
    if (address.empty()) return {};
    // Trailing slashes go first because the path brings its own: "base//" and "/self" give
    // "base/self".
    std::string base = address;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

// The line and column of a byte offset, for a parse error that must not
// quote the file (it may hold keys).
std::string Where(std::string_view text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Finds where the parser gave up, for errors (a number out of range) whose
// exception carries no position.
struct ErrorLocator : nlohmann::json_sax<Json> {
    // Stays 0 when the parse meets no error, which Where reports as the very start.
    size_t byte = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(size_t) override { return true; }
    bool end_array() override { return true; }
    // The other handlers return true to keep the parser going; this one notes the position and
    // returns false to stop it.
    bool parse_error(size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        byte = position;
        return false;
    }
};

// Parses the whole text a second time, which is done only after a first parse has failed.
size_t ErrorByte(std::string_view text) {
    ErrorLocator locator;
    Json::sax_parse(text.begin(), text.end(), &locator);
    return locator.byte;
}
}  // namespace

// Each default is the prefix plus the catalogue name in lower case, so a name "PackA" would give
// "trevanta.packa". Renaming a catalogue entry therefore changes its default product id as well.
std::array<std::string, kStoreCatalogueSize> Config::DefaultProductIds() {
    std::array<std::string, kStoreCatalogueSize> ids;
    for (int i = 0; i < kStoreCatalogueSize; ++i) {
        std::string id = "trevanta.";
        for (const char* p = kStoreCatalogueNames[static_cast<size_t>(i)]; *p; ++p) {
            id += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        }
        ids[static_cast<size_t>(i)] = id;
    }
    return ids;
}

std::array<std::string, Config::kLastRankAchievement - Config::kFirstRankAchievement + 1>
Config::DefaultAchievementIds() {
    std::array<std::string, kLastRankAchievement - kFirstRankAchievement + 1> ids;
    for (int r = kFirstRankAchievement; r <= kLastRankAchievement; ++r) {
        std::string n = std::to_string(r);
        // Pads to two digits: rank 7 would give "achievement_rank_07" and rank 12
        // "achievement_rank_12". The array starts at the first rank, so the index is the rank less
        // kFirstRankAchievement.
        if (n.size() < 2) n = "0" + n;
        ids[static_cast<size_t>(r - kFirstRankAchievement)] = "achievement_rank_" + n;
    }
    return ids;
}

// Empty when the address is empty, so callers can test the result to see whether the service is
// off.
std::string Config::RemoteDocumentUrl() const {
    return Join(remoteDocumentAddress, "/.json");
}

std::string Config::IpLookupUrl() const {
    return Join(ipLookupAddress, "/self");
}

// Ranks outside the range share the default id. The result refers to a member of this Config and
// is valid only as long as the Config is.
const std::string& Config::AchievementId(int rank) const {
    if (rank >= kFirstRankAchievement && rank <= kLastRankAchievement) {
        return rankAchievementIds[static_cast<size_t>(rank - kFirstRankAchievement)];
    }
    return defaultAchievementId;
}

// The match is exact, including case. If two slots hold the same id, the lower index is returned,
// and -1 means that no slot has it.
int Config::CatalogueIndex(std::string_view productId) const {
    for (int i = 0; i < kStoreCatalogueSize; ++i) {
        if (storeProductIds[static_cast<size_t>(i)] == productId) return i;
    }
    return -1;
}

std::vector<std::string> Config::Describe() const {
    std::vector<std::string> out;
    // Only whether a key is set goes into the list. A new setting that holds a key belongs with
    // this helper, since plain copies its value out.
    auto secret = [&](const char* k, const std::string& v) {
        out.push_back(std::string(k) + ": " + (v.empty() ? "(not set)" : "(set)"));
    };
    auto plain = [&](const char* k, const std::string& v) {
        out.push_back(std::string(k) + ": " + (v.empty() ? "(off)" : v));
    };
    secret("adSdkKey", adSdkKey);
    plain("rewardedAdUnitId", rewardedAdUnitId);
    plain("interstitialAdUnitId", interstitialAdUnitId);
    secret("attributionDevKey", attributionDevKey);
    plain("appStoreId", appStoreId);
    plain("remoteDocumentAddress", remoteDocumentAddress);
    plain("ipLookupAddress", ipLookupAddress);
    plain("reachabilityProbeUrl", reachabilityProbeUrl);
    for (int i = 0; i < kStoreCatalogueSize; ++i) {
        out.push_back(std::string("storeProductIds.") +
                      kStoreCatalogueNames[static_cast<size_t>(i)] + ": " +
                      storeProductIds[static_cast<size_t>(i)]);
    }
    return out;
}

Config Config::Load(const DataFolder& folder) {
    // Asked before anything opens the file, and answered with a word for the log or with null.
    if (const char* kind = folder.NonFileKind(kFileName)) {
        // A FIFO would block the start on its read; a folder cannot be read.
        Debug::LogError(std::string(kFileName) + " is " + kind +
                        ", not a file; the defaults are used");
        return Config{};
    }
    // Having no settings file is an ordinary case and is not logged, unlike one that exists but
    // cannot be read.
    if (!folder.Exists(kFileName)) return Config{};
    auto text = folder.ReadText(kFileName, 1024 * 1024);
    if (!text) {
        Debug::LogError(std::string(kFileName) + " could not be read; the defaults are used");
        return Config{};
    }
    return FromJson(*text, kFileName);
}

// Does not let a JSON exception out. If Read throws halfway, its partly filled Config is lost with
// it and a fresh one is returned, so settings are not left half applied.
Config Config::FromJson(std::string_view text, std::string_view source) {
    try {
        return Read(text, source);
    } catch (const Json::exception& e) {
        // Past the parse every value is checked for type and range first; this
        // is the net for anything the library still throws.
        Debug::LogError(std::string(source) + " could not be read (JSON error " +
                        std::to_string(e.id) + "); the defaults are used");
        return Config{};
    }
}

Config Config::Read(std::string_view text, std::string_view source) {
    Config c;
    Reader r{std::string(source)};
    Json doc;
    // parse_error derives from Json::exception, so its handler has to stand first. It carries a
    // byte offset; the general exception does not, which is why the second handler looks for the
    // place with ErrorByte.
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // e.what() quotes the text it choked on, which may be a key.
        Debug::LogError(r.source + " is not valid JSON (" + Where(text, e.byte) +
                        "); the defaults are used");
        return c;
    } catch (const Json::exception& e) {
        // A number past the range of a double (1e400) is refused by the parser.
        const bool range = e.id == 406;
        // Error 406 is the library's code for a number it cannot represent. The text may be well
        // formed in that case, so the message does not call it invalid JSON.
        Debug::LogError(r.source +
                        (range ? " holds a number out of range (" : " is not valid JSON (") +
                        Where(text, ErrorByte(text)) + "); the defaults are used");
        return Config{};
    }
    if (!doc.is_object()) {
        Debug::LogError(r.source + " must hold one JSON object, not " + TypeName(doc) +
                        "; the defaults are used");
        return c;
    }

    using Field = std::function<void(const Json&, const std::string&)>;
    // Makes a reader tied to one member of c. It holds references to c and r, so the field list
    // must not outlive this function.
    auto text_ = [&](std::string& out, Kind kind) -> Field {
        return [&r, &out, kind](const Json& v, const std::string& k) { r.Text(v, k, kind, out); };
    };
    auto number = [&](double& out, double lo, double hi) -> Field {
        return [&r, &out, lo, hi](const Json& v, const std::string& k) {
            r.Number(v, k, lo, hi, out);
        };
    };
    // The list of settings the file may hold: a name missing here is reported as unknown. Each
    // entry ties a name to its member and its kind or range, so a new setting needs its own line.
    const std::vector<std::pair<const char*, Field>> fields = {
        {"adSdkKey", text_(c.adSdkKey, Kind::Secret)},
        {"rewardedAdUnitId", text_(c.rewardedAdUnitId, Kind::Id)},
        {"interstitialAdUnitId", text_(c.interstitialAdUnitId, Kind::Id)},
        {"attributionDevKey", text_(c.attributionDevKey, Kind::Secret)},
        {"appStoreId", text_(c.appStoreId, Kind::Text)},
        {"remoteDocumentAddress", text_(c.remoteDocumentAddress, Kind::Address)},
        {"ipLookupAddress", text_(c.ipLookupAddress, Kind::Address)},
        {"reachabilityProbeUrl", text_(c.reachabilityProbeUrl, Kind::Address)},
        {"reachabilityProbeExpect", text_(c.reachabilityProbeExpect, Kind::Text)},
        {"reachabilityProbeIntervalSeconds", number(c.reachabilityProbeIntervalSeconds, 1, 86400)},
        {"httpConnectTimeoutSeconds", number(c.httpConnectTimeoutSeconds, 0.1, 600)},
        {"httpTotalTimeoutSeconds", number(c.httpTotalTimeoutSeconds, 0.1, 3600)},
        {"httpMaxBodyBytes", number(c.httpMaxBodyBytes, 1024, 256.0 * 1024 * 1024)},
        {"storePageIos", text_(c.storePageIos, Kind::Address)},
        {"storePageOther", text_(c.storePageOther, Kind::Address)},
        {"developerPageIos", text_(c.developerPageIos, Kind::Address)},
        {"developerPageOther", text_(c.developerPageOther, Kind::Address)},
        {"socialPage", text_(c.socialPage, Kind::Address)},
        {"photoPage", text_(c.photoPage, Kind::Address)},
        {"videoChannelKorean", text_(c.videoChannelKorean, Kind::Address)},
        {"videoChannelJapanese", text_(c.videoChannelJapanese, Kind::Address)},
        {"videoChannelOther", text_(c.videoChannelOther, Kind::Address)},
        {"communityPage", text_(c.communityPage, Kind::Address)},
        {"supportMailAddress", text_(c.supportMailAddress, Kind::Mail)},
        {"storeProductIds",
         [&](const Json& v, const std::string& k) {
             r.Table(
                 v, k,
                 [&](const std::string& name) -> std::string* {
                     // Names are compared exactly with the catalogue, and the matching position
                     // picks the product id to override.
                     for (size_t i = 0; i < kStoreCatalogueNames.size(); ++i) {
                         if (name == kStoreCatalogueNames[i]) return &c.storeProductIds[i];
                     }
                     return nullptr;
                 },
                 Kind::Id);
         }},
        {"leaderboardIds",
         [&](const Json& v, const std::string& k) {
             r.Table(
                 v, k,
                 [&](const std::string& name) -> std::string* {
                     if (name == "highestRank") return &c.leaderboardIds.highestRank;
                     if (name == "episode") return &c.leaderboardIds.episode;
                     if (name == "firePower") return &c.leaderboardIds.firePower;
                     if (name == "combatPower") return &c.leaderboardIds.combatPower;
                     if (name == "reputation") return &c.leaderboardIds.reputation;
                     return nullptr;
                 },
                 Kind::Id);
         }},
        {"achievementIds",
         [&](const Json& v, const std::string& k) {
             r.Table(
                 v, k,
                 [&](const std::string& name) -> std::string* {
                     // The name "3" sets the shared default, which AchievementId returns for ranks
                     // outside the range. It is tested before the loop over ranks.
                     if (name == "3") return &c.defaultAchievementId;
                     for (int rank = kFirstRankAchievement; rank <= kLastRankAchievement; ++rank) {
                         // Compared with the plain decimal form, so "7" can match but "07" cannot,
                         // although the default ids themselves are padded.
                         if (name == std::to_string(rank)) {
                             return &c.rankAchievementIds[static_cast<size_t>(
                                 rank - kFirstRankAchievement)];
                         }
                     }
                     return nullptr;
                 },
                 Kind::Id);
         }},
    };
    // A key written twice in the file arrives here once, with its last value, because the parser
    // overwrites the earlier one.
    for (const auto& [key, value] : doc.items()) {
        bool known = false;
        for (const auto& [name, read] : fields) {
            // A known name counts as known even if its value is refused, so a bad value gives one
            // error and no extra "unknown setting" warning.
            if (key == name) {
                read(value, key);
                known = true;
                break;
            }
        }
        if (!known)
            Debug::LogWarning(r.source + ": unknown setting \"" + ShowKey(key) + "\" ignored");
    }
    return c;
}
