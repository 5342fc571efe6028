// The C library's rand() and srand() for the page. Game code that draws from rand() (seeded
// by engine::seedRandom) must draw the same numbers on the page as in velmora-headless, so
// that one seed replays one game on both; the page's C library (musl) has another generator
// than the native one (glibc), so glibc's takes its place here. RAND_MAX is 2^31 - 1 on both.
#include "hosts/web/AdditiveGenerator.h"

namespace {

hosts::AdditiveGenerator& generator() {
    static hosts::AdditiveGenerator instance;
    return instance;
}

}  // namespace

extern "C" {

void srand(unsigned int seed) {
    generator().seed(seed);
}

int rand(void) {
    return generator().next();
}

}  // extern "C"
