// The wardrobe's layout reader: its own keys ("MainPanel", "SubPanel", "ButtonPosition"),
// the sentinel points of missing entries, and the numbers read as their leading integer.
#include "../test_frame_fixture.h"
#include "dressup/gameConfigDressup2.h"

namespace {

// Writes small property-list layouts into a scratch folder, lets the reader load them through
// Initialize, and compares what its static getters then answer. The helpers build the XML, so the
// expected numbers stand close to the text they come from. A test writes its layout first, if it
// has one, then calls Initialize, and only then asks the getters. Together the tests cover a
// filled layout, one with gaps, and no file at all.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}

// Takes the coordinates as text, so a test controls the exact spelling in the file: "370.9" goes
// in with its fraction, and the reader has to cut it down.
std::string position(const char* key, const char* x, const char* y) {
    return std::string("<key>") + key + "</key><dict><key>PositionX</key><string>" + x +
           "</string><key>PositionY</key><string>" + y + "</string></dict>";
}

class DressupReaderTest : public FrameTest {
protected:
    // The switch to scratch assets makes the layout under test the one written here, and leaves
    // the test that writes nothing without a file.
    void SetUp() override {
        FrameTest::SetUp();
        useScratchAssets();
    }
};

TEST_F(DressupReaderTest, ReadsCategoriesLabelsAndPositions) {
    write("DressUpConfig.plist",
          plist("<key>MainPanel</key><dict><key>TotalObject</key><integer>5</integer></dict>"
                "<key>CharacterSetup</key><dict>" +
                position("LeftEyeBallPosition", "370.9", "726") +
                "</dict><key>SubPanel</key><dict>" + position("SubPanelPosition", "665", "470") +
                "<key>Labels</key><dict><key>Label0</key><dict>"
                "<key>TotalObject</key><integer>7</integer>"
                "<key>AtATimeVisible</key><integer>4</integer>"
                "<key>isNullAvailabel</key><true/>" +
                position("Position", "397", "732") + position("ButtonPosition", "75", "869") +
                "</dict><key>Label1</key><dict><key>isNullAvailabel</key><string>0</string>"
                "</dict></dict></dict>"));
    gameConfigDressup2::Initialize();
    EXPECT_EQ(gameConfigDressup2::getTotalObjectOfMainPanel(), 5);
    EXPECT_EQ(gameConfigDressup2::getCharacterObjectPosition("LeftEyeBallPosition"),
              engine::Vec2(370, 726));  // 370.9 reads 370
    EXPECT_EQ(gameConfigDressup2::getSubPanelPosition("SubPanelPosition"), engine::Vec2(665, 470));
    // Label0 is the first category: no offset.
    EXPECT_EQ(gameConfigDressup2::getTotalObjectOfSubPanel(0), 7);
    EXPECT_EQ(gameConfigDressup2::getAtATimeVisibleObjectOfSubPanel(0), 4);
    // Label0 holds the flag as a true element and Label1 as the string "0". The string has to be
    // read for its value, since its mere presence must not count as true.
    EXPECT_TRUE(gameConfigDressup2::isNullAvailabel(0));
    EXPECT_FALSE(gameConfigDressup2::isNullAvailabel(1));
    EXPECT_EQ(gameConfigDressup2::getBigImagePositionOfSubPanel(0), engine::Vec2(397, 732));
    EXPECT_EQ(gameConfigDressup2::getButtonPositionOfSubPanel(0), engine::Vec2(75, 869));
}

TEST_F(DressupReaderTest, MissingEntriesGiveTheirSentinels) {
    // Only Label1 exists, without positions. The 7 under MainLabel is a decoy: the main panel's
    // total must still come out as 0.
    write("DressUpConfig.plist",
          plist("<key>SubPanel</key><dict><key>Labels</key><dict><key>Label1</key><dict>"
                "<key>TotalObject</key><integer>3</integer></dict></dict></dict>"
                // the make-up's keys mean nothing here
                "<key>MainLabel</key><dict><key>TotalObject</key><integer>7</integer></dict>"));
    gameConfigDressup2::Initialize();
    // Two points stand for a missing position: panel and character lookups give the first, lookups
    // by category the second, whose y is a thousand times larger.
    const engine::Vec2 missing(10000, 10000);
    const engine::Vec2 farBelow(10000, 10000000);
    EXPECT_EQ(gameConfigDressup2::getTotalObjectOfMainPanel(), 0);
    EXPECT_EQ(gameConfigDressup2::getSubPanelPosition("SubPanelPosition"), missing);
    EXPECT_EQ(gameConfigDressup2::getCharacterObjectPosition("CharacterPosition"), missing);
    // A null key is answered like an unknown one.
    EXPECT_EQ(gameConfigDressup2::getCharacterObjectPosition(nullptr), missing);
    EXPECT_EQ(gameConfigDressup2::getTotalObjectOfSubPanel(1), 3);
    EXPECT_EQ(gameConfigDressup2::getButtonPositionOfSubPanel(1), farBelow);
    EXPECT_EQ(gameConfigDressup2::getBigImagePositionOfSubPanel(1), farBelow);
    // Label9 is absent altogether, while Label1 only lacks some entries. Both end in the same
    // missing values.
    EXPECT_EQ(gameConfigDressup2::getTotalObjectOfSubPanel(9), 0);
    EXPECT_EQ(gameConfigDressup2::getAtATimeVisibleObjectOfSubPanel(9), 0);
    EXPECT_FALSE(gameConfigDressup2::isNullAvailabel(9));
    EXPECT_EQ(gameConfigDressup2::getButtonPositionOfSubPanel(9), farBelow);
}

TEST_F(DressupReaderTest, NoFileAnswersEverythingWithItsMissingValue) {
    gameConfigDressup2::Initialize();
    EXPECT_TRUE(
        trace.has("log Assertion failed: dict != nullptr: dictionary must be not nill "
                  "(gameConfigDressup2.cpp, Initialize, line 48)"));
    EXPECT_EQ(gameConfigDressup2::getTotalObjectOfSubPanel(0), 0);
    EXPECT_EQ(gameConfigDressup2::getButtonPositionOfSubPanel(0), engine::Vec2(10000, 10000000));
    EXPECT_EQ(gameConfigDressup2::getSubPanelPosition("SubNextButtonPosition"),
              engine::Vec2(10000, 10000));
}

}  // namespace
