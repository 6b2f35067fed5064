#pragma once
// The sound effects, silent until the audio lands: every play is recorded
// (its clip's resource name and the scaled time) so tests and dumps can see
// what the game asked to hear. The record keeps the latest plays in a fixed
// ring and a running total, so a long battle neither grows it nor allocates.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/singleton.h"

struct SoundPlay {
    std::string_view clip;   // the clip's resource name ("hit_brick")
    int64_t timeMicros = 0;  // scaled engine time of the play
};

class SoundEffectManager : public MonoSingleton<SoundEffectManager> {
  public:
    static constexpr size_t kRecordCapacity = 1024;

    void PlayGetJewel();
    void PlayHitBrick();
    void PlayCriticalClip();
    void PlayHeal();
    void PlayShield();
    void PlayTraitExplosion();
    void PlayExplosion();
    void PlayExplosionBullet();
    void PlayStrengthenBullet();
    void PlayMaelstorm();
    void PlayReload();
    void PlayOutOfAmmo();
    void PlayMissionComplete();
    void PlayButtonClick();
    // Heard through the volume groups; the plays above stay silent until
    // their Parts land.
    void PlaySound(std::string_view clip);
    void PlayForMerge();  // one of merge_1, merge_2, merge_3 from the cosmetic stream
    void PlaySoundWin();
    void PlayForEnlist();  // the enlist voice
    void PlayAbortMission();
    void PlayForBattleStart();  // one of lock_and_load_2, incoming_1, gogogo
    void PlayForBossStart();    // one of lock_and_load_1, incoming_2

    // The latest plays, oldest first (at most kRecordCapacity).
    std::vector<SoundPlay> played() const;
    // Plays since the start or the last ClearRecord.
    uint64_t playCount() const { return total_; }
    // Plays of one clip among the latest plays.
    int CountOf(std::string_view clip) const;
    void ClearRecord();

  private:
    void Record(std::string_view clip);

    std::array<SoundPlay, kRecordCapacity> ring_{};
    uint64_t total_ = 0;
};
