// The wardrobe's fixed tables and pure rules: prompts, compliments, overlay order.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "dressup/DressupTables.h"

namespace {

// Checks the wardrobe's pure lookup functions against values written out here, without opening a
// scene. A null clip means that nothing is played, and this helper turns it into text so that
// silence and file names compare as strings. Clip names are compared letter by letter, so their
// spelling must stay exactly as it is.
std::string said(const char* clip) {
    return clip ? clip : "(nothing)";
}

TEST(DressupPrompts, EachCategoryDrawsItsOwnClips) {
    struct Case {
        int category;
        int r;
        const char* clip;
    };
    // Category 2 is silent for draws 6 and 7 but speaks for 4 and 5, while category 1 gives the
    // same clip for 0 and 12345. Categories without prompts, including -1, must give null rather
    // than read outside a table.
    const Case cases[] = {
        {0, 7, "LET ME TRY A DOFFERENT HAIR STYLE .mp3"},
        {0, 8, "WISH TO DO A NICE HAIR STYLE .mp3"},
        {1, 0, "CHOOSE SOME NICE NECKLESS FOR ME .mp3"},
        {1, 12345, "CHOOSE SOME NICE NECKLESS FOR ME .mp3"},
        {2, 4, "I WISH TO WEAR SOMETHING DIFFERENT TODAY .mp3"},
        {2, 5, "I SHOULDN'T BE LATE FOR THE PARTY.mp3"},
        {2, 6, nullptr},
        {2, 7, nullptr},
        {3, 8, "HELP ME CHOOSE A DRESS FOR THE PARTY .mp3"},
        {3, 9, "HELP ME CHOOSE A DRESS .mp3"},
        {3, 10, "LET ME TRY A SPARKLING NECKLESS.mp3"},
        {3, 11, "PICK A BEAUTIFUL DFRESS FOR ME .mp3"},
        {4, 12, "WOW GREAT FOOT WEAR .mp3"},
        {4, 13, "PICK A NICE PAIR OF FOOT WARE .mp3"},
        {4, 14, "CHOOSE THE MATCHING FOOR WEAR .mp3"},
        {4, 15, "I LOVE THE CHOICE OF THE FOOT WEAR THANK YOU SO MUCH .mp3"},
        {5, 0, nullptr},
        {19, 3, nullptr},
        {-1, 3, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(said(dressup::promptFor(c.category, c.r)), said(c.clip))
            << "category " << c.category << ", draw " << c.r;
    }
}

TEST(DressupCompliments, NineClipsAndOneSilentDrawInTen) {
    const char* expected[10] = {"GOOD 1 .mp3",
                                "FANTASTIC .mp3",
                                "GREAT CHOICE .mp3",
                                nullptr,
                                "GREAT JOB .mp3",
                                "I JUST LOVED IT .mp3",
                                "THAT'S BEAUTIFUL .mp3",
                                "IT'S BEAUTIFUL .mp3",
                                "THIS LOOKS EXCELLENT .mp3",
                                "WOW THIS 1 LOOKS BEAUTIFUL .mp3"};
    // Thirty draws pass through the ten entries three times, so draws 3, 13 and 23 are the silent
    // ones.
    for (int r = 0; r < 30; r++) {
        EXPECT_EQ(said(dressup::complimentFor(r)), said(expected[r % 10])) << "draw " << r;
    }
    // The largest draw stays inside the table.
    EXPECT_EQ(said(dressup::complimentFor(INT_MAX)), said(expected[INT_MAX % 10]));
}

TEST(DressupOverlays, ThirdCategoryAboveTheHandOthersAboveTheMakeUp) {
    EXPECT_EQ(dressup::overlayZ(0), 1);
    EXPECT_EQ(dressup::overlayZ(1), 1);
    // Category 2 needs the high value to be drawn above the hand. The order is not a simple
    // ranking by index, since category 4 drops back to 0.
    EXPECT_EQ(dressup::overlayZ(2), 100);
    EXPECT_EQ(dressup::overlayZ(3), 1);
    EXPECT_EQ(dressup::overlayZ(4), 0);
    EXPECT_EQ(dressup::overlayZ(19), 0);
}

}  // namespace
