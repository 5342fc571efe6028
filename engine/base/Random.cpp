#include "engine/base/Random.h"

#include <cstdlib>

namespace engine {
namespace {

// xorshift64*: small, fast and the same on every platform, so a seed replays exactly.
uint64_t g_state = 0;

uint64_t mix(uint64_t seed) {
    // splitmix64 spreads small seeds (1, 2, ...) over the whole state.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return z ? z : 0x2545F4914F6CDD1Dull;
}

uint64_t next() {
    if (g_state == 0)
        g_state = mix(1);  // the C library's default seed is 1 too
    g_state ^= g_state >> 12;
    g_state ^= g_state << 25;
    g_state ^= g_state >> 27;
    return g_state * 0x2545F4914F6CDD1Dull;
}

}  // namespace

void seedRandom(unsigned int seed) {
    std::srand(seed);
    g_state = mix(seed);
}

int randomInt(int bound) {
    if (bound <= 1)
        return 0;
    // Multiply-shift on 32 high bits: no modulo bias worth the name for the game's bounds.
    return static_cast<int>(((next() >> 32) * static_cast<uint64_t>(bound)) >> 32);
}

float randomUnit() {
    // 24 bits: every value is exact in a float and strictly below 1.
    return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f);
}

float randomMinus1To1() {
    return randomUnit() * 2.0f - 1.0f;
}

}  // namespace engine
