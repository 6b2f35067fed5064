// The end-of-frame save: once the launch and the load are done, every frame
// writes the saved rows, and only the rows that changed become pending.

#include <gtest/gtest.h>

#include <functional>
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

TEST_F(AutosaveTest, ARowChangedAfterCleanFramesIsWrittenThatFrame) {
    launched = true;
    LDM::Init_USER_INFO();
    LDM::SaveChangedRows();
    ASSERT_TRUE(store->Commit());
    for (int frame = 0; frame < 3; ++frame) {
        LDM::SaveChangedRows();
        ASSERT_TRUE(store->PendingKeys().empty()) << "clean frame " << frame;
    }

    // Each field kind, changed after the clean frames, is pending in the same frame.
    GDM::questCompletion[QuestType::PlayTimeQuest] += 0.5f;
    LDM::SaveChangedRows();
    EXPECT_EQ(store->PendingKeys(), (std::vector<std::string>{"DrIWykfTgt"}));
    EXPECT_FLOAT_EQ(store->GetFloat("DrIWykfTgt"), GDM::questCompletion[QuestType::PlayTimeQuest]);
    ASSERT_TRUE(store->Commit());

    GDM::rankUnlockFlag[5] = 1;
    GDM::stage += 1;
    GDM::isSoundOn = !GDM::isSoundOn;
    LDM::SaveChangedRows();
    EXPECT_EQ(store->PendingKeys(),
              (std::vector<std::string>{"HJqwQIUdYS", "ItRvIBwbKx", "cXTDeiwxCu5"}));
    EXPECT_EQ(store->GetInt("cXTDeiwxCu5"), 1);
    EXPECT_EQ(store->GetInt("ItRvIBwbKx"), GDM::stage);
    EXPECT_EQ(store->GetBool("HJqwQIUdYS", !GDM::isSoundOn), GDM::isSoundOn);
    ASSERT_TRUE(store->Commit());

    // -0.0 differs from 0.0 in its bits: written, as the store compares.
    GDM::questCompletion[QuestType::Enlist] = -0.0f;
    LDM::SaveChangedRows();
    EXPECT_EQ(store->PendingKeys(), (std::vector<std::string>{"MnawMHbZdF"}));
}

TEST_F(AutosaveTest, AKeyChangedInTheStoreBehindTheRowsIsWrittenAgain) {
    launched = true;
    LDM::Init_USER_INFO();
    LDM::SaveChangedRows();
    ASSERT_TRUE(store->Commit());

    // Another writer (or a delete) changes a saved key; the field did not change.
    const int jewel = GDM::jewel;
    store->SetInt("mYnjDfzghS", jewel + 7);
    store->DeleteKey("EUlppXQKqT");
    ASSERT_TRUE(store->Commit());
    LDM::SaveChangedRows();
    EXPECT_EQ(store->GetInt("mYnjDfzghS"), jewel);
    EXPECT_TRUE(store->HasKey("EUlppXQKqT"));
    EXPECT_EQ(store->PendingKeys(), (std::vector<std::string>{"EUlppXQKqT", "mYnjDfzghS"}));

    // A store installed in its place gets every row.
    ASSERT_TRUE(store->Commit());
    PreferenceStore other;
    PlayerPrefs::Install(&other);
    LDM::SaveChangedRows();
    EXPECT_GT(other.size(), 80u);
    PlayerPrefs::Install(store.get());
}

// The board and training texts follow their arrays: a change to an array,
// even one put back before the next save, and a text overwritten elsewhere
// are each written as the array's text; idle frames leave both clean.
TEST_F(AutosaveTest, TheBoardAndTrainingTextsFollowTheirArrays) {
    launched = true;
    LDM::Init_USER_INFO();
    LDM::SaveChangedRows();
    ASSERT_TRUE(store->Commit());
    const std::string board = GDM::itemLevelsRaw;
    const std::string training = GDM::trainingLevelsRaw;

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> pending;
    };
    const Step steps[] = {
        {"a piece merged", [] { GDM::itemLevels[0] = 7; }, {"hIfBPzQMXf"}},
        {"idle", [] {}, {}},
        {"a training level", [] { GDM::trainingLevels[39] = 5; }, {"RkpjyDduSa"}},
        {"both back",
         [] {
             GDM::itemLevels[0] = 0;
             GDM::trainingLevels[39] = 1;
         },
         {"RkpjyDduSa", "hIfBPzQMXf"}},
        {"the text overwritten", [] { GDM::itemLevelsRaw = "9,9"; }, {}},
        {"the array changed and changed back",
         [] {
             GDM::trainingLevels[3] = 8;
             GDM::trainingLevels[3] = 1;
         },
         {}},
    };
    for (const Step& step : steps) {
        step.change();
        LDM::SaveChangedRows();
        EXPECT_EQ(store->PendingKeys(), step.pending) << step.what;
        EXPECT_EQ(GDM::itemLevelsRaw, LDM::StringifyArrToStr(GDM::itemLevels)) << step.what;
        EXPECT_EQ(GDM::trainingLevelsRaw, LDM::StringifyArrToStr(GDM::trainingLevels)) << step.what;
        EXPECT_EQ(store->GetString("hIfBPzQMXf"), GDM::itemLevelsRaw) << step.what;
        EXPECT_EQ(store->GetString("RkpjyDduSa"), GDM::trainingLevelsRaw) << step.what;
        ASSERT_TRUE(store->Commit());
    }
    EXPECT_EQ(GDM::itemLevelsRaw, board);
    EXPECT_EQ(GDM::trainingLevelsRaw, training);
}

}  // namespace
