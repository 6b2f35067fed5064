/*
 * Routes audio calls to the installed backend and supplies the headless one that stands in when
 * there is none. The headless backend plays nothing: each call becomes an event in a bounded log,
 * stamped with the engine's clocks. Play files a label under the voice's id, and Record copies it
 * into that voice's later events until Stop removes it.
 */
#include "platform/audio/audio_backend.h"

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"

namespace {
AudioBackend* g_installed = nullptr;
}

AudioBackend& AudioBackend::Current() {
    return g_installed ? *g_installed : HeadlessAudioBackend::Shared();
}

// Only the pointer is kept, so the caller must keep the backend alive while it is installed.
// Passing the returned pointer back in restores the earlier state, null included.
AudioBackend* AudioBackend::Install(AudioBackend* backend) {
    AudioBackend* previous = g_installed;
    g_installed = backend;
    return previous;
}

HeadlessAudioBackend& HeadlessAudioBackend::Shared() {
    static HeadlessAudioBackend shared;
    return shared;
}

namespace {
const ProcessState::Registrar kReset("Headless audio",
                                     [] { HeadlessAudioBackend::Shared().Reset(); });
}

// The reference points into events_ and holds only until the next Record, so callers fill in their
// extra field at once.
AudioEvent& HeadlessAudioBackend::Record(AudioEventKind kind, AudioVoiceId voice) {
    if (events_.size() >= kMaxEvents) {
        // A long headless run keeps the newest half.
        const size_t drop = events_.size() / 2;
        // With the log full at 131072 events the oldest 65536 go in one move, so the cost of
        // shifting the rest is paid rarely rather than on every event.
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(drop));
        dropped_ += drop;
    }
    AudioEvent e;
    e.kind = kind;
    e.voice = voice;
    // Without an engine the times and frame stay 0.
    if (Engine::HasCurrent()) {
        const Engine& engine = Engine::Current();
        e.timeMicros = engine.timeMicros();
        e.unscaledTimeMicros = engine.unscaledTimeMicros();
        e.frame = engine.frameCount();
    }
    // Later events of a voice name its clip and source, so a log reads on its own.
    if (auto it = labels_.find(voice); it != labels_.end()) {
        e.clip = it->second.clip;
        e.source = it->second.source;
    }
    events_.push_back(std::move(e));
    return events_.back();
}

void HeadlessAudioBackend::Play(const AudioPlayRequest& r) {
    // The label must be in place before Record, which reads it. The map is ordered by id, so the
    // trim below removes the lowest id, the oldest voice as long as ids rise.
    labels_[r.voice] = Label{r.clip ? r.clip->name() : std::string{}, r.source};
    // Voices that end by themselves are never stopped: keep the newest names only.
    if (labels_.size() > kMaxEvents) labels_.erase(labels_.begin());
    AudioEvent& e = Record(r.oneShot ? AudioEventKind::PlayOneShot : AudioEventKind::Play, r.voice);
    e.volume = r.volume;
    e.loop = r.loop;
    e.muted = r.muted;
}

void HeadlessAudioBackend::Stop(AudioVoiceId voice) {
    Record(AudioEventKind::Stop, voice);
    // Erased after Record, or the Stop event would carry no clip name.
    labels_.erase(voice);
}
void HeadlessAudioBackend::Pause(AudioVoiceId voice) {
    Record(AudioEventKind::Pause, voice);
}
void HeadlessAudioBackend::UnPause(AudioVoiceId voice) {
    Record(AudioEventKind::UnPause, voice);
}
void HeadlessAudioBackend::SetVolume(AudioVoiceId voice, float volume) {
    Record(AudioEventKind::Volume, voice).volume = volume;
}
void HeadlessAudioBackend::SetMute(AudioVoiceId voice, bool muted) {
    Record(AudioEventKind::Mute, voice).muted = muted;
}
void HeadlessAudioBackend::SetLoop(AudioVoiceId voice, bool loop) {
    Record(AudioEventKind::Loop, voice).loop = loop;
}
void HeadlessAudioBackend::SetListenerVolume(float volume) {
    Record(AudioEventKind::ListenerVolume, 0).volume = volume;
}

std::vector<AudioEvent> HeadlessAudioBackend::PlaysOf(const std::string& clip) const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events_) {
        if ((e.kind == AudioEventKind::Play || e.kind == AudioEventKind::PlayOneShot) &&
            e.clip == clip)
            out.push_back(e);
    }
    return out;
}
