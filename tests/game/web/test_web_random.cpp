// The web page's rand() must draw what the native one draws, or one seed would play another
// game on the page than in velmora-headless (voice lines, sparkles, the hair's wobble).
#include <gtest/gtest.h>

#include <cstdlib>

#include "hosts/web/AdditiveGenerator.h"

namespace {

TEST(WebRandom, DrawsWhatTheNativeRandDraws) {
#ifndef __GLIBC__
    GTEST_SKIP() << "the page copies glibc's rand(); this C library has another";
#else
    // 0 (taken as 1), the runner's default, small and large seeds, the largest.
    for (unsigned int seed : {0u, 1u, 2u, 12345u, 2147483647u, 2147483648u, 4294967295u}) {
        hosts::AdditiveGenerator page;
        page.seed(seed);
        std::srand(seed);
        for (int i = 0; i < 2000; ++i) {
            const int native = std::rand();
            ASSERT_EQ(page.next(), native) << "seed " << seed << ", draw " << i;
        }
    }
#endif
}

TEST(WebRandom, ReseedingStartsTheSequenceAgain) {
    hosts::AdditiveGenerator generator;
    generator.seed(7);
    const int first = generator.next();
    generator.next();
    generator.seed(7);
    EXPECT_EQ(generator.next(), first);
    hosts::AdditiveGenerator fresh;  // unseeded: as seeded with 1
    hosts::AdditiveGenerator one;
    one.seed(1);
    EXPECT_EQ(fresh.next(), one.next());
}

}  // namespace
