/*
 * Loads the make-up plist into one file-local tree and answers the category count from it.
 * Initialize has to run first; until then, or after a failed load, the count is 0.
 */
#include "gameConfigMakeup.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Plist.h"

namespace {

constexpr const char* kLayoutFile = "MakeUpConfig.plist";

// The loaded tree and the four dictionaries inside it that the operations read.
struct Layout {
    std::shared_ptr<engine::PlistDict> root;
    std::shared_ptr<engine::PlistDict> mainLabel;
    std::shared_ptr<engine::PlistDict> characterSetup;
    std::shared_ptr<engine::PlistDict> subLabel;
    std::shared_ptr<engine::PlistDict> labels;
};
Layout layout;

}  // namespace

void gameConfigMakeup::Initialize() {
    // Built aside and swapped in whole, so the five pointers come from the same load. After a
    // failed load they are all null, and nothing of the old tree remains.
    Layout loaded;
    loaded.root = engine::loadPlistDictionary(
        engine::FileUtils::getInstance().fullPathForFilename(kLayoutFile));
    if (loaded.root) {
        loaded.mainLabel = loaded.root->dictForKey("MainLabel");
        loaded.characterSetup = loaded.root->dictForKey("CharacterSetup");
        loaded.subLabel = loaded.root->dictForKey("SubLabel");
        // A file without "SubLabel" simply leaves labels null.
        if (loaded.subLabel)
            loaded.labels = loaded.subLabel->dictForKey("Labels");
    }
    layout = std::move(loaded);
    if (!layout.root) {
        engine::assertReport("dict != nullptr", "dictionary must be not nill",
                             "gameConfigMakeup.cpp", "Initialize", 49);
    }
}

int gameConfigMakeup::getTotalObjectOfMainPanel() {
    if (!layout.mainLabel)
        return 0;
    return engine::plistToInt(layout.mainLabel->valueForKey("TotalObject"));
}
