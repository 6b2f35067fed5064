/*
 * Turns each catalogued clip into a mixer chunk once, at construction, so that playing later is
 * just a lookup by clip name and a free channel. Voices that are not one-shots are remembered with
 * their channel, volume and mute flag, and the other calls find them there by id. One-shots are
 * started and forgotten. When no output can be opened, open_ stays false, no chunks or voices
 * exist, and calls do no mixing.
 */
#include "frontend/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "frontend/synth.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/debug.h"
#include "platform/core/resources.h"

namespace {
constexpr int kRate = 22050;

// Uses the error-code overload, so a path that cannot be examined counts as absent instead of
// throwing.
bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Whether there is anything to play through: a sound server's socket, sound
// devices, or a driver the player named. Without, SDL's device search finds
// nothing, and its device-watching thread holds up the quit by up to a
// tenth of a second.
bool SoundOutputPresent() {
    // A variable that is set but empty counts as unset, here and for the two below.
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::string dir = runtime;
        if (Exists(dir + "/pulse/native") || Exists(dir + "/pipewire-0")) return true;
    }
    return Exists("/dev/snd");
}
}  // namespace

SdlAudioBackend::SdlAudioBackend() {
    if (!SoundOutputPresent()) {
        Debug::LogWarning("No audio device; the game runs silent: no sound server or device");
        return;
    }
    // The mixer is opened only once the audio subsystem has started. Its format, mono signed
    // 16-bit at kRate, must match the synthesised samples, because raw chunks are played without
    // conversion.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024) != 0) {
        Debug::LogWarning(std::string("No audio device; the game runs silent: ") + SDL_GetError());
        return;
    }
    open_ = true;
    Mix_AllocateChannels(48);
    auto make = [&](const std::string& name) {
        SynthClip clip = SynthesizeClip(name, kRate);
        const size_t bytes = clip.samples.size() * sizeof(int16_t);
        // The raw chunk points at this buffer instead of copying it, so the samples need their own
        // allocation that outlives clip. It comes from SDL_malloc because the mixer releases it
        // with SDL's own free.
        auto* buf = static_cast<Uint8*>(SDL_malloc(bytes));
        std::memcpy(buf, clip.samples.data(), bytes);
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(buf, static_cast<Uint32>(bytes));
        if (chunk) chunk->allocated = 1;  // the mixer frees the buffer with the chunk
        chunks_[name] = chunk;
        AudioClip::SetLength(name, clip.seconds());
    };
    for (const std::string& n : ResourceCatalogue::clips()) {
        if (!SynthHasRecipe(n))
            Debug::LogWarning("No sound recipe for clip " + n + ": a blip plays");
        make(n);
    }
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
    // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
}

// Volume 0.7 with listener volume 0.5 gives 0.35 * 128 + 0.5 = 45.3, so level 45. A negative
// channel is turned away because the mixer would take -1 as all channels.
void SdlAudioBackend::Apply(const Voice& v) {
    if (v.channel < 0) return;
    float vol = v.muted ? 0.0f : v.volume * listener_;
    Mix_Volume(v.channel, static_cast<int>(vol * MIX_MAX_VOLUME + 0.5f));
}

void SdlAudioBackend::Play(const AudioPlayRequest& r) {
    if (!open_ || !r.clip) return;
    auto it = chunks_.find(r.clip->name());
    if (it == chunks_.end() || !it->second) return;
    // Playing a voice again replaces its earlier sound, while one-shots may overlap.
    if (!r.oneShot) Stop(r.voice);
    int channel = Mix_PlayChannel(-1, it->second, r.loop ? -1 : 0);
    if (channel < 0) return;  // every channel busy: this one is skipped
    Voice v{channel, r.volume, r.muted};
    // A channel keeps the level of its previous sound, so the level is set on every play.
    Apply(v);
    if (!r.oneShot) voices_[r.voice] = v;
}

void SdlAudioBackend::Stop(AudioVoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (open_ && it->second.channel >= 0) Mix_HaltChannel(it->second.channel);
    voices_.erase(it);
}

void SdlAudioBackend::Pause(AudioVoiceId voice) {
    auto it = voices_.find(voice);
    if (open_ && it != voices_.end() && it->second.channel >= 0) Mix_Pause(it->second.channel);
}

void SdlAudioBackend::UnPause(AudioVoiceId voice) {
    auto it = voices_.find(voice);
    if (open_ && it != voices_.end() && it->second.channel >= 0) Mix_Resume(it->second.channel);
}

void SdlAudioBackend::SetVolume(AudioVoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    if (open_) Apply(it->second);
}

void SdlAudioBackend::SetMute(AudioVoiceId voice, bool muted) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // The volume is kept apart from the mute flag, so unmuting brings back the latest volume, even
    // one set while muted.
    it->second.muted = muted;
    if (open_) Apply(it->second);
}

void SdlAudioBackend::SetLoop(AudioVoiceId voice, bool loop) {
    (void)voice;
    (void)loop;  // takes effect at the next play of the voice
}

// Remembered even when silent. Only tracked voices are adjusted; a one-shot already sounding keeps
// the level it started with.
void SdlAudioBackend::SetListenerVolume(float volume) {
    listener_ = volume;
    if (!open_) return;
    for (auto& [id, v] : voices_) Apply(v);
}
