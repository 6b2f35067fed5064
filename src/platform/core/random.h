#pragma once
// Seedable random streams. Gameplay draws and cosmetic draws (sounds,
// decoration) come from separate streams so a test that fixes the gameplay
// seed is not disturbed by what plays.

#include <cstdint>

class RandomStream {
  public:
    explicit RandomStream(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Uniform integer in [lo, hiExclusive); lo when the range is empty.
    int Range(int lo, int hiExclusive);
    // Uniform float in [lo, hiInclusive].
    float Range(float lo, float hiInclusive);
    // Uniform float in [0, 1].
    float value();

  private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

class Random {
  public:
    static int Range(int lo, int hiExclusive) { return Gameplay().Range(lo, hiExclusive); }
    static float Range(float lo, float hiInclusive) { return Gameplay().Range(lo, hiInclusive); }
    static float value() { return Gameplay().value(); }
    static void InitState(uint64_t seed) { Gameplay().Seed(seed); }

    static RandomStream& Gameplay();
    static RandomStream& Cosmetic();
    static void ResetForTests(uint64_t gameplaySeed = 1, uint64_t cosmeticSeed = 2);
};
