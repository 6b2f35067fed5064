#pragma once
// Enumerations whose member names are data: pool template names, analytics
// values, stored language and insignia codes. Each enumeration is declared
// from one list, which gives both the values (the position in the list) and
// the names, so a name can never drift from its value.
//
//   #define MY_MEMBERS(X) X(First) X(Second)
//   TREVANTA_ENUM(MyType, MY_MEMBERS)           // First 0, Second 1
//   TREVANTA_ENUM_WITH_MAX(MyType, MY_MEMBERS)  // ... then MAX = member count
//
// ToString(e) gives the member's name ("" for a value outside the list;
// "MAX" for MAX), ParseEnum<E>(name) and EnumFromInt<E>(value) give the
// member or none (MAX is never parsed: it is no member of the data).

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

template <class E>
struct EnumInfo;  // specialised by TREVANTA_ENUM

template <class E>
concept NamedEnum = requires {
    EnumInfo<E>::count;
    EnumInfo<E>::names;
};

#define TREVANTA_ENUM_MEMBER_(name) name,
#define TREVANTA_ENUM_NAME_(name) std::string_view(#name),

#define TREVANTA_ENUM_INFO_(Type, LIST, withMax)                                 \
    template <>                                                                  \
    struct EnumInfo<Type> {                                                      \
        static constexpr std::string_view names[] = {LIST(TREVANTA_ENUM_NAME_)}; \
        static constexpr int count = static_cast<int>(std::size(names));         \
        static constexpr bool hasMax = withMax;                                  \
        static constexpr std::string_view typeName = #Type;                      \
    };

#define TREVANTA_ENUM(Type, LIST)                          \
    enum class Type : int { LIST(TREVANTA_ENUM_MEMBER_) }; \
    TREVANTA_ENUM_INFO_(Type, LIST, false)

#define TREVANTA_ENUM_WITH_MAX(Type, LIST)                     \
    enum class Type : int { LIST(TREVANTA_ENUM_MEMBER_) MAX }; \
    TREVANTA_ENUM_INFO_(Type, LIST, true)                      \
    static_assert(static_cast<int>(Type::MAX) == EnumInfo<Type>::count);

template <NamedEnum E>
constexpr int EnumCount() {
    return EnumInfo<E>::count;
}

template <NamedEnum E>
constexpr int ToInt(E e) {
    return static_cast<int>(e);
}

template <NamedEnum E>
constexpr std::string_view ToString(E e) {
    const int v = static_cast<int>(e);
    if (v >= 0 && v < EnumInfo<E>::count) return EnumInfo<E>::names[v];
    if constexpr (EnumInfo<E>::hasMax) {
        if (v == EnumInfo<E>::count) return "MAX";
    }
    return {};
}

template <NamedEnum E>
constexpr std::optional<E> EnumFromInt(int value) {
    if (value < 0 || value >= EnumInfo<E>::count) return std::nullopt;
    return static_cast<E>(value);
}

template <NamedEnum E>
constexpr std::optional<E> ParseEnum(std::string_view name) {
    for (int i = 0; i < EnumInfo<E>::count; ++i) {
        if (EnumInfo<E>::names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

// An array indexed by an enumeration (and, as the game's code often does, by
// the plain number); sized by the member count.
template <class T, NamedEnum E>
struct EnumArray : std::array<T, static_cast<size_t>(EnumInfo<E>::count)> {
    using Base = std::array<T, static_cast<size_t>(EnumInfo<E>::count)>;
    using Base::operator[];
    constexpr T& operator[](E e) { return Base::operator[](static_cast<size_t>(e)); }
    constexpr const T& operator[](E e) const { return Base::operator[](static_cast<size_t>(e)); }
};
