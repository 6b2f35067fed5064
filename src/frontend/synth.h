#pragma once
// Sound clips and music made at start-up from short recipes (enveloped tones,
// sweeps, clicks and noise bursts), so the repository carries no audio files.
// Mono 16-bit PCM. No SDL here, so it is tested headless.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SynthClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<int16_t> samples;
    float seconds() const {
        return static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
    }
};

// The names of every sound effect and music track the game plays.
const std::vector<std::string>& SynthClipNames();
const std::vector<std::string>& SynthMusicNames();
// Makes one clip by name; an unknown name gives a short neutral blip.
SynthClip SynthesizeClip(std::string_view name, int sampleRate = 22050);
