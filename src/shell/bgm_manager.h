#pragma once
// The music: one track at a time on one source (lobby, battle or boss).

#include <string_view>

#include "model/enums_shell.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/handle.h"
#include "platform/core/singleton.h"

class AudioSource;

class BgmManager : public MonoSingleton<BgmManager> {
  public:
    // ---- Scene-set
    Handle<AudioSource> bgmAudioSource;
    std::shared_ptr<const AudioClip> lobbyBgmClip, battleBgmClip, bossBgmClip;

    // Starts the track of `type` from its beginning (stops the music when
    // music is off).
    void PlayBgm(BgmType type);
    void StopBgm();
    void PauseBgm();
    void UnPauseBgm();
};

// The music manager on its own object, its looping source and the three
// tracks ("bgm_lobby", "bgm_battle", "bgm_boss").
BgmManager& BuildBgmManager(Scene& scene);
