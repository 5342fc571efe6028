#include "gameConfigDressup2.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Plist.h"

namespace {

constexpr const char* kLayoutFile = "DressUpConfig.plist";

// The loaded tree and the dictionaries inside it that the operations read.
struct Layout {
    std::shared_ptr<engine::PlistDict> root;
    std::shared_ptr<engine::PlistDict> mainPanel;
    std::shared_ptr<engine::PlistDict> characterSetup;
    std::shared_ptr<engine::PlistDict> subPanel;
    std::shared_ptr<engine::PlistDict> labels;
};
Layout layout;

}  // namespace

void gameConfigDressup2::Initialize() {
    Layout loaded;
    loaded.root = engine::loadPlistDictionary(
        engine::FileUtils::getInstance().fullPathForFilename(kLayoutFile));
    if (loaded.root) {
        loaded.mainPanel = loaded.root->dictForKey("MainPanel");
        loaded.characterSetup = loaded.root->dictForKey("CharacterSetup");
        loaded.subPanel = loaded.root->dictForKey("SubPanel");
        if (loaded.subPanel)
            loaded.labels = loaded.subPanel->dictForKey("Labels");
    }
    layout = std::move(loaded);
    if (!layout.root) {
        engine::assertReport("dict != nullptr", "dictionary must be not nill",
                             "gameConfigDressup2.cpp", "Initialize", 48);
    }
}

int gameConfigDressup2::getTotalObjectOfMainPanel() {
    if (!layout.mainPanel)
        return 0;
    return engine::plistToInt(layout.mainPanel->valueForKey("TotalObject"));
}
