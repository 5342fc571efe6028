// The shared game state: the choice tables' bound, the runner's view of the globals and the
// one reset that puts them back.
#include <nlohmann/json.hpp>

#include "engine/data/Plist.h"
#include "shared/GameState.h"
#include "shared/SkeletonDataCache.h"
#include "test_frame_fixture.h"

namespace {

using StateTest = FrameTest;

// Any value but 0 would do: it lets a cleared entry be told apart from one that was not touched.
constexpr int kSentinel = 77;

// The globals as the process starts, read before main. The skeletal data cache's slots are
// left out: they follow the settings store, not the reset.
nlohmann::json globalsWithoutCache() {
    nlohmann::json state = nlohmann::json::parse(gameStateJson());
    state.erase("mydata");
    return state;
}
const nlohmann::json kAtLaunch = globalsWithoutCache();

struct ClearCase {
    // The count handed to the function; it may be negative or larger than the table.
    int count;
    // How many entries from the start must be 0 afterwards.
    int cleared;
    bool logged;
};

TEST_F(StateTest, ChoiceTablesAreClearedWithinTheirBound) {
    const ClearCase cases[] = {
        {-3, 0, false},  {0, 0, false},  {7, 7, false},
        {50, 50, false}, {51, 50, true}, {100000, 50, true},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.count);
        trace.clear();
        // The table followed by memory that is not the table's.
        int memory[kChoiceTableSize + 10];
        for (int& entry : memory) entry = kSentinel;
        clearChoiceTable(memory, c.count, "MakeupIteamDefault");
        for (int i = 0; i < kChoiceTableSize + 10; i++) {
            EXPECT_EQ(memory[i], i < c.cleared ? 0 : kSentinel) << "entry " << i;
        }
        EXPECT_EQ(trace.startingWith("log ").size(), c.logged ? 1u : 0u);
    }
}

TEST_F(StateTest, StateJsonNamesEveryGlobal) {
    const nlohmann::json state = nlohmann::json::parse(gameStateJson());
    ASSERT_TRUE(state.is_object());
    for (const char* name :
         {"Sound_Music", "Sound_Effect", "Which_Character", "LanguageID", "I5_Height", "temp1",
          "temp2", "Is_Eye_select", "Is_Shadow_select", "Is_EyeLash_select", "Is_Lips_select",
          "Is_Blush_select", "music", "temp"}) {
        // The name is tested first because reading a missing key from a const json object is
        // undefined behaviour.
        EXPECT_TRUE(state.contains(name) && state[name].is_number_integer()) << name;
    }
    for (const char* name : {"isIphone5", "isIphone6", "isIphone", "IsScaleWithAnimation"}) {
        EXPECT_TRUE(state.contains(name) && state[name].is_boolean()) << name;
    }
    for (const char* name : {"myscaleX", "myscaleY", "ScalePixels"}) {
        // Accepts whole numbers too, since a float such as 1 may be printed without a fraction.
        EXPECT_TRUE(state.contains(name) && state[name].is_number()) << name;
    }
    for (const char* name : {"MakeupIteamDefault", "DressupIteamDefault"}) {
        ASSERT_TRUE(state.contains(name) && state[name].is_array()) << name;
        EXPECT_EQ(state[name].size(), static_cast<size_t>(kChoiceTableSize)) << name;
    }
    for (const char* name :
         {"SpaSetting", "HairSalonSetting", "MakeupSetting", "DressupSetting", "towerPositions"}) {
        ASSERT_TRUE(state.contains(name)) << name;
        // A pointer appears only as set or not set, true or null; its address is not part of the
        // state.
        EXPECT_TRUE(state[name].is_null() || state[name] == true) << name;
    }
    ASSERT_TRUE(state["mydata"].is_array());
    EXPECT_EQ(state["mydata"].size(), static_cast<size_t>(SkeletonDataCache::kSlotCount));
}

TEST_F(StateTest, StateJsonShowsTheCurrentValues) {
    Sound_Music = 0;
    myscaleX = 1.1f;
    MakeupIteamDefault[3] = 9;
    static int notAPanel;  // the state shows only whether a panel is set; it is never used
    DressupSetting = reinterpret_cast<SettingPanel*>(&notAPanel);

    const nlohmann::json state = nlohmann::json::parse(gameStateJson());
    EXPECT_EQ(state["Sound_Music"], 0);
    EXPECT_EQ(state["myscaleX"].get<double>(), 1.1);  // printed so that it reads as 1.1
    EXPECT_EQ(state["MakeupIteamDefault"][3], 9);
    EXPECT_EQ(state["DressupSetting"], true);
    EXPECT_TRUE(state["SpaSetting"].is_null());
}

TEST_F(StateTest, ResetPutsEveryGlobalBackToItsLaunchValue) {
    static int notAPanel;  // only whether a panel is set shows; it is never used
    SettingPanel* const panel = reinterpret_cast<SettingPanel*>(&notAPanel);
    Sound_Music = Sound_Effect = music = 0;
    Which_Character = kDressUp;
    LanguageID = 2;
    isIphone5 = isIphone6 = isIphone = IsScaleWithAnimation = true;
    I5_Height = 88;
    myscaleX = myscaleY = 1.5f;
    ScalePixels = 3.0f;
    temp1 = temp2 = temp = 9;
    Is_Eye_select = Is_Shadow_select = Is_EyeLash_select = Is_Lips_select = Is_Blush_select = 7;
    SpaSetting = HairSalonSetting = MakeupSetting = DressupSetting = panel;
    for (int i = 0; i < kChoiceTableSize; i++) MakeupIteamDefault[i] = DressupIteamDefault[i] = 3;
    towerPositions = std::make_shared<engine::PlistDict>();
    const nlohmann::json dirty = globalsWithoutCache();

    resetGameState();

    const nlohmann::json reset = globalsWithoutCache();
    for (const auto& [name, value] : kAtLaunch.items()) {
        EXPECT_NE(dirty[name], value) << name << " was not changed by the test";
        EXPECT_EQ(reset[name], value) << name;
    }
    EXPECT_EQ(reset.size(), kAtLaunch.size());
}

}  // namespace
