#pragma once
// Where sound goes. The engine's audio sources decide what plays, for how
// long and how loud; a backend only carries it out. The front end implements
// it with SDL_mixer; the headless backend records every call with the engine
// time it came at.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/math.h"

class AudioClip;

using AudioVoiceId = uint64_t;

struct AudioPlayRequest {
    AudioVoiceId voice = 0;
    const AudioClip* clip = nullptr;  // valid for the call
    float volume = 1.0f;              // 0..1, before mute and the listener's volume
    bool loop = false;
    bool muted = false;
    bool oneShot = false;
    Vector3 position{};
    std::string source;  // path of the source's object; empty for a clip at a point
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual void Play(const AudioPlayRequest& request) = 0;
    virtual void Stop(AudioVoiceId voice) = 0;
    virtual void Pause(AudioVoiceId voice) = 0;
    virtual void UnPause(AudioVoiceId voice) = 0;
    virtual void SetVolume(AudioVoiceId voice, float volume) = 0;
    virtual void SetMute(AudioVoiceId voice, bool muted) = 0;
    virtual void SetLoop(AudioVoiceId voice, bool loop) = 0;
    virtual void SetListenerVolume(float volume) = 0;

    // The installed backend; the shared headless one when none is.
    static AudioBackend& Current();
    // Installs a backend (null: back to the headless one); returns the previous.
    static AudioBackend* Install(AudioBackend* backend);
};

enum class AudioEventKind {
    Play,
    PlayOneShot,
    Stop,
    Pause,
    UnPause,
    Volume,
    Mute,
    Loop,
    ListenerVolume
};

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    AudioVoiceId voice = 0;
    std::string clip;
    float volume = 0.0f;  // Play, PlayOneShot, Volume, ListenerVolume
    bool loop = false;    // Play, Loop
    bool muted = false;   // Play, PlayOneShot, Mute
    std::string source;
    int64_t timeMicros = 0;          // scaled engine time
    int64_t unscaledTimeMicros = 0;  // real time, which audio runs on
    uint64_t frame = 0;

    // How loud it is heard: nothing while muted.
    float audibleVolume() const { return muted ? 0.0f : volume; }
};

class HeadlessAudioBackend : public AudioBackend {
  public:
    // The one used when no other is installed.
    static HeadlessAudioBackend& Shared();

    void Play(const AudioPlayRequest& request) override;
    void Stop(AudioVoiceId voice) override;
    void Pause(AudioVoiceId voice) override;
    void UnPause(AudioVoiceId voice) override;
    void SetVolume(AudioVoiceId voice, float volume) override;
    void SetMute(AudioVoiceId voice, bool muted) override;
    void SetLoop(AudioVoiceId voice, bool loop) override;
    void SetListenerVolume(float volume) override;

    const std::vector<AudioEvent>& events() const { return events_; }
    // Every play (main clip or one shot) of the named clip, in order.
    std::vector<AudioEvent> PlaysOf(const std::string& clip) const;
    // Forgets the events (voices still playing keep their names).
    void Clear() { events_.clear(); }
    // Back to a new backend's state: no events, none dropped, no labels.
    void Reset() {
        events_.clear();
        dropped_ = 0;
        labels_.clear();
    }
    // Events let go of because the record was full (it keeps the newest).
    size_t dropped() const { return dropped_; }
    static constexpr size_t kMaxEvents = size_t{1} << 17;

  private:
    struct Label {
        std::string clip;
        std::string source;
    };
    AudioEvent& Record(AudioEventKind kind, AudioVoiceId voice);

    std::vector<AudioEvent> events_;
    size_t dropped_ = 0;
    // What each recent voice plays, so its later events name it too.
    std::map<AudioVoiceId, Label> labels_;
};
