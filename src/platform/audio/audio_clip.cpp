/*
 * Keeps one shared clip object per catalogued name, together with the lengths set for names and
 * the names already complained about. Load serves from that cache and fills it on first use;
 * Create bypasses it, so its clips are never found by name.
 */
#include "platform/audio/audio_clip.h"

#include <cmath>
#include <map>
#include <set>

#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "platform/core/resources.h"

namespace {
struct Library {
    std::map<std::string, AudioClipPtr, std::less<>> loaded;
    std::map<std::string, float, std::less<>> lengths;
    std::set<std::string, std::less<>> missingLogged;
    std::set<std::string, std::less<>> uncataloguedLogged;
};
Library& Lib() {
    static auto& lib = ProcessState::Hold<Library>("Audio clips");
    return lib;
}
}  // namespace

// A negative, infinite or NaN length becomes 0, which keeps later time arithmetic finite.
AudioClip::AudioClip(std::string name, float length)
    : name_(std::move(name)), length_(length > 0.0f && std::isfinite(length) ? length : 0.0f) {}

// The length is fixed when a name is first loaded: a SetLength that comes later does not alter the
// cached clip. Failures are not cached, so a name added to the catalogue afterwards loads
// normally.
AudioClipPtr AudioClip::Load(std::string_view name) {
    Library& lib = Lib();
    if (auto it = lib.loaded.find(name); it != lib.loaded.end()) return it->second;
    if (!ResourceCatalogue::HasClip(name)) {
        if (lib.missingLogged.insert(std::string(name)).second) {
            Debug::LogError("Missing audio clip " + std::string(name));
        }
        return nullptr;
    }
    auto len = lib.lengths.find(name);
    auto clip = std::make_shared<const AudioClip>(
        std::string(name), len != lib.lengths.end() ? len->second : kDefaultLength);
    lib.loaded.emplace(std::string(name), clip);
    return clip;
}

AudioClipPtr AudioClip::Create(std::string name, float length) {
    return std::make_shared<const AudioClip>(std::move(name), length);
}

void AudioClip::SetLength(std::string name, float seconds) {
    Lib().lengths[std::move(name)] = seconds;
}

void AudioClip::NotePlayed(const AudioClip& clip) {
    if (ResourceCatalogue::HasClip(clip.name())) return;
    if (Lib().uncataloguedLogged.insert(clip.name()).second) {
        Debug::LogWarning("Audio clip " + clip.name() +
                          " is not in the catalogue: no sound for it outside headless runs");
    }
}

// Clips still held elsewhere stay alive, but the next Load of their name makes a different object,
// so identity comparisons across a reset fail.
void AudioClip::ResetForTests() {
    Lib() = Library{};
}
