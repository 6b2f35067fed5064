/*
 * Draws repeatable pseudo-random numbers from a 64-bit state and an increment, both set by the
 * seed. Integer and float ranges alike take their bits from NextU32, so the order of calls on a
 * stream decides what each caller gets. Two process-wide streams are created on first use with
 * seeds 1 and 2, and the registered reset seeds them so again.
 */
#include "platform/core/random.h"

#include "platform/core/process_state.h"

// PCG32 (XSH RR): small, fast and the same on every compiler and build.
void RandomStream::Seed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the state to run through all 2^64 values. The shift loses the
    // seed's top bit, which the xor below still mixes in.
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += seed ^ 0x9E3779B97F4A7C15ULL;
    NextU32();
}

uint32_t RandomStream::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask covers rot 0, where a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int RandomStream::Range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hiExclusive) - lo);
    // Lemire's multiply-and-reject: unbiased for any span.
    uint64_t m = static_cast<uint64_t>(NextU32()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // 2^32 mod span, the count of low words to redraw: for span 6 it is 4, so 0 to 3 are
        // rejected. It is always below span, so the test above often saves the division.
        const uint32_t threshold = static_cast<uint32_t>((0x100000000ULL - span) % span);
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(lo + static_cast<int64_t>(m >> 32));
}

float RandomStream::value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float RandomStream::Range(float lo, float hiInclusive) {
    return lo + (hiInclusive - lo) * value();
}

RandomStream& Random::Gameplay() {
    static RandomStream stream(1);
    return stream;
}

RandomStream& Random::Cosmetic() {
    static RandomStream stream(2);
    return stream;
}

void Random::ResetForTests(uint64_t gameplaySeed, uint64_t cosmeticSeed) {
    Gameplay().Seed(gameplaySeed);
    Cosmetic().Seed(cosmeticSeed);
}

namespace {
const ProcessState::Registrar kReset("Random", [] { Random::ResetForTests(1, 2); });
}
