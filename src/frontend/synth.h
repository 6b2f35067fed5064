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

// Whether the synth has a recipe for the clip; the clips to make are the
// ones the resource catalogue names.
bool SynthHasRecipe(std::string_view name);
// Makes one clip by name; an unknown name gives a short neutral blip.
SynthClip SynthesizeClip(std::string_view name, int sampleRate = 22050);
