/*
 * Checks that preferences written through PreferenceStore come back with the same type and the
 * same bits, first from the open store and then from a second one on the same folder. The helpers
 * turn a std::variant into typed calls: Put picks the setter, GetAs the getter, and ExpectHolds
 * compares the results. Tests that reopen a store close the first in an inner block, so the second
 * reads what reached the disk. The last test runs the static PlayerPrefs facade over memory, over
 * an installed store, and over memory again.
 */
#include "platform/storage/preference_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/testing/temp_dir.h"

namespace {

using Stored = std::variant<int32_t, int64_t, float, double, bool, std::string>;

struct Case {
    std::string key;
    Stored value;
};

// Tests exact types, so an int32_t goes to SetInt and is not widened to SetLong. The last branch
// takes whatever is left as a string; a new alternative in Stored needs its own branch here and in
// GetAs.
void Put(PreferenceStore& s, const std::string& key, const Stored& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t>)
                s.SetInt(key, v);
            else if constexpr (std::is_same_v<T, int64_t>)
                s.SetLong(key, v);
            else if constexpr (std::is_same_v<T, float>)
                s.SetFloat(key, v);
            else if constexpr (std::is_same_v<T, double>)
                s.SetDouble(key, v);
            else if constexpr (std::is_same_v<T, bool>)
                s.SetBool(key, v);
            else
                s.SetString(key, v);
        },
        value);
}

template <class T>
T GetAs(const PreferenceStore& s, const std::string& key, const T& d) {
    if constexpr (std::is_same_v<T, int32_t>)
        return s.GetInt(key, d);
    else if constexpr (std::is_same_v<T, int64_t>)
        return s.GetLong(key, d);
    else if constexpr (std::is_same_v<T, float>)
        return s.GetFloat(key, d);
    else if constexpr (std::is_same_v<T, double>)
        return s.GetDouble(key, d);
    else if constexpr (std::is_same_v<T, bool>)
        return s.GetBool(key, d);
    else
        return s.GetString(key, d);
}

// Two defaults that differ, so a missing value cannot pass for a stored one.
template <class T>
std::pair<T, T> Defaults() {
    // bool has no third value, so one default equals the stored value and the other must expose a
    // missing entry: for a stored true, false does.
    if constexpr (std::is_same_v<T, bool>)
        return {false, true};
    else if constexpr (std::is_same_v<T, std::string>)
        return {"default-a", "default-b"};
    else
        return {T(7), T(8)};
}

// Floating-point values compare by bits: -0.0 == 0.0 would hide a lost sign.
template <class T>
auto Bits(const T& v) {
    // Bits also let a NaN match itself, which == on floating point does not, and make its payload
    // count.
    if constexpr (std::is_same_v<T, float>)
        return std::bit_cast<uint32_t>(v);
    else if constexpr (std::is_same_v<T, double>)
        return std::bit_cast<uint64_t>(v);
    else
        return v;
}

// Whether the store holds exactly `expected` under key, with that type.
void ExpectHolds(const PreferenceStore& s, const Case& c) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // With no entry under the key, the reads return d1 and d2. As these differ, at most
            // one can equal v, so at least one check fails.
            auto [d1, d2] = Defaults<T>();
            EXPECT_EQ(Bits(GetAs<T>(s, c.key, d1)), Bits(v)) << "key " << c.key;
            EXPECT_EQ(Bits(GetAs<T>(s, c.key, d2)), Bits(v)) << "key " << c.key;
        },
        c.value);
    EXPECT_TRUE(s.HasKey(c.key)) << "key " << c.key;
}

std::string LongText() {
    std::string s;
    // Each piece ends with the length of the text before it: the fixed part is 23 bytes, so the
    // numbers run 0, 24, 49 and so on. A lost or swapped piece therefore changes the text.
    const std::string part =
        "Sergeant \xea\xb3\xb5\xea\xb2\xa9 \xe6\x94\xbb\xe6\x92\x83 ";  // mixed scripts
    while (s.size() < 200000) s += part + std::to_string(s.size());
    return s;
}

// Keys must be distinct, because the reopen test compares the store's size with the number of
// cases. "nul\0key" and "nul" differ only from the NUL byte on, so cutting keys there would merge
// them. Strings with NULs get an explicit length, since the plain constructor stops at the first
// one.
std::vector<Case> RoundTripCases() {
    using F = std::numeric_limits<float>;
    using D = std::numeric_limits<double>;
    // 2^53 + 1 is 9007199254740993, which a double rounds to 9007199254740992, so a long that
    // passes through a double is caught. The two NaNs carry payload bits to show a swap for the
    // default NaN.
    return {
        {"int.min", std::numeric_limits<int32_t>::min()},
        {"int.max", std::numeric_limits<int32_t>::max()},
        {"int.zero", int32_t{0}},
        {"int.minus1", int32_t{-1}},
        {"long.min", std::numeric_limits<int64_t>::min()},
        {"long.max", std::numeric_limits<int64_t>::max()},
        {"long.past53bits", int64_t{(int64_t{1} << 53) + 1}},
        {"float.max", F::max()},
        {"float.lowest", F::lowest()},
        {"float.min", F::min()},
        {"float.denorm_min", F::denorm_min()},
        {"float.denormal", 1e-40f},
        {"float.inf", F::infinity()},
        {"float.-inf", -F::infinity()},
        {"float.-0", -0.0f},
        {"float.0", 0.0f},
        {"float.tenth", 0.1f},
        {"float.nan", std::bit_cast<float>(uint32_t{0x7fc12345})},
        {"double.max", D::max()},
        {"double.lowest", D::lowest()},
        {"double.min", D::min()},
        {"double.denorm_min", D::denorm_min()},
        {"double.denormal", 1e-310},
        {"double.inf", D::infinity()},
        {"double.-inf", -D::infinity()},
        {"double.-0", -0.0},
        {"double.tenth", 0.1},
        {"double.nan", std::bit_cast<double>(uint64_t{0x7ff80000000abcdeULL})},
        {"bool.true", true},
        {"bool.false", false},
        {"text.empty", std::string()},
        {"text.ascii", std::string("Enlist now")},
        {"text.scripts",
         std::string("\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac, "
                     "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4, \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e, "
                     "\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\xa8\xe0\xa5\x8d\xe0\xa4\xa6\xe0\xa5\x80, "
                     "\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9 \xf0\x9f\x8e\x96")},
        {"text.nuls", std::string("\0a\0b\0", 5)},
        {"text.raw", std::string("\xff\xfe\x80 not utf-8")},
        {"text.long", LongText()},
        {"", int32_t{42}},
        {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87-\xed\x82\xa4", std::string("non-ASCII key")},
        {std::string("nul\0key", 7), int32_t{1}},
        {"nul", int32_t{2}},
    };
}

}  // namespace

TEST(PreferenceStoreTest, EveryTypeRoundTripsBitExactlyThroughReopen) {
    TempDir dir;
    const auto cases = RoundTripCases();
    {
        PreferenceStore store(dir.path());
        ASSERT_TRUE(store.persistent());
        for (const auto& c : cases) Put(store, c.key, c.value);
        // Reads see writes at once, before any commit.
        for (const auto& c : cases) ExpectHolds(store, c);
        EXPECT_TRUE(store.Save());
        EXPECT_FALSE(store.hasPending());
    }
    PreferenceStore reopened(dir.path());
    ASSERT_TRUE(reopened.persistent());
    EXPECT_TRUE(reopened.damagedPath().empty());
    EXPECT_EQ(reopened.size(), cases.size());
    for (const auto& c : cases) ExpectHolds(reopened, c);
}

// Reads each of the six stored types as each of the six. The 30 mismatched pairs must give back
// the default passed in, even where the number would convert without loss, as int32_t 5 to
// int64_t.
TEST(PreferenceStoreTest, ReadUnderAnotherTypeGivesTheDefault) {
    TempDir dir;
    // A conversion cannot hide behind a default: 7.5 cut to int gives 7, the first default, but
    // the second read then expects 8. For 8.25 the first read exposes it.
    const Stored samples[] = {int32_t{5}, int64_t{6}, 7.5f, 8.25, true, std::string("nine")};
    constexpr size_t n = std::size(samples);
    auto keyOf = [](size_t i) { return "k" + std::to_string(i); };
    {
        PreferenceStore store(dir.path());
        // There is no Save() here, so the matching reads below pass only if the values reach the
        // file by the time the store is destroyed.
        for (size_t i = 0; i < n; ++i) Put(store, keyOf(i), samples[i]);
    }
    PreferenceStore store(dir.path());
    for (size_t stored = 0; stored < n; ++stored) {
        for (size_t read = 0; read < n; ++read) {
            std::visit(
                [&](const auto& r) {
                    using T = std::decay_t<decltype(r)>;
                    auto [d1, d2] = Defaults<T>();
                    T got1 = GetAs<T>(store, keyOf(stored), d1);
                    T got2 = GetAs<T>(store, keyOf(stored), d2);
                    if (stored == read) {
                        EXPECT_EQ(Bits(got1), Bits(r));
                        EXPECT_EQ(Bits(got2), Bits(r));
                    } else {
                        EXPECT_EQ(Bits(got1), Bits(d1))
                            << "stored as " << stored << ", read as " << read;
                        EXPECT_EQ(Bits(got2), Bits(d2))
                            << "stored as " << stored << ", read as " << read;
                    }
                },
                samples[read]);
        }
        EXPECT_TRUE(store.HasKey(keyOf(stored)));
    }
}

TEST(PreferenceStoreTest, RetypingDeletingAndDeleteAllPersist) {
    TempDir dir;
    {
        PreferenceStore store(dir.path());
        store.SetInt("coin", 10);
        store.SetString("coin", "ten");  // the new type replaces the old value
        store.SetInt("gone", 1);
        store.SetInt("kept", 2);
        // Saving first puts "gone" in the file, so the later delete has to remove a stored entry
        // and not just cancel a pending write.
        ASSERT_TRUE(store.Save());
        store.DeleteKey("gone");
        EXPECT_FALSE(store.HasKey("gone"));
        EXPECT_EQ(store.GetInt("gone", -1), -1);
        store.DeleteKey("never-there");
        ASSERT_TRUE(store.Save());
    }
    {
        PreferenceStore store(dir.path());
        EXPECT_EQ(store.GetInt("coin", -1), -1);
        EXPECT_EQ(store.GetString("coin"), "ten");
        EXPECT_FALSE(store.HasKey("gone"));
        EXPECT_EQ(store.GetInt("kept"), 2);
        EXPECT_EQ(store.size(), 2u);
        // Delete-all and a write in the same commit: only the write survives.
        store.DeleteAll();
        store.SetBool("fresh", true);
        EXPECT_FALSE(store.HasKey("kept"));
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(dir.path());
    EXPECT_EQ(store.size(), 1u);
    EXPECT_TRUE(store.GetBool("fresh"));
}

// Without a folder there is nothing to write to, so hasPending() is false right after a set, while
// Save() and Commit() return false: the value is readable but not durable.
TEST(PreferenceStoreTest, StoreWithoutFolderKeepsValuesButNeverClaimsToSave) {
    PreferenceStore store;
    store.SetLong("x", 5);
    EXPECT_EQ(store.GetLong("x"), 5);
    EXPECT_FALSE(store.persistent());
    EXPECT_FALSE(store.hasPending());
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Commit());
}

TEST(PlayerPrefsTest, FacadeUsesMemoryUntilAStoreIsInstalled) {
    PlayerPrefs::ResetForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("TUTORIAL_1", 0), 0);
    PlayerPrefs::SetInt("TUTORIAL_1", 1);
    PlayerPrefs::SetLong("COINLONG", 9000000000LL);
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetDouble("d", 2.5);
    PlayerPrefs::SetBool("b", true);
    PlayerPrefs::SetString("COUNTRY", "KR");
    EXPECT_EQ(PlayerPrefs::GetInt("TUTORIAL_1"), 1);
    EXPECT_EQ(PlayerPrefs::GetLong("COINLONG"), 9000000000LL);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetDouble("d"), 2.5);
    EXPECT_TRUE(PlayerPrefs::GetBool("b"));
    EXPECT_EQ(PlayerPrefs::GetString("COUNTRY", "EN"), "KR");
    EXPECT_EQ(PlayerPrefs::GetString("missing", "EN"), "EN");
    // 9000000000 does not fit int32_t, whose maximum is 2147483647; the default must come back,
    // not a truncated number.
    EXPECT_EQ(PlayerPrefs::GetInt("COINLONG", -3), -3);
    EXPECT_FALSE(PlayerPrefs::Save());  // nothing reached a disk

    TempDir dir;
    {
        auto store = std::make_unique<PreferenceStore>(dir.path());
        // Install gets a raw pointer and the unique_ptr keeps ownership. With no store installed
        // before, it returns null.
        EXPECT_EQ(PlayerPrefs::Install(store.get()), nullptr);
        EXPECT_EQ(&PlayerPrefs::Current(), store.get());
        EXPECT_FALSE(PlayerPrefs::HasKey("TUTORIAL_1"));
        PlayerPrefs::SetInt("TUTORIAL_2", 1);
        EXPECT_TRUE(store->HasKey("TUTORIAL_2"));
        EXPECT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::DeleteKey("TUTORIAL_2");
        EXPECT_FALSE(store->HasKey("TUTORIAL_2"));
        PlayerPrefs::SetInt("a", 1);
        PlayerPrefs::DeleteAll();
        EXPECT_EQ(store->size(), 0u);
        // A destroyed store leaves the facade, which falls back to memory.
    }
    // The memory values were kept aside all along: DeleteAll() above reached the installed store
    // and left TUTORIAL_1 alone.
    EXPECT_TRUE(PlayerPrefs::HasKey("TUTORIAL_1"));
    PlayerPrefs::ResetForTests();
    EXPECT_FALSE(PlayerPrefs::HasKey("TUTORIAL_1"));
}
