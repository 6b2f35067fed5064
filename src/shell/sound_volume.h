#pragma once
// The volume groups of the sound effects and the common step of every play.

#include <array>
#include <string_view>

// Every effect clip the game loads, and the three music tracks.
inline constexpr std::array<std::string_view, 36> kSoundClipNames = {"emp",
                                                                     "strengthen_bullet",
                                                                     "explosion_bullet",
                                                                     "maelstorm",
                                                                     "shield",
                                                                     "trait_explosion",
                                                                     "gogogo",
                                                                     "mission_complete",
                                                                     "abort_mission",
                                                                     "explosion",
                                                                     "roger_that",
                                                                     "copy_that",
                                                                     "in_position",
                                                                     "hit_brick",
                                                                     "mobilization",
                                                                     "button_click",
                                                                     "air_supply",
                                                                     "lock_and_load_1",
                                                                     "lock_and_load_2",
                                                                     "incoming_1",
                                                                     "incoming_2",
                                                                     "negative",
                                                                     "yes_sir",
                                                                     "air_strike",
                                                                     "air_strike_radio",
                                                                     "strengthen",
                                                                     "strengthen_radio",
                                                                     "critical",
                                                                     "heal",
                                                                     "get_jewel",
                                                                     "sound_win",
                                                                     "merge_1",
                                                                     "merge_2",
                                                                     "merge_3",
                                                                     "reload",
                                                                     "out_of_ammo"};
inline constexpr std::array<std::string_view, 3> kMusicClipNames = {"bgm_lobby", "bgm_battle",
                                                                    "bgm_boss"};

// Enters the clips in the resource catalogue, so they load without a window too.
void RegisterSoundClips();

// The group volume of a clip by its resource name, the groups tested in
// order: 0.24, 0.36, 0.18, 0.12, else 0.48.
float GetVolumeForClip(std::string_view clip);
// Plays a clip once, fire and forget, at the main camera at its group's
// volume; nothing when sound is off or the clip is missing.
void PlaySoundAtGroupVolume(std::string_view clip);
