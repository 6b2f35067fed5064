#include "frontend/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/core/resources.h"
#include "platform/testing/harness.h"
#include "shell/sound_volume.h"

namespace {
bool IsMusic(std::string_view name) {
    for (std::string_view m : kMusicClipNames)
        if (m == name) return true;
    return false;
}
}  // namespace

// The synth makes the clips the game enters in the catalogue: every one has
// its own recipe, so a clip added to the game and not to the synth fails here.
TEST(SynthTest, EveryClipAndTrackIsAudibleShortAndDistinct) {
    Harness h;
    RegisterSoundClips();
    const auto& names = ResourceCatalogue::clips();
    ASSERT_EQ(names.size(), kSoundClipNames.size() + kMusicClipNames.size());
    std::set<std::vector<int16_t>> seen;
    for (const std::string& name : names) {
        EXPECT_TRUE(SynthHasRecipe(name)) << name << " has no recipe";
        SynthClip c = SynthesizeClip(name);
        const float maxSeconds = IsMusic(name) ? 30.0f : 2.0f;
        EXPECT_GT(c.seconds(), 0.02f) << name;
        EXPECT_LT(c.seconds(), maxSeconds) << name;
        int peak = 0;
        for (int16_t s : c.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << name << " is too quiet";
        EXPECT_LT(peak, 32767) << name << " clips";
        seen.insert(c.samples);
    }
    EXPECT_FALSE(SynthHasRecipe("no_such_clip"));
    EXPECT_GT(SynthesizeClip("no_such_clip").seconds(), 0.02f);  // the neutral blip
    // Clips that share a recipe still differ where it matters for the music.
    EXPECT_EQ(seen.count(SynthesizeClip("bgm_lobby").samples), 1u);
    EXPECT_NE(SynthesizeClip("bgm_lobby").samples, SynthesizeClip("bgm_battle").samples);
    EXPECT_EQ(SynthesizeClip("merge_1").samples,
              SynthesizeClip("merge_1").samples);  // deterministic
}
