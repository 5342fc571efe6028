// What launch reads of the four layout files: the category counts that bound the clearing of
// the choice tables, the strand and pimple counts, and files that are missing.
#include <fstream>

#include "dressup/gameConfigDressup2.h"
#include "hair/HairSalonViewConfig.h"
#include "makeup/gameConfigMakeup.h"
#include "spa/SpaViewConfig.h"
#include "test_frame_fixture.h"

namespace {

// Wraps the body in a property list with a dictionary at its root. The body goes in as it stands,
// without escaping, so it must already be well-formed pairs of key and value.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}

// A dictionary of `count` entries "1".."count" (or from 0), each a number.
std::string numbered(int first, int count) {
    // The keys run from first to first + count - 1 and each value is 100 more than its key:
    // numbered(0, 2) gives "0" = 100 and "1" = 101. A count of 0 gives an empty dictionary, which
    // is still present in the file.
    std::string out = "<dict>";
    for (int i = first; i < first + count; i++) {
        out += "<key>" + std::to_string(i) + "</key><integer>" + std::to_string(100 + i) +
               "</integer>";
    }
    return out + "</dict>";
}

// PosX and PosY start at the same key but have separate sizes, so a test can make them differ and
// see which of the two is counted.
std::string group(const char* name, int first, int xs, int ys) {
    return std::string("<key>") + name + "</key><dict><key>PosX</key>" + numbered(first, xs) +
           "<key>PosY</key>" + numbered(first, ys) + "</dict>\n";
}

class LayoutTest : public FrameTest {
protected:
    // The base must run first: it creates the writable folder that the scratch folder goes into,
    // and it points the assets root at the build's files, which the second call then replaces.
    // Each test thus starts with no layout files except those it writes.
    void SetUp() override {
        FrameTest::SetUp();
        useScratchAssets();
    }
};

TEST_F(LayoutTest, MissingMakeUpAndDressUpFilesAreReportedAndCountNothing) {
    gameConfigMakeup::Initialize();
    gameConfigDressup2::Initialize();
    EXPECT_EQ(gameConfigMakeup::getTotalObjectOfMainPanel(), 0);
    EXPECT_EQ(gameConfigDressup2::getTotalObjectOfMainPanel(), 0);
    EXPECT_TRUE(
        trace.has("log Assertion failed: dict != nullptr: dictionary must be not nill "
                  "(gameConfigMakeup.cpp, Initialize, line 49)"));
    EXPECT_TRUE(
        trace.has("log Assertion failed: dict != nullptr: dictionary must be not nill "
                  "(gameConfigDressup2.cpp, Initialize, line 48)"));
}

TEST_F(LayoutTest, CategoryCountsComeFromTheMainPanel) {
    write("MakeUpConfig.plist",
          plist("<key>MainLabel</key><dict><key>TotalObject</key><integer>7</integer>"
                "<key>AtATimeVisible</key><integer>5</integer></dict>"));
    write("DressUpConfig.plist",
          plist("<key>MainPanel</key><dict><key>TotalObject</key><string>5.9</string></dict>"));
    gameConfigMakeup::Initialize();
    gameConfigDressup2::Initialize();
    EXPECT_EQ(gameConfigMakeup::getTotalObjectOfMainPanel(), 7);
    EXPECT_EQ(gameConfigDressup2::getTotalObjectOfMainPanel(), 5);  // a leading integer
    EXPECT_TRUE(trace.startingWith("log Assertion").empty());

    // Each reader reads its own key: the make-up's "MainLabel" is not the dress-up's "MainPanel".
    write("MakeUpConfig.plist",
          plist("<key>MainPanel</key><dict><key>TotalObject</key><integer>7</integer></dict>"));
    gameConfigMakeup::Initialize();
    EXPECT_EQ(gameConfigMakeup::getTotalObjectOfMainPanel(), 0);
}

TEST_F(LayoutTest, LoadingAgainReadsTheFileAsItIsNow) {
    write("DressUpConfig.plist",
          plist("<key>MainPanel</key><dict><key>TotalObject</key><integer>5</integer></dict>"));
    gameConfigDressup2::Initialize();
    // Opening the file for writing empties it first, so the new text replaces the old. The counts
    // differ, 5 and then 3, to tell a fresh read from a remembered one.
    write("DressUpConfig.plist",
          plist("<key>MainPanel</key><dict><key>TotalObject</key><integer>3</integer></dict>"));
    gameConfigDressup2::Initialize();
    EXPECT_EQ(gameConfigDressup2::getTotalObjectOfMainPanel(), 3);

    // A file that goes missing leaves nothing of the old one behind.
    std::filesystem::remove(assetsDir_ + "/DressUpConfig.plist");
    // The count must fall from 3 to 0.
    gameConfigDressup2::Initialize();
    EXPECT_EQ(gameConfigDressup2::getTotalObjectOfMainPanel(), 0);
}

TEST_F(LayoutTest, StrandAndPimpleCountsAreTheEntriesOfPosX) {
    // Pimple has 3 entries in PosX and 4 in PosY, and the expected count is 3. EyebrowHair has
    // keys 0 to 28, which makes 29 entries; taking the highest key as the count would give 28.
    write("SpaConfig.plist", plist(group("Pimple", 1, 3, 4) + group("EyebrowHair", 0, 29, 29)));
    // The sizes differ in both directions: 25 against 2 for FrontHair, and 0 against 3 for
    // BackHair. Neither the larger nor the smaller of the two would pass for both groups.
    write("HairSalonConfig.plist",
          plist(group("FrontHair", 0, 25, 2) + group("BackHair", 0, 0, 3)));
    SpaViewConfig::Initialize();
    HairSalonViewConfig::Initialize();
    EXPECT_EQ(SpaViewConfig::totalPimple(), 3);
    EXPECT_EQ(SpaViewConfig::totalEyebrowhair(), 29);  // an entry "0" counts too
    EXPECT_EQ(HairSalonViewConfig::totalFrontHair(), 25);
    EXPECT_EQ(HairSalonViewConfig::totalBackHair(), 0);
}

TEST_F(LayoutTest, MissingGroupsAndFilesCountNoItems) {
    // Pimple is there but has only PosY, while EyebrowHair is absent altogether; both must count
    // 0.
    write("SpaConfig.plist",
          plist("<key>Pimple</key><dict><key>PosY</key>" + numbered(1, 4) + "</dict>"));
    SpaViewConfig::Initialize();
    EXPECT_EQ(SpaViewConfig::totalPimple(), 0);
    EXPECT_EQ(SpaViewConfig::totalEyebrowhair(), 0);

    HairSalonViewConfig::Initialize();  // no file at all
    EXPECT_EQ(HairSalonViewConfig::totalFrontHair(), 0);
    EXPECT_EQ(HairSalonViewConfig::totalBackHair(), 0);
}

// The hair salon and the spa read their points by one rule: what the file lacks reads as
// (0, 0) or no items, with one log line naming the file and the key; a file that is missing
// altogether says nothing more than the loader did.
TEST_F(LayoutTest, BothPointLayoutsNameTheFileAndTheKeyTheyLack) {
    struct Case {
        const char* file;
        void (*load)();
        engine::Vec2 (*part)(const char*);
        int (*groupSize)();
        const char* group;
    };
    const Case cases[] = {
        {"SpaConfig.plist", &SpaViewConfig::Initialize, &SpaViewConfig::PositionOfObject,
         &SpaViewConfig::totalPimple, "Pimple"},
        {"HairSalonConfig.plist", &HairSalonViewConfig::Initialize,
         &HairSalonViewConfig::PositionOfObject, &HairSalonViewConfig::totalFrontHair, "FrontHair"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        write(c.file, plist("<key>Face</key><dict><key>PosX</key><integer>10</integer></dict>"
                            "<key>" +
                            std::string(c.group) + "</key><dict/>"));
        c.load();
        trace.clear();
        EXPECT_EQ(c.part("Face").y, 0.0f);  // a coordinate the part lacks reads 0, silently
        EXPECT_EQ(c.part("Nose"), engine::Vec2(0, 0));
        EXPECT_EQ(c.groupSize(), 0);
        EXPECT_EQ(trace.count(std::string("log ") + c.file +
                              ": no \"Nose\"; it reads as the point (0, 0)"),
                  1);
        EXPECT_EQ(trace.count(std::string("log ") + c.file + ": \"" + c.group +
                              "\" has no \"PosX\"; the group has no points"),
                  1);
        EXPECT_EQ(trace.startingWith("log").size(), 2u);

        std::filesystem::remove(assetsDir_ + "/" + c.file);
        c.load();
        trace.clear();
        EXPECT_EQ(c.part("Nose"), engine::Vec2(0, 0));
        EXPECT_EQ(c.groupSize(), 0);
        EXPECT_TRUE(trace.startingWith("log").empty());
    }
}

}  // namespace
