/*
 * Computes the shutter's slide distance, cached after its first use, and turns percent chances
 * into draws of whole numbers.
 */
#include "model/game_define.h"

#include <optional>

#include "model/game_math.h"
#include "platform/core/random.h"
#include "platform/ui/screen.h"

namespace {
std::optional<float>& CachedMoveDest() {
    static std::optional<float> value;
    return value;
}
}  // namespace

float GameDefine::ComputeMainUIMoveDest(float screenWidth, float screenHeight) {
    // A 1080 by 1920 screen gives 540.
    return basisHeight * screenWidth / screenHeight * 0.5f;
}

float GameDefine::mainUIMoveDest() {
    auto& cached = CachedMoveDest();
    if (!cached) {
        const Vector2 size = Screen::Size();
        cached = ComputeMainUIMoveDest(size.x, size.y);
    }
    return *cached;
}

int GameDefine::PercentChanceDrawRange(float percent) {
    // Written as a negated comparison so that NaN also ends here, before the division.
    if (!(percent > 0.0f)) return 0;
    return GameMath::RoundToIntHalfEven(100.0f / percent);
}

bool GameDefine::RollPercentChance(float percent) {
    const int range = PercentChanceDrawRange(percent);
    if (range <= 0) return false;
    // The odds are one in a whole number: 3 % gives a range of 33, slightly above 3 %.
    return Random::Range(0, range) == 0;
}

void GameDefine::ResetForTests() {
    CachedMoveDest().reset();
    probabilityPersonaltyEducation = 2.0f;
    probabilitySpecialPromotion = 2.0f;
}
