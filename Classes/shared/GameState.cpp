#include "shared/GameState.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/data/JsonWriter.h"
#include "engine/data/Plist.h"
#include "shared/SkeletonDataCache.h"

int Sound_Music = 1;
int Sound_Effect = 1;
int Which_Character = kHairSalon;
int LanguageID = 13;
bool isIphone5 = false;
bool isIphone6 = false;
bool isIphone = false;
int I5_Height = 0;
float myscaleX = 1.0f;
float myscaleY = 1.0f;
float ScalePixels = 100.0f;
bool IsScaleWithAnimation = false;
int temp1 = 4;
int temp2 = 1;

int MakeupIteamDefault[kChoiceTableSize] = {};
int DressupIteamDefault[kChoiceTableSize] = {};
int Is_Eye_select = 1;
int Is_Shadow_select = 1;
int Is_EyeLash_select = 1;
int Is_Lips_select = 1;
int Is_Blush_select = 1;

SettingPanel* SpaSetting = nullptr;
SettingPanel* HairSalonSetting = nullptr;
SettingPanel* MakeupSetting = nullptr;
SettingPanel* DressupSetting = nullptr;

int music = 1;
int temp = 0;

std::shared_ptr<engine::PlistDict> towerPositions;

namespace {

// Every global held by value, in one list: what resetGameState puts back.
auto valueGlobals() {
    return std::tie(Sound_Music, Sound_Effect, Which_Character, LanguageID, isIphone5, isIphone6,
                    isIphone, I5_Height, myscaleX, myscaleY, ScalePixels, IsScaleWithAnimation,
                    temp1, temp2, Is_Eye_select, Is_Shadow_select, Is_EyeLash_select,
                    Is_Lips_select, Is_Blush_select, SpaSetting, HairSalonSetting, MakeupSetting,
                    DressupSetting, music, temp);
}

// Their values as the process starts (before main, when nothing has changed them yet): the
// initialisers above are the one place each launch value is written.
template <typename... Globals>
std::tuple<std::decay_t<Globals>...> copyOf(const std::tuple<Globals...>& globals) {
    return globals;
}
const auto kLaunchValues = copyOf(valueGlobals());

}  // namespace

void resetGameState() {
    valueGlobals() = kLaunchValues;
    std::fill(std::begin(MakeupIteamDefault), std::end(MakeupIteamDefault), 0);
    std::fill(std::begin(DressupIteamDefault), std::end(DressupIteamDefault), 0);
    towerPositions.reset();
}

void clearChoiceTable(int* table, int count, const char* tableName) {
    if (count > kChoiceTableSize) {
        // The layout file lists more categories than the table holds: the extra ones can
        // never be chosen, so only the table's own entries are cleared.
        engine::log("%s: %d categories in the layout, only the first %d are kept", tableName, count,
                    kChoiceTableSize);
        count = kChoiceTableSize;
    }
    for (int i = 0; i < count; i++) {
        table[i] = 0;
    }
}

namespace {

// Builds one JSON object on one line, keys in the order they are added, with the engine's
// JSON writer.
class JsonObject {
public:
    void add(const char* key, int value) { field(key) += std::to_string(value); }
    void add(const char* key, bool value) { engine::appendJsonBool(field(key), value); }
    void add(const char* key, float value) { engine::appendJsonNumber(field(key), value); }
    // A reference is shown as null or true: what it points at is not game state.
    void addPresence(const char* key, bool present) { field(key) += present ? "true" : "null"; }
    void add(const char* key, const int* table, int size) {
        std::string& out = field(key);
        out += '[';
        for (int i = 0; i < size; i++) {
            if (i > 0)
                out += ',';
            out += std::to_string(table[i]);
        }
        out += ']';
    }
    std::string& raw(const char* key) { return field(key); }
    std::string str() const { return body_ + '}'; }

private:
    std::string& field(const char* key) {
        body_ += body_.size() > 1 ? ",\"" : "\"";
        body_ += key;
        body_ += "\":";
        return body_;
    }
    std::string body_ = "{";
};

}  // namespace

std::string gameStateJson() {
    JsonObject state;
    state.add("Sound_Music", Sound_Music);
    state.add("Sound_Effect", Sound_Effect);
    state.add("Which_Character", Which_Character);
    state.add("LanguageID", LanguageID);
    state.add("isIphone5", isIphone5);
    state.add("isIphone6", isIphone6);
    state.add("isIphone", isIphone);
    state.add("I5_Height", I5_Height);
    state.add("myscaleX", myscaleX);
    state.add("myscaleY", myscaleY);
    state.add("ScalePixels", ScalePixels);
    state.add("IsScaleWithAnimation", IsScaleWithAnimation);
    state.add("temp1", temp1);
    state.add("temp2", temp2);
    state.add("MakeupIteamDefault", MakeupIteamDefault, kChoiceTableSize);
    state.add("DressupIteamDefault", DressupIteamDefault, kChoiceTableSize);
    state.add("Is_Eye_select", Is_Eye_select);
    state.add("Is_Shadow_select", Is_Shadow_select);
    state.add("Is_EyeLash_select", Is_EyeLash_select);
    state.add("Is_Lips_select", Is_Lips_select);
    state.add("Is_Blush_select", Is_Blush_select);
    state.addPresence("SpaSetting", SpaSetting != nullptr);
    state.addPresence("HairSalonSetting", HairSalonSetting != nullptr);
    state.addPresence("MakeupSetting", MakeupSetting != nullptr);
    state.addPresence("DressupSetting", DressupSetting != nullptr);
    state.add("music", music);
    state.add("temp", temp);
    state.addPresence("towerPositions", towerPositions != nullptr);
    // The cache slots as a table: null for an empty slot, true for one holding data.
    std::string& slots = state.raw("mydata");
    slots += '[';
    for (int i = 0; i < SkeletonDataCache::kSlotCount; i++) {
        if (i > 0)
            slots += ',';
        slots += mydata && mydata[i].data ? "true" : "null";
    }
    slots += ']';
    return state.str();
}
