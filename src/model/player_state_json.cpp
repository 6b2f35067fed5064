/*
 * Turns the static fields of GameDataManager into JSON and sets them from text, one at a time. A
 * Codec converts values of one type in both directions; Scalar and Array tie a field, by
 * reference, to a dump and a set closure that use its codec. Fields collects these pairs in one
 * table, which dumping walks from end to end and setting searches by name. A refused set returns
 * false with the reason in the error string and leaves the field as it was.
 */
#include "model/player_state_json.h"

#include <array>
#include <charconv>
#include <functional>

#include "model/game_data_manager.h"
#include "model/game_math.h"

namespace {
using nlohmann::json;

// ---- One codec per value type

template <class T>
struct Codec;

// The codecs share one contract: Parse writes `out` just before returning true and fills `error`
// just before returning false, so a caller can put the field name in front of the reason.
template <>
struct Codec<int> {
    static json Dump(int v) { return v; }
    static bool Parse(std::string_view text, int& out, std::string& error) {
        if (auto v = GameMath::ParseInt(text)) {
            out = *v;
            return true;
        }
        error = "'" + std::string(text) + "' is not a 32-bit integer";
        return false;
    }
};

template <>
struct Codec<int64_t> {
    static json Dump(int64_t v) { return v; }
    static bool Parse(std::string_view text, int64_t& out, std::string& error) {
        if (auto v = GameMath::ParseInt64(text)) {
            out = *v;
            return true;
        }
        error = "'" + std::string(text) + "' is not a 64-bit integer";
        return false;
    }
};

template <>
struct Codec<float> {
    // Through the shortest text, so 6.9f dumps as 6.9 and not 6.900000095367432.
    static json Dump(float v) {
        const std::string text = GameMath::FloatText(v);
        // from_chars leaves d alone when it cannot read the text, so the plainly widened value is
        // the fallback.
        double d = v;
        std::from_chars(text.data(), text.data() + text.size(), d);
        return d;
    }
    static bool Parse(std::string_view text, float& out, std::string& error) {
        if (auto v = GameMath::ParseFloat(text)) {
            out = *v;
            return true;
        }
        error = "'" + std::string(text) + "' is not a finite number";
        return false;
    }
};

template <>
struct Codec<bool> {
    static json Dump(bool v) { return v; }
    static bool Parse(std::string_view text, bool& out, std::string& error) {
        // The match is exact and case-sensitive: "True" or " 1" is refused.
        if (text == "true" || text == "1") {
            out = true;
            return true;
        }
        if (text == "false" || text == "0") {
            out = false;
            return true;
        }
        error = "'" + std::string(text) + "' is not a boolean (true, false, 1 or 0)";
        return false;
    }
};

template <>
struct Codec<std::string> {
    static json Dump(const std::string& v) { return v; }
    // Text of any content is accepted, the empty one included, so the error string stays
    // untouched.
    static bool Parse(std::string_view text, std::string& out, std::string&) {
        out = std::string(text);
        return true;
    }
};

// Chosen by the NamedEnum constraint, so a further enumeration needs no codec of its own. A type
// without a specialization fails to compile, because the primary template has no body.
template <NamedEnum E>
struct Codec<E> {
    static json Dump(E v) { return std::string(ToString(v)); }
    static bool Parse(std::string_view text, E& out, std::string& error) {
        if (auto e = ParseEnum<E>(text)) {
            out = *e;
            return true;
        }
        // Names go first, then numbers. A number that EnumFromInt turns down falls through to the
        // same error as an unknown name.
        if (auto n = GameMath::ParseInt(text)) {
            if (auto e = EnumFromInt<E>(*n)) {
                out = *e;
                return true;
            }
        }
        error = "'" + std::string(text) + "' is no member of " + std::string(EnumInfo<E>::typeName);
        return false;
    }
};

// ---- The table

struct Field {
    // A view does not own its characters; the names here are string literals made by the #
    // operator, which last as long as the program.
    std::string_view name;
    std::function<json()> dump;
    std::function<bool(std::optional<int>, std::string_view, std::string&)> set;
};

template <class T>
Field Scalar(std::string_view name, T& ref) {
    return Field{
        name,
        [&ref] { return Codec<T>::Dump(ref); },
        [&ref, name](std::optional<int> index, std::string_view value, std::string& error) {
            if (index) {
                error = std::string(name) + " is not an array; write: set " + std::string(name) +
                        " VALUE";
                return false;
            }
            // Parsing goes into a copy, so a bad value cannot leave the field half changed.
            T parsed = ref;
            if (!Codec<T>::Parse(value, parsed, error)) {
                error = std::string(name) + ": " + error;
                return false;
            }
            ref = parsed;
            return true;
        },
    };
}

template <class T, size_t N>
Field Array(std::string_view name, std::array<T, N>& ref) {
    return Field{
        name,
        [&ref] {
            // Begins as an array because a default json is null and would stay null without
            // elements.
            json out = json::array();
            for (const T& v : ref) out.push_back(Codec<T>::Dump(v));
            return out;
        },
        [&ref, name](std::optional<int> index, std::string_view value, std::string& error) {
            const std::string range = std::string(name) + "[0.." + std::to_string(N - 1) + "]";
            if (!index) {
                error = std::string(name) + " is an array; write: set " + std::string(name) +
                        "[INDEX] VALUE";
                return false;
            }
            // With three entries, index 3 is refused with "index 3 is outside name[0..2]"; a
            // negative index gets the same answer.
            if (*index < 0 || static_cast<size_t>(*index) >= N) {
                error = "index " + std::to_string(*index) + " is outside " + range;
                return false;
            }
            T parsed = ref[static_cast<size_t>(*index)];
            if (!Codec<T>::Parse(value, parsed, error)) {
                error = std::string(name) + "[" + std::to_string(*index) + "]: " + error;
                return false;
            }
            ref[static_cast<size_t>(*index)] = parsed;
            return true;
        },
    };
}

// The table is built on the first call and kept. Its closures hold references, so later dumps
// still show current values.
const std::vector<Field>& Fields() {
    using G = GameDataManager;
    // Every field of the list but the scene handles, in list order.
#define TREVANTA_DUMP_FIELD_(type, name, start) Scalar(#name, G::name),
#define TREVANTA_DUMP_ARRAY_(type, name, count, start) Array(#name, G::name),
#define TREVANTA_DUMP_ENUM_ARRAY_(type, name, Enum, start) Array(#name, G::name),
// Expands to nothing, while the other three macros bring their own trailing comma, so the
// initializer list stays well formed wherever the handles stand.
#define TREVANTA_DUMP_HANDLES_(type, name, count)
    static const std::vector<Field> fields = {
        TREVANTA_PLAYER_STATE_FIELDS(TREVANTA_DUMP_FIELD_, TREVANTA_DUMP_ARRAY_,
                                     TREVANTA_DUMP_ENUM_ARRAY_, TREVANTA_DUMP_HANDLES_)};
#undef TREVANTA_DUMP_FIELD_
#undef TREVANTA_DUMP_ARRAY_
#undef TREVANTA_DUMP_ENUM_ARRAY_
#undef TREVANTA_DUMP_HANDLES_
    return fields;
}
}  // namespace

nlohmann::json DumpPlayerState() {
    // Keys come out sorted by name, since nlohmann::json keeps objects in a sorted map; table
    // order survives only in PlayerStateFieldNames.
    json out = json::object();
    for (const Field& f : Fields()) out[std::string(f.name)] = f.dump();
    return out;
}

bool SetPlayerStateField(std::string_view field, std::optional<int> index, std::string_view value,
                         std::string& error) {
    for (const Field& f : Fields()) {
        if (f.name == field) return f.set(index, value, error);
    }
    error = "unknown field '" + std::string(field) + "'";
    return false;
}

std::vector<std::string_view> PlayerStateFieldNames() {
    std::vector<std::string_view> names;
    // The views point at names held by the static table, so they stay valid after the return.
    for (const Field& f : Fields()) names.push_back(f.name);
    return names;
}
