// The music manager's tracks and the sound effects' volume groups.

#include <gtest/gtest.h>

#include <string>

#include "model/game_data_manager.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/testing/harness.h"
#include "shell/bgm_manager.h"
#include "shell/effect_scene.h"
#include "shell/sound_effect_manager.h"
#include "shell/sound_volume.h"

namespace {

TEST(SoundVolumeTest, EveryClipPlaysAtItsGroupsVolume) {
    const struct {
        float volume;
        std::vector<std::string_view> clips;
    } groups[] = {
        {0.24f,
         {"in_position", "roger_that", "copy_that", "gogogo", "maelstorm", "mobilization",
          "negative", "hit_brick", "explosion", "explosion_bullet", "out_of_ammo"}},
        {0.36f,
         {"button_click", "air_supply", "merge_1", "merge_2", "merge_3", "yes_sir", "reload"}},
        {0.18f, {"mission_complete", "abort_mission", "trait_explosion", "strengthen_bullet"}},
        {0.12f, {"critical", "shield", "heal"}},
        {0.48f,
         {"emp", "lock_and_load_1", "lock_and_load_2", "incoming_1", "incoming_2", "air_strike",
          "air_strike_radio", "strengthen", "strengthen_radio", "get_jewel", "sound_win"}},
    };
    size_t listed = 0;
    for (const auto& g : groups) {
        for (std::string_view clip : g.clips) {
            EXPECT_FLOAT_EQ(GetVolumeForClip(clip), g.volume) << clip;
            // An unknown name might still get some volume, so each clip is also looked up in the
            // loaded list. This catches a misspelt entry in the table above.
            EXPECT_NE(std::find(kSoundClipNames.begin(), kSoundClipNames.end(), clip),
                      kSoundClipNames.end())
                << clip << " is a loaded clip";
            ++listed;
        }
    }
    // The groups hold 11 + 7 + 4 + 3 + 11 = 36 clips. As every one was found in the loaded list
    // and none is repeated, equal counts mean that no loaded clip was left out.
    EXPECT_EQ(listed, kSoundClipNames.size()) << "every loaded clip has its group";
}

class SoundPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clips must be registered before a test plays them by name. The audio backend is
        // shared by all tests, so its record of plays is emptied too.
        RegisterSoundClips();
        HeadlessAudioBackend::Shared().Reset();
        // A new player's switches, as the local save's load gives them.
        GameDataManager::isSoundOn = true;
        GameDataManager::isBgmOn = true;
    }
    std::vector<AudioEvent> Plays(const std::string& clip) {
        return HeadlessAudioBackend::Shared().PlaysOf(clip);
    }
    Harness h;
};

TEST_F(SoundPlayTest, APlayIsOneShotAtItsGroupVolumeAndNoneWithSoundOff) {
    PlaySoundAtGroupVolume("merge_2");
    ASSERT_EQ(Plays("merge_2").size(), 1u);
    EXPECT_FLOAT_EQ(Plays("merge_2")[0].volume, 0.36f);
    PlaySoundAtGroupVolume("abort_mission");
    ASSERT_EQ(Plays("abort_mission").size(), 1u);
    EXPECT_FLOAT_EQ(Plays("abort_mission")[0].volume, 0.18f);
    // The switch is read at each play, so turning it off silences the very next call without any
    // other step.
    GameDataManager::isSoundOn = false;
    PlaySoundAtGroupVolume("sound_win");
    EXPECT_TRUE(Plays("sound_win").empty());
    // Sound is on again first, so that only the missing clip can explain the silence checked
    // below.
    GameDataManager::isSoundOn = true;
    PlaySoundAtGroupVolume("no_such_clip");  // a missing clip plays nothing
    EXPECT_TRUE(Plays("no_such_clip").empty());
}

TEST_F(SoundPlayTest, EachTrackPlaysAtItsVolumeFromItsStart) {
    BgmManager& bgm = BuildBgmManager(h.scene());
    h.Step(1);
    // One source serves all three tracks, so the pointer is taken once and each PlayBgm must
    // replace its clip and volume.
    AudioSource* source = bgm.bgmAudioSource.Live();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop());
    const struct {
        BgmType type;
        const char* clip;
        float volume;
    } cases[] = {{BgmType::LobbyBgm, "bgm_lobby", 0.35f},
                 {BgmType::BattleBgm, "bgm_battle", 0.3f},
                 {BgmType::BossBgm, "bgm_boss", 0.3f}};
    for (const auto& c : cases) {
        bgm.PlayBgm(c.type);
        ASSERT_TRUE(source->clip()) << c.clip;
        EXPECT_EQ(source->clip()->name(), c.clip);
        EXPECT_FLOAT_EQ(source->volume(), c.volume);
        EXPECT_TRUE(source->isPlaying());
    }
    // The same track again starts over.
    bgm.PlayBgm(BgmType::BossBgm);
    // Half a second of playing moves the position past 0.4 s. Without it, the check for a position
    // near 0 could not tell a restart from a call that did nothing.
    h.Advance(0.5);
    EXPECT_GT(source->time(), 0.4f);
    const size_t before = Plays("bgm_boss").size();
    bgm.PlayBgm(BgmType::BossBgm);
    EXPECT_EQ(Plays("bgm_boss").size(), before + 1);
    EXPECT_LT(source->time(), 0.01f);
}

TEST_F(SoundPlayTest, MusicOffStopsTheSourceAndAMissingTrackLeavesItPlaying) {
    BgmManager& bgm = BuildBgmManager(h.scene());
    h.Step(1);
    AudioSource* source = bgm.bgmAudioSource.Live();
    bgm.PlayBgm(BgmType::LobbyBgm);
    // With its clip gone, the battle track must be skipped before the source is touched, so the
    // lobby track goes on instead of falling silent.
    bgm.battleBgmClip = nullptr;
    bgm.PlayBgm(BgmType::BattleBgm);
    EXPECT_EQ(source->clip()->name(), "bgm_lobby");
    EXPECT_TRUE(source->isPlaying());
    GameDataManager::isBgmOn = false;
    // The switch takes effect through this call: asking for a track with music off stops the
    // source, even though the clip exists.
    bgm.PlayBgm(BgmType::LobbyBgm);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SoundPlayTest, TheLobbysPlaysAreRecordedAndHeardAtTheirGroupVolumes) {
    SoundEffectManager& sounds = BuildSoundEffectManager(h.scene());
    h.Step(1);
    sounds.PlayButtonClick();
    sounds.PlaySoundWin();
    sounds.PlayAbortMission();
    // Thirty plays make it very unlikely that one of the three picks is missed: about 3 *
    // (2/3)^30, or 1 in 60,000, if the picks are even.
    for (int i = 0; i < 30; ++i) sounds.PlayForMerge();
    EXPECT_EQ(sounds.CountOf("button_click"), 1);
    EXPECT_EQ(sounds.CountOf("sound_win"), 1);
    EXPECT_EQ(sounds.CountOf("abort_mission"), 1);
    int merges = 0;
    for (const char* clip : {"merge_1", "merge_2", "merge_3"}) {
        EXPECT_GT(sounds.CountOf(clip), 0) << clip << " is one of the picks";
        merges += sounds.CountOf(clip);
        for (const AudioEvent& e : Plays(clip)) EXPECT_FLOAT_EQ(e.volume, 0.36f);
    }
    // The three counts must add up to the number of calls, so each call plays exactly one of the
    // variants.
    EXPECT_EQ(merges, 30);
    ASSERT_EQ(Plays("sound_win").size(), 1u);
    EXPECT_FLOAT_EQ(Plays("sound_win")[0].volume, 0.48f);
    // The merge sound's pick leaves the gameplay stream alone.
    Random::InitState(5);
    // The first draw after seed 5 is the reference. After seeding again and playing a merge sound,
    // the next draw must be the same, and a pick taken from this stream would shift it.
    const int expected = Random::Range(0, 1000);
    Random::InitState(5);
    sounds.PlayForMerge();
    EXPECT_EQ(Random::Range(0, 1000), expected);
}

}  // namespace
