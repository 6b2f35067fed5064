// The end-of-frame save runs every frame, and in a battle the play-time
// quest changes every frame: once warm, saving that change (and an idle
// frame) allocates nothing and builds no text.

#include <gtest/gtest.h>

#include <memory>

#include "model/game_data_manager.h"
#include "model/local_data_manager.h"
#include "platform/core/process_state.h"
#include "platform/storage/preference_store.h"
#include "platform/testing/harness.h"
#include "support/counting_new.h"

namespace {

using GDM = GameDataManager;
using LDM = LocalDataManager;

class AutosaveAllocTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ProcessState::ResetAll();
        store = std::make_unique<PreferenceStore>(h.dataDir());
        PlayerPrefs::Install(store.get());
        LDM::appLaunchCompleted = [] { return true; };
        LDM::Init_USER_INFO();
    }
    void TearDown() override {
        PlayerPrefs::Install(nullptr);
        store.reset();
        ProcessState::ResetAll();
    }
    // One frame's save, counted, then the frame's commit, not counted.
    long SaveFrame() {
        long n = 0;
        {
            Counting counting;
            LDM::SaveChangedRows();
            n = counting.count();
        }
        EXPECT_TRUE(store->Commit());
        return n;
    }
    Harness h;
    std::unique_ptr<PreferenceStore> store;
};

TEST_F(AutosaveAllocTest, ABattleFrameSavesWithoutAllocating) {
    for (int frame = 0; frame < 3; ++frame) {
        GDM::questCompletion[QuestType::PlayTimeQuest] += 0.016f;
        SaveFrame();
    }
    const std::string board = GDM::itemLevelsRaw;
    for (int frame = 0; frame < 20; ++frame) {
        GDM::questCompletion[QuestType::PlayTimeQuest] += 0.016f;
        GDM::coin += frame % 3 == 0 ? 5 : 0;
        EXPECT_EQ(SaveFrame(), 0) << "frame " << frame;
        EXPECT_EQ(store->GetFloat("DrIWykfTgt"), GDM::questCompletion[QuestType::PlayTimeQuest]);
    }
    EXPECT_EQ(SaveFrame(), 0) << "idle";
    EXPECT_EQ(GDM::itemLevelsRaw, board);
}

}  // namespace
