// Damaged layout files played in their rooms: each row damages one thing of a shipped layout
// file (keys that are not UTF-8, a missing dictionary, a negative count, a page of no items),
// opens the room on it and plays a few seconds. The room runs on, and one log line names the
// file, the key and the fallback taken.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "dressup/DressupView.h"
#include "hair/HairSalon.h"
#include "hair/HairSalonViewConfig.h"
#include "makeup/MakeUpView.h"
#include "shared/Activities.h"
#include "shared/GameState.h"
#include "spa/SpaView.h"
#include "test_frame_fixture.h"

namespace {

// The shipped file with the text of the element after the first `key` that follows `anchor`
// replaced by `element` ("" as the anchor: from the start).
std::string replaceValue(std::string text, const std::string& anchor, const std::string& key,
                         const std::string& element) {
    const size_t from = anchor.empty() ? 0 : text.find("<key>" + anchor + "</key>");
    const size_t at = text.find("<key>" + key + "</key>", from == std::string::npos ? 0 : from);
    if (from == std::string::npos || at == std::string::npos)
        return text;
    const size_t begin = text.find('<', at + key.size() + 11);
    const size_t end = text.find('\n', begin);
    return text.replace(begin, end - begin, element);
}

// The dictionary under `key` at the root renamed, as if it were not there.
std::string withoutKey(std::string text, const std::string& key) {
    const std::string tag = "<key>" + key + "</key>";
    const size_t at = text.find(tag);
    return at == std::string::npos ? text
                                   : text.replace(at, tag.size(), "<key>" + key + "Gone</key>");
}

// Every key's first letter replaced by a byte that is not UTF-8.
std::string keysNotUtf8(std::string text) {
    for (size_t at = text.find("<key>"); at != std::string::npos; at = text.find("<key>", at + 1))
        text[at + 5] = '\xFF';
    return text;
}

// By the activity's number in the table.
enum class Room { HairSalon = kHairSalon, Spa = kSpa, MakeUp = kMakeUp, Wardrobe = kDressUp };

struct DamagedLayout {
    const char* what;
    Room room;
    std::function<std::string(const std::string&)> damage;
    const char* says;  // the piece of the one line that names the file and the key
};

const char* layoutOf(Room room) {
    return findActivity(static_cast<int>(room))->layoutFile;
}

class DamagedLayoutTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(useHeadlessScreen());
    }
    void TearDown() override {
        FrameTest::TearDown();
        std::fill(std::begin(MakeupIteamDefault), std::end(MakeupIteamDefault), 0);
        std::fill(std::begin(DressupIteamDefault), std::end(DressupIteamDefault), 0);
    }

    // An assets folder like the build's, its files linked, with `layout` replaced by `text`.
    void assetsWith(const std::string& layout, const std::string& text) {
        const std::string folder = dataDir_ + "/assets-" + std::to_string(++folders_);
        std::filesystem::create_directories(folder);
        for (const auto& entry : std::filesystem::directory_iterator(VELMORA_ASSETS_DIR)) {
            if (entry.path().filename() != layout)
                std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
        }
        std::ofstream(folder + "/" + layout, std::ios::binary) << text;
        engine::FileUtils::getInstance().setAssetsRoot(folder);
    }

    // Opens the room as the level screen does and plays it for a few seconds.
    void play(Room room) {
        engine::Node* view = nullptr;
        switch (room) {
            case Room::HairSalon:
                // Read at launch only; the scene asks the reader as it is built.
                HairSalonViewConfig::Initialize();
                view = HairSalon::create();
                break;
            case Room::Spa:
                view = SpaView::create();
                break;
            case Room::MakeUp:
                view = MakeUpView::create();
                break;
            case Room::Wardrobe:
                view = DressupView::create();
                break;
        }
        ASSERT_NE(view, nullptr);
        runScene(view);
        testsupport::runSeconds(4);
        EXPECT_EQ(engine::Director::getInstance().getRunningScene()->getChildren().front(), view);
    }

    int folders_ = 0;
};

std::string shipped(const char* layout) {
    std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/" + layout, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(DamagedLayoutTest, EachDamagedLayoutPlaysOnWithOneLineNamingTheFileAndTheKey) {
    const DamagedLayout cases[] = {
        // The hair salon.
        {"keys that are not UTF-8", Room::HairSalon, keysNotUtf8, "no \"Character_Body\""},
        {"no back strands", Room::HairSalon,
         [](const std::string& t) { return withoutKey(t, "BackHair"); }, "no \"BackHair\""},
        // The spa.
        {"keys that are not UTF-8", Room::Spa, keysNotUtf8, "no \"CharacterBody\""},
        {"no pimples", Room::Spa, [](const std::string& t) { return withoutKey(t, "Pimple"); },
         "no \"Pimple\""},
        // The make-up table.
        {"keys that are not UTF-8", Room::MakeUp, keysNotUtf8,
         "\"MainLabel\" is missing: there are no categories"},
        {"no sub panel", Room::MakeUp,
         [](const std::string& t) { return withoutKey(t, "SubLabel"); },
         "\"SubLabel\" is missing: the item panel lies out of sight"},
        {"no princess", Room::MakeUp,
         [](const std::string& t) { return withoutKey(t, "CharacterSetup"); },
         "\"CharacterSetup\" is missing: the princess's parts lie out of sight"},
        {"a negative category count", Room::MakeUp,
         [](const std::string& t) {
             return replaceValue(t, "MainLabel", "TotalObject", "<integer>-3</integer>");
         },
         "\"MainLabel/TotalObject\" is -3: it counts as none"},
        {"no category button a page", Room::MakeUp,
         [](const std::string& t) {
             return replaceValue(t, "MainLabel", "AtATimeVisible", "<integer>0</integer>");
         },
         "\"MainLabel/AtATimeVisible\" is 0: a page of the panel shows one at a time"},
        {"a negative item count", Room::MakeUp,
         [](const std::string& t) {
             return replaceValue(t, "Label0", "TotalObject", "<integer>-4</integer>");
         },
         "\"SubLabel/Labels/Label0/TotalObject\" is -4: it counts as none"},
        // The wardrobe.
        {"keys that are not UTF-8", Room::Wardrobe, keysNotUtf8,
         "\"MainPanel\" is missing: there are no categories"},
        {"no princess", Room::Wardrobe,
         [](const std::string& t) { return withoutKey(t, "CharacterSetup"); },
         "\"CharacterSetup\" is missing: the princess's parts lie out of sight"},
        {"no sub panel", Room::Wardrobe,
         [](const std::string& t) { return withoutKey(t, "SubPanel"); },
         "\"SubPanel\" is missing: the item panel lies out of sight"},
        {"a negative category count", Room::Wardrobe,
         [](const std::string& t) {
             return replaceValue(t, "MainPanel", "TotalObject", "<integer>-2</integer>");
         },
         "\"MainPanel/TotalObject\" is -2: it counts as none"},
        {"a category without its button", Room::Wardrobe,
         [](const std::string& t) { return withoutKey(t, "ButtonPosition"); },
         "\"SubPanel/Labels/Label0/ButtonPosition\" is missing: it lies at (10000, 10000000)"},
    };
    for (const DamagedLayout& c : cases) {
        SCOPED_TRACE(std::string(layoutOf(c.room)) + ", " + c.what);
        const std::string original = shipped(layoutOf(c.room));
        ASSERT_FALSE(original.empty());
        const std::string damaged = c.damage(original);
        ASSERT_NE(damaged, original);
        assetsWith(layoutOf(c.room), damaged);
        trace.clear();
        play(c.room);
        int naming = 0;
        for (const std::string& line : trace.lines()) {
            naming += line.find(layoutOf(c.room)) != std::string::npos &&
                      line.find(c.says) != std::string::npos;
        }
        EXPECT_EQ(naming, 1) << ::testing::PrintToString(trace.startingWith("log "));
    }
}

}  // namespace
