// The table of the activities (shared/Activities.h says what a row holds). The one file that
// knows every activity: the frame and the shared pieces reach them only through it.
#include "shared/Activities.h"

#include "dressup/DressupView.h"
#include "dressup/gameConfigDressup2.h"
#include "engine/data/JsonWriter.h"
#include "engine/scene/Scene.h"
#include "frame/LevelScreen.h"
#include "hair/HairSalon.h"
#include "hair/HairSalonViewConfig.h"
#include "makeup/MakeUpView.h"
#include "makeup/gameConfigMakeup.h"
#include "shared/ActivityLayer.h"
#include "shared/GameState.h"
#include "shared/GoogleAnalytics.h"
#include "spa/SpaView.h"
#include "spa/SpaViewConfig.h"

namespace {

// The two activities with item categories start with no item chosen: their choice tables are
// cleared as far as their layouts have categories.
void clearMakeUpChoices() {
    clearChoiceTable(MakeupIteamDefault, gameConfigMakeup::getTotalObjectOfMainPanel(),
                     "MakeupIteamDefault");
}

void clearDressUpChoices() {
    clearChoiceTable(DressupIteamDefault, gameConfigDressup2::getTotalObjectOfMainPanel(),
                     "DressupIteamDefault");
}

// The layout is loaded before the clear because the number of categories to clear is asked of
// gameConfigMakeup. Reading the layout therefore also drops the make-up choices held so far.
void readMakeUpLayout() {
    gameConfigMakeup::Initialize();
    clearMakeUpChoices();
}

// Same order as for the make-up: the layout first, then the clear that takes its category count
// from it.
void readDressUpLayout() {
    gameConfigDressup2::Initialize();
    clearDressUpChoices();
}

// A new layer of activity T, as the row's layer factory.
template <class T>
ActivityLayer* newLayer() {
    // Returns the new layer as its base class, so the factories of all the activities fit the one
    // function pointer type in the row.
    return T::create();
}

}  // namespace

// A row's place must match its activity number, counted from 1: findActivity indexes by position
// and does not compare the number stored in the row. The settings panels are given by the address
// of their global pointers, so a row sees whichever panel the pointer holds at the time of use.
// The last field is null for an activity without a choice table.
const ActivityRow kActivities[] = {
    {kHairSalon, "HairSalon", AnalyticsScreen::HairSalon, &newLayer<HairSalon>,
     &HairSalonViewConfig::Initialize, &HairSalonSetting, "hair", "Level_HairView.png",
     HairSalonViewConfig::kFile, "BackHair", nullptr},
    {kSpa, "SpaView", AnalyticsScreen::SpaView, &newLayer<SpaView>, &SpaViewConfig::Initialize,
     &SpaSetting, "spa", "Level_SpaView.png", SpaViewConfig::kFile, "Pimple", nullptr},
    {kMakeUp, "MakeUpView", AnalyticsScreen::MakeUpView, &newLayer<MakeUpView>, &readMakeUpLayout,
     &MakeupSetting, "makeup", "Level_MakeUpView.png", gameConfigMakeup::kFile, "SubLabel",
     &clearMakeUpChoices},
    {kDressUp, "DressupView", AnalyticsScreen::DressupView, &newLayer<DressupView>,
     &readDressUpLayout, &DressupSetting, "dressup", "Level_DressUp_View.png",
     gameConfigDressup2::kFile, "CharacterSetup", &clearDressUpChoices},
};
const int kActivityCount = static_cast<int>(sizeof kActivities / sizeof kActivities[0]);

// Numbers start at 1 and the array at 0: with the four rows, 4 gives kActivities[3], while 0, 5
// and negative numbers give null.
const ActivityRow* findActivity(int number) {
    if (number < 1 || number > kActivityCount)
        return nullptr;
    return &kActivities[number - 1];
}

// An unknown number gives null instead of a scene, so the caller must check before showing it.
engine::Scene* activityScene(int number) {
    const ActivityRow* row = findActivity(number);
    return row ? activityScene(*row) : nullptr;
}

engine::Scene* activityScene(const ActivityRow& row) {
    engine::Scene* scene = engine::Scene::create();
    // When the factory yields no layer, the scene is still returned, just empty.
    if (ActivityLayer* layer = row.layer())
        scene->addChild(layer);
    return scene;
}

void clearActivityChoices() {
    for (const ActivityRow& row : kActivities) {
        // Rows without a choice table hold null here and must be skipped.
        if (row.clearChoices)
            row.clearChoices();
    }
}

engine::Scene* levelScene() {
    return LevelScreen::scene();
}

std::string activityJson(const ActivityRow& row) {
    const auto text = [](std::string& out, const char* key, const char* value) {
        engine::appendJsonKey(out, key);
        // A null field is written as a bare null, which keeps it distinct from an empty string.
        if (value) {
            engine::appendJsonString(out, value);
        } else {
            out += "null";
        }
    };
    std::string out = "{\"number\":";
    engine::appendJsonNumber(out, row.number);
    text(out, "folder", row.folder);
    text(out, "layer", row.layerName);
    text(out, "analytics", row.analyticsScreen);
    text(out, "card", row.cardPicture);
    text(out, "layout", row.layoutFile);
    text(out, "layoutNeeds", row.layoutNeeds);
    out += "}";
    return out;
}
