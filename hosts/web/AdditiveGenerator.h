// glibc's rand() generator, for builds whose C library has another (the web page's musl;
// see CRandom.cpp): the additive feedback generator, 34 words seeded by a multiplicative
// congruential sequence, 310 outputs discarded, then each word the sum of the words 31 and 3
// before it, halved for the result (0 to 2^31 - 1).
#pragma once

#include <cstdint>

namespace hosts {

class AdditiveGenerator {
public:
    AdditiveGenerator() { seed(1); }

    void seed(unsigned int value) {
        int32_t words[kWords];
        // A seed of 0 is taken as 1, as by the native library.
        words[0] = static_cast<int32_t>(value == 0 ? 1 : value);
        for (int i = 1; i < 31; ++i) {
            const int64_t next = (16807LL * words[i - 1]) % 2147483647;
            words[i] = static_cast<int32_t>(next < 0 ? next + 2147483647 : next);
        }
        for (int i = 31; i < kWords; ++i) words[i] = words[i - 31];
        for (int i = 0; i < kWords; ++i) ring_[i] = static_cast<uint32_t>(words[i]);
        oldest_ = 0;
        for (int i = kWords; i < kDiscardedUntil; ++i) step();
    }

    int next() { return static_cast<int>(step() >> 1); }

private:
    static constexpr int kWords = 34;
    static constexpr int kDiscardedUntil = 344;

    // The next word: the one 31 back plus the one 3 back; it takes the oldest's place.
    uint32_t step() {
        const uint32_t word = ring_[(oldest_ + 3) % kWords] + ring_[(oldest_ + 31) % kWords];
        ring_[oldest_] = word;
        oldest_ = (oldest_ + 1) % kWords;
        return word;
    }

    uint32_t ring_[kWords];
    int oldest_ = 0;  // ring_[oldest_] is the word 34 back
};

}  // namespace hosts
