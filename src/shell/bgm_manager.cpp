/*
 * Plays one looping track at a time through a single audio source. BuildBgmManager makes the
 * object, the source and the three clips; PlayBgm then chooses clip and volume by type and
 * restarts the source, and the other methods act on that same source. Each call resolves the
 * source handle anew and does nothing when the source is gone.
 */
#include "shell/bgm_manager.h"

#include "model/game_data_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "shell/sound_volume.h"

void BgmManager::PlayBgm(BgmType type) {
    AudioSource* source = bgmAudioSource.Live();
    // The setting is read only when a track is started; UnPauseBgm does not look at it.
    if (!GameDataManager::isBgmOn) {
        if (source) source->Stop();
        return;
    }
    std::shared_ptr<const AudioClip> clip;
    float volume = 0;
    switch (type) {
        case BgmType::LobbyBgm:
            clip = lobbyBgmClip, volume = 0.35f;
            break;
        case BgmType::BattleBgm:
            clip = battleBgmClip, volume = 0.3f;
            break;
        case BgmType::BossBgm:
            clip = bossBgmClip, volume = 0.3f;
            break;
        default:
            break;
    }
    // A missing track leaves whatever plays.
    if (!clip || !source) return;
    source->SetClip(std::move(clip));  // a new clip stops the old: it starts over
    source->SetVolume(volume);
    // Stopping first makes Play begin at the start even when the clip was already set.
    source->Stop();
    source->Play();
}

void BgmManager::StopBgm() {
    if (AudioSource* s = bgmAudioSource.Live()) s->Stop();
}
void BgmManager::PauseBgm() {
    if (AudioSource* s = bgmAudioSource.Live()) s->Pause();
}
void BgmManager::UnPauseBgm() {
    if (AudioSource* s = bgmAudioSource.Live()) s->UnPause();
}

BgmManager& BuildBgmManager(Scene& scene) {
    RegisterSoundClips();
    ConstructionScope scope(scene);
    GameObject& go = scene.CreateGameObject("BgmManager");
    auto& source = go.AddComponent<AudioSource>();
    source.SetLoop(true);
    auto& bgm = go.AddComponent<BgmManager>();
    bgm.bgmAudioSource = Handle<AudioSource>(&source);
    bgm.lobbyBgmClip = AudioClip::Load("bgm_lobby");
    bgm.battleBgmClip = AudioClip::Load("bgm_battle");
    bgm.bossBgmClip = AudioClip::Load("bgm_boss");
    return bgm;
}
