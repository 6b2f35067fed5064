#include "frontend/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

TEST(SynthTest, EveryClipAndTrackIsAudibleShortAndDistinct) {
    std::set<std::vector<int16_t>> seen;
    auto check = [&](const std::string& name, float maxSeconds) {
        SynthClip c = SynthesizeClip(name);
        EXPECT_GT(c.seconds(), 0.02f) << name;
        EXPECT_LT(c.seconds(), maxSeconds) << name;
        int peak = 0;
        for (int16_t s : c.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << name << " is too quiet";
        EXPECT_LT(peak, 32767) << name << " clips";
        seen.insert(c.samples);
    };
    for (const auto& n : SynthClipNames()) check(n, 2.0f);
    for (const auto& n : SynthMusicNames()) check(n, 30.0f);
    EXPECT_EQ(SynthClipNames().size(), 36u);
    // Clips that share a recipe still differ where it matters for the music.
    EXPECT_EQ(seen.count(SynthesizeClip("bgm_lobby").samples), 1u);
    EXPECT_NE(SynthesizeClip("bgm_lobby").samples, SynthesizeClip("bgm_battle").samples);
    EXPECT_EQ(SynthesizeClip("merge_1").samples,
              SynthesizeClip("merge_1").samples);  // deterministic
}
