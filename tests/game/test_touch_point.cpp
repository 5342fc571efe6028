// Which touch of a set a screen follows (the hair salon's tools, the spa's tools): one rule.
#include <gtest/gtest.h>

#include "shared/TouchPoint.h"

namespace {

TEST(FollowedTouchTest, TheFirstUntilAFingerIsFollowedThenOnlyThatFinger) {
    engine::Touch first, second;
    first.id = 3;
    second.id = 7;
    const engine::TouchList both{&first, &second};
    const engine::TouchList onlySecond{&second};
    struct Case {
        const engine::TouchList* touches;
        int followed;
        const engine::Touch* expected;
    };
    const engine::TouchList none;
    const Case cases[] = {
        {&both, -1, &first},        // no finger followed yet: the first of the set
        {&both, 7, &second},        // the followed finger, wherever it stands in the set
        {&onlySecond, 3, nullptr},  // another finger moved: nothing to follow
        {&none, -1, nullptr},      {&none, 3, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(followedTouch(*c.touches, c.followed), c.expected)
            << "followed " << c.followed << ", " << c.touches->size() << " touches";
    }
}

}  // namespace
