// The one seed of every random source: the C library's rand() (which the game uses) and the
// engine's own generator (particles).
#pragma once

#include <cstdint>

namespace engine {

void seedRandom(unsigned int seed);
// Uniform in [0, 1).
float randomUnit();
// Uniform in [-1, 1).
float randomMinus1To1();

}  // namespace engine
