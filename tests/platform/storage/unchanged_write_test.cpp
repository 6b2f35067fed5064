// Writing a key's own value leaves it clean: the end-of-frame save writes
// every saved row, and only what changed reaches the disk.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/storage/preference_store.h"
#include "platform/testing/temp_dir.h"

namespace {

TEST(UnchangedWriteTest, TheSameValueOfTheSameTypeLeavesAKeyClean) {
    // The directory is declared before the store, so it is destroyed after it and the path stays
    // valid for the store's whole life.
    TempDir dir;
    PreferenceStore store(dir.path());
    store.SetInt("i", 7);
    store.SetLong("l", int64_t{1} << 40);
    store.SetFloat("f", -0.0f);
    // NaN compares unequal to itself, so a store relying on plain == would mark this key pending
    // on the second round.
    store.SetDouble("d", std::numeric_limits<double>::quiet_NaN());
    store.SetBool("b", true);
    store.SetString("s", "a long text that is not kept inside the string itself");
    ASSERT_TRUE(store.Commit());
    ASSERT_FALSE(store.hasPending());

    store.SetInt("i", 7);
    store.SetLong("l", int64_t{1} << 40);
    store.SetFloat("f", -0.0f);
    store.SetDouble("d", std::numeric_limits<double>::quiet_NaN());
    store.SetBool("b", true);
    store.SetString("s", "a long text that is not kept inside the string itself");
    EXPECT_FALSE(store.hasPending());
    EXPECT_TRUE(store.PendingKeys().empty());
}

TEST(UnchangedWriteTest, AnotherValueOrTypeOrAFreshKeyIsWritten) {
    TempDir dir;
    PreferenceStore store(dir.path());
    store.SetInt("i", 7);
    store.SetFloat("f", 0.0f);
    ASSERT_TRUE(store.Commit());
    const struct {
        const char* what;
        std::function<void()> write;
        const char* key;
    } cases[] = {
        {"another value", [&] { store.SetInt("i", 8); }, "i"},
        {"another type", [&] { store.SetLong("i", 8); }, "i"},
        {"the other zero", [&] { store.SetFloat("f", -0.0f); }, "f"},
        {"a fresh key at its default", [&] { store.SetInt("n", 0); }, "n"},
    };
    for (const auto& c : cases) {
        c.write();
        // Comparing the whole list shows that the written key is pending and that no other key
        // came along with it.
        EXPECT_EQ(store.PendingKeys(), std::vector<std::string>{c.key}) << c.what;
        // Committing between cases empties the list. The order matters too: "i" goes from int 7 to
        // int 8 to long 8, so in the second case only the type differs.
        ASSERT_TRUE(store.Commit());
    }
    // The committed values read back as written.
    store.Save();
    PreferenceStore again(dir.path());
    EXPECT_EQ(again.GetLong("i"), 8);
    // The fallback 1.0f has no sign bit, so this passes only if the negative zero was really
    // stored and read back.
    EXPECT_TRUE(std::signbit(again.GetFloat("f", 1.0f)));
    // HasKey is asked because a read of 0 could not be told from a default.
    EXPECT_TRUE(again.HasKey("n"));
}

TEST(UnchangedWriteTest, AKeyWrittenBackToItsValueBeforeTheCommitStaysPending) {
    TempDir dir;
    PreferenceStore store(dir.path());
    store.SetInt("i", 1);
    ASSERT_TRUE(store.Commit());
    store.SetInt("i", 2);
    store.SetInt("i", 1);  // the disk still holds 1, but the key was touched
    // Two writes to one key list it once.
    EXPECT_EQ(store.PendingKeys(), std::vector<std::string>{"i"});
    ASSERT_TRUE(store.Commit());
    EXPECT_FALSE(store.hasPending());
}

}  // namespace
