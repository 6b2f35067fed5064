/*
 * Enters effect and music clip names in the resource catalogue and plays single effects at a
 * volume chosen by name. A play passes through the sound switch, the clip load and the camera
 * lookup before GetVolumeForClip sets its loudness.
 */
#include "shell/sound_volume.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "model/game_data_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/ui/camera.h"

namespace {
bool In(std::string_view clip, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), clip) != names.end();
}
}  // namespace

void RegisterSoundClips() {
    for (std::string_view n : kSoundClipNames) ResourceCatalogue::AddClip(std::string(n));
    for (std::string_view n : kMusicClipNames) ResourceCatalogue::AddClip(std::string(n));
}

// "merge_2" misses the first list and matches the second, giving 0.36; "emp" is in no list and
// gets 0.48. A new clip therefore plays at 0.48 until its name joins a group.
float GetVolumeForClip(std::string_view clip) {
    if (In(clip, {"in_position", "roger_that", "copy_that", "gogogo", "maelstorm", "mobilization",
                  "negative", "hit_brick", "explosion", "explosion_bullet", "out_of_ammo"}))
        return 0.24f;
    if (In(clip,
           {"button_click", "air_supply", "merge_1", "merge_2", "merge_3", "yes_sir", "reload"}))
        return 0.36f;
    if (In(clip, {"mission_complete", "abort_mission", "trait_explosion", "strengthen_bullet"}))
        return 0.18f;
    if (In(clip, {"critical", "shield", "heal"})) return 0.12f;
    return 0.48f;
}

void PlaySoundAtGroupVolume(std::string_view name) {
    if (!GameDataManager::isSoundOn) return;
    AudioClipPtr clip = AudioClip::Load(name);
    if (!clip) return;
    // With no main camera the clip still plays, at this default position.
    Vector3 at{};
    if (Camera* cam = Camera::main()) at = cam->gameObject().transform().position();
    AudioSource::PlayClipAtPoint(std::move(clip), at, GetVolumeForClip(name));
}
