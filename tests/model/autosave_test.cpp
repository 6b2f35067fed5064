// The end-of-frame save: once the launch and the load are done, every frame
// writes the saved rows, and only the rows that changed become pending.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/game_data_manager.h"
#include "model/local_data_manager.h"
#include "platform/storage/preference_store.h"
#include "platform/testing/harness.h"

namespace {

using GDM = GameDataManager;
using LDM = LocalDataManager;

class AutosaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store = std::make_unique<PreferenceStore>(h.dataDir());
        PlayerPrefs::Install(store.get());
        LDM::appLaunchCompleted = [this] { return launched; };
    }
    void TearDown() override {
        PlayerPrefs::Install(nullptr);
        store.reset();
    }
    Harness h;
    std::unique_ptr<PreferenceStore> store;
    bool launched = false;
};

TEST_F(AutosaveTest, NothingIsWrittenBeforeTheLaunchAndTheLoad) {
    LDM::SaveChangedRows();
    EXPECT_EQ(store->size(), 0u) << "not launched";
    launched = true;
    LDM::SaveChangedRows();
    EXPECT_EQ(store->size(), 0u) << "launched, not loaded";
    LDM::Init_USER_INFO();
    LDM::SaveChangedRows();
    EXPECT_GT(store->size(), 80u);
}

TEST_F(AutosaveTest, OnlyTheRowsThatChangedArePending) {
    launched = true;
    LDM::Init_USER_INFO();
    LDM::SaveChangedRows();
    ASSERT_TRUE(store->Commit());

    LDM::SaveChangedRows();
    EXPECT_TRUE(store->PendingKeys().empty()) << "an idle frame writes nothing";

    GDM::coin = 123456789012;
    GDM::itemLevels[10] = 4;
    GDM::bossClearFlags[3] = true;
    LDM::SaveChangedRows();
    EXPECT_EQ(store->PendingKeys(),
              (std::vector<std::string>{"REQjHLZgKELONG", "hIfBPzQMXf", "uKIBdPijel3"}));
    ASSERT_TRUE(store->Save());

    // The next launch reads them back.
    PlayerPrefs::Install(nullptr);
    store.reset();
    store = std::make_unique<PreferenceStore>(h.dataDir());
    PlayerPrefs::Install(store.get());
    GDM::coin = 0;
    GDM::itemLevels.fill(0);
    GDM::bossClearFlags[3] = false;
    LDM::Init_USER_INFO();
    EXPECT_EQ(GDM::coin, 123456789012);
    EXPECT_EQ(GDM::itemLevels[10], 4);
    EXPECT_EQ(GDM::itemLevels[2], 1) << "the starting pieces stay";
    EXPECT_TRUE(GDM::bossClearFlags[3]);
}

}  // namespace
