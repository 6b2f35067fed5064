/*
 * Keeps a record of requested sound effects and passes some of them on to be heard. Every play
 * goes through Record, which writes to a fixed ring. The methods that call PlaySound also play the
 * clip at its group's volume, while those that call Record directly stay silent.
 */
#include "shell/sound_effect_manager.h"

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "shell/sound_volume.h"

// Only a view of the name is kept, so its characters must outlive the record; string literals do.
// Without a running engine the time is 0.
void SoundEffectManager::Record(std::string_view clip) {
    const int64_t now = Engine::HasCurrent() ? Engine::Current().timeMicros() : 0;
    // The running total picks the slot: with 1024 slots, play number 1025 finds total_ at 1024 and
    // overwrites slot 0, the oldest.
    ring_[total_ % kRecordCapacity] = SoundPlay{clip, now};
    ++total_;
}

// Rebuilds the time order from the ring. After 1500 plays it keeps 1024 and walks i from 476 to
// 1499, taking each slot as i % 1024.
std::vector<SoundPlay> SoundEffectManager::played() const {
    std::vector<SoundPlay> out;
    const uint64_t kept = total_ < kRecordCapacity ? total_ : kRecordCapacity;
    out.reserve(kept);
    for (uint64_t i = total_ - kept; i < total_; ++i) out.push_back(ring_[i % kRecordCapacity]);
    return out;
}

// Counts within the kept plays only, so after a long run the result can be lower than the real
// number of plays. Each call copies the record.
int SoundEffectManager::CountOf(std::string_view clip) const {
    int n = 0;
    for (const SoundPlay& p : played()) n += p.clip == clip ? 1 : 0;
    return n;
}

void SoundEffectManager::ClearRecord() {
    // Resetting the total is enough: played() reads only entries below it, and new plays overwrite
    // the old slots.
    total_ = 0;
}

void SoundEffectManager::PlayGetJewel() {
    Record("get_jewel");
}
void SoundEffectManager::PlayHitBrick() {
    Record("hit_brick");
}
void SoundEffectManager::PlayCriticalClip() {
    Record("critical");
}
void SoundEffectManager::PlayHeal() {
    Record("heal");
}
void SoundEffectManager::PlayShield() {
    Record("shield");
}
void SoundEffectManager::PlayTraitExplosion() {
    Record("trait_explosion");
}
void SoundEffectManager::PlayExplosion() {
    Record("explosion");
}
void SoundEffectManager::PlayExplosionBullet() {
    Record("explosion_bullet");
}
void SoundEffectManager::PlayStrengthenBullet() {
    Record("strengthen_bullet");
}
void SoundEffectManager::PlayMaelstorm() {
    Record("maelstorm");
}
void SoundEffectManager::PlayReload() {
    Record("reload");
}
void SoundEffectManager::PlayOutOfAmmo() {
    Record("out_of_ammo");
}
void SoundEffectManager::PlayMissionComplete() {
    Record("mission_complete");
}

// The entry point for audible plays: recorded first, then played.
void SoundEffectManager::PlaySound(std::string_view clip) {
    Record(clip);
    PlaySoundAtGroupVolume(clip);
}

void SoundEffectManager::PlayButtonClick() {
    PlaySound("button_click");
}

void SoundEffectManager::PlayForMerge() {
    static constexpr std::string_view kMerges[] = {"merge_1", "merge_2", "merge_3"};
    // The bound 3 is the length of the array; change both together when adding a clip.
    PlaySound(kMerges[Random::Cosmetic().Range(0, 3)]);
}

void SoundEffectManager::PlaySoundWin() {
    PlaySound("sound_win");
}

void SoundEffectManager::PlayForEnlist() {
    PlaySound("yes_sir");
}

void SoundEffectManager::PlayAbortMission() {
    PlaySound("abort_mission");
}

void SoundEffectManager::PlayForBattleStart() {
    static constexpr std::string_view kStarts[] = {"lock_and_load_2", "incoming_1", "gogogo"};
    PlaySound(kStarts[Random::Cosmetic().Range(0, 3)]);
}

void SoundEffectManager::PlayForBossStart() {
    static constexpr std::string_view kStarts[] = {"lock_and_load_1", "incoming_2"};
    // Two clips here, so the bound is 2, unlike the three of PlayForBattleStart.
    PlaySound(kStarts[Random::Cosmetic().Range(0, 2)]);
}
