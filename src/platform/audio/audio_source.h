#pragma once
// Audio sources and the listener.
//
// A source plays one clip at a time (Play restarts it from the start) plus
// any number of overlapping one-shots. Playback runs on real (unscaled)
// time, so a time scale of 0 does not hold sounds. A clip that is not looped
// ends after its length; isPlaying is about that main clip only and is
// false while paused. Stop and Pause act on every sound of the source, its
// one-shots included. Disabling the source or deactivating its object stops
// it; a disabled source does not start anything.

#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/object.h"

class AudioSource : public Behaviour {
  public:
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // Changing the clip of a playing source stops it.
    void SetClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // kept within 0..1
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // A muted source goes on playing, unheard.
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    // Seconds into the clip (within the loop), 0 when stopped.
    float time() const;

    // Plays `clip` over whatever plays, at volume() x volumeScale, once.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    // A one-shot at a point with no source: fire and forget.
    static void PlayClipAtPoint(AudioClipPtr clip, Vector3 position, float volume = 1.0f);

    void OnDisable() override;

  private:
    struct OneShot {
        AudioVoiceId voice;
        float scale;
        int64_t startMicros;
        int64_t pausedBefore;  // the source's paused time when it started
        int64_t lengthMicros;
    };
    int64_t PausedTotal(int64_t now) const;
    bool MainEnded(int64_t now) const;
    void Settle();
    bool CanPlay(const char* what) const;

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;

    AudioVoiceId voice_ = 0;  // the main clip's voice while it plays
    bool paused_ = false;
    int64_t startMicros_ = 0;
    int64_t pausedMicros_ = 0;  // time spent paused, since the source was created
    int64_t pausedAt_ = 0;
    int64_t mainPausedBefore_ = 0;
    std::vector<OneShot> oneShots_;
};

// The ears of the scene. Its volume scales everything.
class AudioListener : public Behaviour {
  public:
    static void SetVolume(float volume);  // kept within 0..1
    static float volume();
    static void ResetForTests();
};
