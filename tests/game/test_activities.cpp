// The activities' table that the level screen, the launch, the settings panel and the activity
// layer read: its rows are numbered in play order, each complete, and a number outside them is
// no activity (the settings panel's next after the wardrobe, a damaged Which_Character).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shared/Activities.h"
#include "shared/GameState.h"

namespace {

TEST(ActivitiesTest, RowsAreNumberedInPlayOrderAndComplete) {
    ASSERT_EQ(kActivityCount, 4);
    std::set<std::string> names;
    for (int i = 0; i < kActivityCount; i++) {
        const ActivityRow& row = kActivities[i];
        SCOPED_TRACE(row.layerName);
        EXPECT_EQ(row.number, i + 1);
        EXPECT_EQ(findActivity(row.number), &row);
        EXPECT_NE(row.scene, nullptr);
        EXPECT_NE(row.setting, nullptr);
        EXPECT_NE(std::string(row.analyticsScreen), "");
        EXPECT_TRUE(names.insert(row.layerName).second);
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

}  // namespace
