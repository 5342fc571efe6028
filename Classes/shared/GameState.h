// The process-wide game state shared by the screens, and every key the game keeps in the
// settings store. Nothing here is saved: the globals last for the process only.
#pragma once

#include <memory>
#include <string>

namespace engine {
class PlistDict;
}
class SettingPanel;
struct SkeletonDataSlot;

extern int Sound_Music;
extern int Sound_Effect;
extern int Which_Character;
extern int LanguageID;
extern bool isIphone5;
extern bool isIphone6;
extern bool isIphone;
extern int I5_Height;
extern float myscaleX;
extern float myscaleY;
extern float ScalePixels;
extern bool IsScaleWithAnimation;
extern int temp1;
extern int temp2;

constexpr int kChoiceTableSize = 50;
extern int MakeupIteamDefault[kChoiceTableSize];
extern int DressupIteamDefault[kChoiceTableSize];
extern int Is_Eye_select;
extern int Is_Shadow_select;
extern int Is_EyeLash_select;
extern int Is_Lips_select;
extern int Is_Blush_select;

extern SettingPanel* SpaSetting;
extern SettingPanel* HairSalonSetting;
extern SettingPanel* MakeupSetting;
extern SettingPanel* DressupSetting;

extern int music;
extern int temp;

// The localized-string table from "MultiLanguage.plist", held for the whole process.
extern std::shared_ptr<engine::PlistDict> towerPositions;

// The skeletal data cache's slots (SkeletonDataCache::kSlotCount of them, slot 0 unused): null
// until the cache prepares them, then owned by the cache until the process ends.
extern SkeletonDataSlot* mydata;

// Activity numbers held in Which_Character.
enum Activity { kHairSalon = 1, kSpa = 2, kMakeUp = 3, kDressUp = 4 };

// Settings-store keys (one table for the whole program).
namespace StoreKey {
constexpr const char* ScaleRatio = "Scale_Ratio";
constexpr const char* AdGravityBottom = "Ad_Gravity_Bottom";
constexpr const char* AdScaleRatio = "AdScaleRatio";
constexpr const char* SpineResetData = "SpineResetData";
constexpr const char* SpineIndex = "SpineIndex";
constexpr const char* IsAppOpenFirstTimeSpine = "IsAppOpenFirsTime_Spine";
constexpr const char* SpineDataFlagFormat = "SpineDataFlag_%s";
constexpr const char* SpineDataIndexNumberFormat = "SpineDataIndexNumber_%s";
constexpr const char* IsAdColonyAdAvailable = "isAdColonyAdAvailable";
constexpr const char* IsFirstPopUp = "IsFirstPopUp";
constexpr const char* SoundUI = "sound_UI";
}  // namespace StoreKey

// Puts every global above back to its launch value (tests; nothing is saved): the scalars,
// the choice tables, the settings panels' pointers and the string table. The skeletal data
// cache's slots (`mydata`) stay: they follow the settings store's registry, which a fresh
// store resets. Call it after engine::resetForTests, whose scene teardown may still write here.
void resetGameState();

// Clears the first `count` entries of a choice table; counts beyond the table are bounded
// (logged once per call).
void clearChoiceTable(int* table, int count, const char* tableName);

// The globals as one JSON object on one line (the runner's `state` command).
std::string gameStateJson();
