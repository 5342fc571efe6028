// The engine's one random source. Game code draws from it (randomInt, randomUnit) rather than
// from the C library, so one seed (the runner's --seed) replays every draw on every platform.
// seedRandom also seeds the C library's rand(), for code that still calls it.
#pragma once

#include <cstdint>

namespace engine {

void seedRandom(unsigned int seed);
// Uniform in [0, bound); 0 when bound is 1 or less.
int randomInt(int bound);
// Uniform in [0, 1).
float randomUnit();
// Uniform in [-1, 1).
float randomMinus1To1();

}  // namespace engine
