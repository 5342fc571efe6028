// The activities' table that the level screen, the launch, the settings panel, the activity
// layer and the test routes read: its rows are numbered in play order, each complete, a number
// outside them is no activity (the settings panel's next after the wardrobe, a damaged
// Which_Character), and a row prints as the JSON line the runner's --activities gives.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shared/Activities.h"
#include "shared/GameState.h"

namespace {

TEST(ActivitiesTest, RowsAreNumberedInPlayOrderAndComplete) {
    ASSERT_EQ(kActivityCount, 4);
    std::set<std::string> names, folders, cards;
    for (int i = 0; i < kActivityCount; i++) {
        const ActivityRow& row = kActivities[i];
        SCOPED_TRACE(row.layerName);
        EXPECT_EQ(row.number, i + 1);
        EXPECT_EQ(findActivity(row.number), &row);
        EXPECT_NE(row.layer, nullptr);
        EXPECT_NE(row.setting, nullptr);
        EXPECT_NE(std::string(row.analyticsScreen), "");
        EXPECT_TRUE(names.insert(row.layerName).second);
        ASSERT_NE(row.folder, nullptr);
        ASSERT_NE(row.cardPicture, nullptr);
        EXPECT_TRUE(folders.insert(row.folder).second);
        EXPECT_TRUE(cards.insert(row.cardPicture).second);
        // A layout file comes with the dictionary the damaged-layouts route takes out of it.
        EXPECT_EQ(row.layoutFile == nullptr, row.layoutNeeds == nullptr);
        EXPECT_EQ(row.layoutFile == nullptr, row.readLayoutAtLaunch == nullptr);
    }
    EXPECT_EQ(kActivities[kHairSalon - 1].setting, &HairSalonSetting);
    EXPECT_EQ(kActivities[kDressUp - 1].setting, &DressupSetting);
}

TEST(ActivitiesTest, NumbersOutsideTheTableAreNoActivity) {
    for (int number : {0, -1, kActivityCount + 1, 1000}) {
        EXPECT_EQ(findActivity(number), nullptr) << number;
        EXPECT_EQ(activityScene(number), nullptr) << number;
    }
}

TEST(ActivitiesTest, ARowPrintsAsOneJsonLineForTheToolsOutsideTheGame) {
    EXPECT_EQ(activityJson(kActivities[0]),
              "{\"number\":1,\"folder\":\"hair\",\"layer\":\"HairSalon\","
              "\"analytics\":\"Velmora_HairSalon\",\"card\":\"Level_HairView.png\","
              "\"layout\":\"HairSalonConfig.plist\",\"layoutNeeds\":\"BackHair\"}");
    // An activity without a layout file, and a text that needs escaping.
    const ActivityRow bare{9,       "A \"quoted\" layer",
                           "",      nullptr,
                           nullptr, nullptr,
                           "bare",  "c.png",
                           nullptr, nullptr,
                           nullptr};
    EXPECT_EQ(activityJson(bare),
              "{\"number\":9,\"folder\":\"bare\",\"layer\":\"A \\\"quoted\\\" layer\","
              "\"analytics\":\"\",\"card\":\"c.png\",\"layout\":null,\"layoutNeeds\":null}");
}

}  // namespace
