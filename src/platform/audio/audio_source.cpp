/*
 * Plays one main clip and any number of overlapping one-shots per source, and works out from the
 * engine's unscaled clock when each is over, since the backend is never asked. Voices that ran out
 * are dropped lazily by Settle, which the methods that change a source run before they act on its
 * voices. One pause covers the whole source; each voice notes the pause total at its start, so
 * that only later pauses are taken off its playing time.
 */
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"

namespace {
// Ids start at 1 because a voice_ of 0 means no main clip is playing. The counter is shared by all
// sources, so the backend can tell voices apart by id alone.
AudioVoiceId g_nextVoice = 1;
float g_listenerVolume = 1.0f;

int64_t Now() {
    return Engine::HasCurrent() ? Engine::Current().unscaledTimeMicros() : 0;
}

int64_t Micros(float seconds) {
    return static_cast<int64_t>(std::llround(double(seconds) * 1e6));
}

// NaN becomes 0. It never equals itself, so letting it through would defeat the unchanged-value
// checks in the setters.
float Volume01(float v) {
    return std::isnan(v) ? 0.0f : Mathf::Clamp01(v);
}
}  // namespace

AudioSource::~AudioSource() {
    // Scene teardown frees objects without disable handlers: silence them here.
    Settle();
    AudioBackend& backend = AudioBackend::Current();
    if (voice_) backend.Stop(voice_);
    for (const OneShot& s : oneShots_) backend.Stop(s.voice);
}

// Finished pauses plus the running part of an open one. While paused it grows as fast as the
// clock, which freezes every voice's elapsed time.
int64_t AudioSource::PausedTotal(int64_t now) const {
    return pausedMicros_ + (paused_ ? now - pausedAt_ : 0);
}

bool AudioSource::MainEnded(int64_t now) const {
    if (!voice_ || loop_) return false;
    // A 1 s clip started at 2.0 s and paused for 0.5 s has played 0.7 s at 3.2 s, and ends at 3.5
    // s. A missing or zero-length clip has ended at once.
    const int64_t elapsed = now - startMicros_ - (PausedTotal(now) - mainPausedBefore_);
    return elapsed >= Micros(clip_ ? clip_->length() : 0.0f);
}

// Forgets sounds that ended by themselves; the backend lets them go alone.
void AudioSource::Settle() {
    const int64_t now = Now();
    if (MainEnded(now)) voice_ = 0;
    std::erase_if(oneShots_, [&](const OneShot& s) {
        return now - s.startMicros - (PausedTotal(now) - s.pausedBefore) >= s.lengthMicros;
    });
    // With no voice left to hold, the pause is closed and its time banked. Left open, it would
    // make the next Play start its clip paused.
    if (paused_ && !voice_ && oneShots_.empty()) {
        pausedMicros_ += now - pausedAt_;
        paused_ = false;
    }
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning(std::string(what) + ": the audio source on " + gameObject().name() +
                      " is disabled");
    return false;
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    // Settled against the old clip, whose length decides whether the main voice has ended. Running
    // one-shots are left alone. The second Settle releases a pause that held only the voice
    // stopped here.
    Settle();
    if (voice_) {
        AudioBackend::Current().Stop(voice_);
        voice_ = 0;
    }
    clip_ = std::move(clip);
    Settle();
}

void AudioSource::SetVolume(float volume) {
    volume = Volume01(volume);
    if (volume == volume_) return;
    Settle();
    volume_ = volume;
    AudioBackend& backend = AudioBackend::Current();
    if (voice_) backend.SetVolume(voice_, volume_);
    // A one-shot keeps its own scale: source volume 0.5 with scale 0.5 is sent as 0.25.
    for (const OneShot& s : oneShots_) backend.SetVolume(s.voice, Volume01(volume_ * s.scale));
}

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    Settle();  // a clip that already ended stays ended
    if (voice_ && loop_ && clip_ && clip_->length() > 0.0f) {
        // Looping off mid-play: the pass under way is the last one.
        const int64_t now = Now();
        const int64_t elapsed = now - startMicros_ - (PausedTotal(now) - mainPausedBefore_);
        // Moves the start forward by whole passes. A 2 s clip looping for 5 s gets a start 4 s
        // later, so 1 s counts as played and it ends in 1 s; unmoved, 5 s against 2 s would count
        // as ended already.
        startMicros_ += elapsed - elapsed % Micros(clip_->length());
    }
    loop_ = loop;
    if (voice_) AudioBackend::Current().SetLoop(voice_, loop_);
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    Settle();
    mute_ = mute;
    AudioBackend& backend = AudioBackend::Current();
    if (voice_) backend.SetMute(voice_, mute_);
    for (const OneShot& s : oneShots_) backend.SetMute(s.voice, mute_);
}

void AudioSource::Play() {
    if (!CanPlay("Play") || !clip_) return;
    Settle();
    // Resuming goes through UnPause, so held one-shots continue too. When not paused, a clip still
    // playing is stopped and starts over under a new id.
    if (paused_ && voice_) {
        UnPause();  // a paused clip resumes where it stands
        return;
    }
    AudioBackend& backend = AudioBackend::Current();
    if (voice_) backend.Stop(voice_);
    AudioClip::NotePlayed(*clip_);
    const int64_t now = Now();
    voice_ = g_nextVoice++;
    startMicros_ = now;
    // Taken at the start so that pauses before this play, including the elapsed part of one still
    // open, do not lengthen it.
    mainPausedBefore_ = PausedTotal(now);
    AudioPlayRequest r;
    r.voice = voice_;
    r.clip = clip_.get();
    r.volume = volume_;
    r.loop = loop_;
    r.muted = mute_;
    r.position = transform().position();
    r.source = gameObject().Path();
    backend.Play(r);
    if (paused_) backend.Pause(voice_);  // its one-shots are held: so is it, until UnPause
}

void AudioSource::Stop() {
    Settle();
    AudioBackend& backend = AudioBackend::Current();
    if (voice_) backend.Stop(voice_);
    for (const OneShot& s : oneShots_) backend.Stop(s.voice);
    voice_ = 0;
    oneShots_.clear();
    // Nothing is left to hold, so this closes an open pause and the next Play is heard at once.
    Settle();
}

void AudioSource::Pause() {
    Settle();
    // Pausing a silent source does nothing, so it does not hold back a sound started later.
    if (paused_ || (!voice_ && oneShots_.empty())) return;
    paused_ = true;
    pausedAt_ = Now();
    AudioBackend& backend = AudioBackend::Current();
    if (voice_) backend.Pause(voice_);
    for (const OneShot& s : oneShots_) backend.Pause(s.voice);
}

void AudioSource::UnPause() {
    Settle();
    if (!paused_) return;
    pausedMicros_ += Now() - pausedAt_;
    paused_ = false;
    AudioBackend& backend = AudioBackend::Current();
    if (voice_) backend.UnPause(voice_);
    for (const OneShot& s : oneShots_) backend.UnPause(s.voice);
}

bool AudioSource::isPlaying() const {
    // Speaks for the main clip only; a source with just one-shots sounding reports false.
    return voice_ && !paused_ && !MainEnded(Now());
}

float AudioSource::time() const {
    const int64_t now = Now();
    if (!voice_ || MainEnded(now)) return 0.0f;
    const double elapsed =
        double(now - startMicros_ - (PausedTotal(now) - mainPausedBefore_)) / 1e6;
    const double length = clip_ ? clip_->length() : 0.0;
    // Wraps for loops: 5 s into a 2 s clip reads 1.0.
    return static_cast<float>(length > 0.0 ? std::fmod(elapsed, length) : 0.0);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!CanPlay("PlayOneShot") || !clip) return;
    Settle();
    AudioClip::NotePlayed(*clip);
    const int64_t now = Now();
    // The length is copied here, so Settle can time the one-shot without holding on to its clip.
    // The scale is clamped to 0..1 and cannot raise a sound above the source's volume.
    OneShot s{g_nextVoice++, Volume01(volumeScale), now, PausedTotal(now), Micros(clip->length())};
    AudioPlayRequest r;
    r.voice = s.voice;
    r.clip = clip.get();
    r.volume = Volume01(volume_ * s.scale);
    r.muted = mute_;
    r.oneShot = true;
    r.position = transform().position();
    r.source = gameObject().Path();
    AudioBackend& backend = AudioBackend::Current();
    backend.Play(r);
    if (paused_) backend.Pause(s.voice);
    oneShots_.push_back(s);
}

void AudioSource::PlayClipAtPoint(AudioClipPtr clip, Vector3 position, float volume) {
    if (!clip) return;
    AudioClip::NotePlayed(*clip);
    AudioPlayRequest r;
    // No source keeps this id, so no source's Stop, Pause, mute or volume change reaches the
    // sound.
    r.voice = g_nextVoice++;
    r.clip = clip.get();
    r.volume = Volume01(volume);
    r.oneShot = true;
    r.position = position;
    AudioBackend::Current().Play(r);
}

void AudioSource::OnDisable() {
    // One-shots are cut as well, and nothing remains to resume when the source is enabled again.
    Stop();
}

void AudioListener::SetVolume(float volume) {
    volume = Volume01(volume);
    if (volume == g_listenerVolume) return;
    g_listenerVolume = volume;
    AudioBackend::Current().SetListenerVolume(volume);
}

float AudioListener::volume() {
    return g_listenerVolume;
}

void AudioListener::ResetForTests() {
    g_listenerVolume = 1.0f;
}

namespace {
// Restarting the ids at 1 gives the voices of a new run the same numbers as before.
const ProcessState::Registrar kReset("Audio voices", [] {
    AudioListener::ResetForTests();
    g_nextVoice = 1;
});
}
