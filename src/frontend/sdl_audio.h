#pragma once
// The engine's audio through SDL_mixer: every clip and music track the
// resource catalogue names when the backend opens is synthesised then and
// played on mixer channels (so the game registers its clips first). With no
// audio device the game runs silent.

#include <map>
#include <string>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;

class SdlAudioBackend final : public AudioBackend {
  public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    bool available() const { return open_; }

    void Play(const AudioPlayRequest& request) override;
    void Stop(AudioVoiceId voice) override;
    void Pause(AudioVoiceId voice) override;
    void UnPause(AudioVoiceId voice) override;
    void SetVolume(AudioVoiceId voice, float volume) override;
    void SetMute(AudioVoiceId voice, bool muted) override;
    void SetLoop(AudioVoiceId voice, bool loop) override;
    void SetListenerVolume(float volume) override;

  private:
    struct Voice {
        int channel = -1;
        float volume = 1.0f;
        bool muted = false;
    };
    void Apply(const Voice& v);

    bool open_ = false;
    float listener_ = 1.0f;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<AudioVoiceId, Voice> voices_;
};
