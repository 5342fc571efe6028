// The make-up table's layout reader: the main panel's key with the control character 16 in
// it (raw or written as a character reference), the sentinel points of missing entries, and
// numbers read as their leading integer.
#include "../test_frame_fixture.h"
#include "makeup/gameConfigMakeup.h"

namespace {

// The body is pasted between the root dict tags without escaping, so it must already be
// well-formed XML. That also lets a character reference in a key reach the parser as written.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}

// Both coordinates are written as string elements, not numbers, so the reader has to turn text
// such as "384.9" into a number itself.
std::string position(const std::string& key, const char* x, const char* y) {
    return "<key>" + key + "</key><dict><key>PositionX</key><string>" + x +
           "</string><key>PositionY</key><string>" + y + "</string></dict>";
}

// Gives each test its own layout file, so the expected values depend only on the XML that the test
// writes.
class MakeupReaderTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        useScratchAssets();
    }
    // The file has to be written before Initialize, which reads it. A test may call this again:
    // the new file and tree take the place of the earlier ones.
    void load(const std::string& body) {
        write("MakeUpConfig.plist", plist(body));
        gameConfigMakeup::Initialize();
    }
};

// Both coordinates are 10000 for a missing panel or character point. A missing overlay position
// has a larger y, 10000000, so those checks spell out their own vector.
const engine::Vec2 kMissing(10000, 10000);

TEST_F(MakeupReaderTest, ReadsTheMainPanelCharacterAndLabels) {
    // Counts appear both as string and as integer elements, and both must read as numbers. In the
    // panel key, \x10 is hexadecimal for character 16; the escape ends there because the P after
    // it is not a hex digit. Label1 to Label3 carry only their flag, which leaves Label1 without a
    // position for the overlay check below.
    load(
        "<key>MainLabel</key><dict><key>TotalObject</key><string>7</string>"
        "<key>AtATimeVisible</key><integer>5</integer>" +
        position("Main\x10PanelPosition", "384.9", "95") +
        position("NextButtonPosition", "724", "100") + "</dict><key>CharacterSetup</key><dict>" +
        position("LeftEyeBallPosition", "265", "665") + "</dict><key>SubLabel</key><dict>" +
        position("SubPanelPosition", "680", "560") +
        "<key>Labels</key><dict><key>Label0</key><dict>"
        "<key>TotalObject</key><integer>7</integer><key>AtATimeVisible</key><integer>5</integer>"
        "<key>isNullAvailabel</key><string>YES</string>" +
        position("Position", "311", "676") +
        "</dict><key>Label1</key><dict><key>isNullAvailabel</key><string>false</string></dict>"
        "<key>Label2</key><dict><key>isNullAvailabel</key><string>0</string></dict>"
        "<key>Label3</key><dict><key>isNullAvailabel</key><true/></dict>"
        "</dict></dict>");
    EXPECT_EQ(gameConfigMakeup::getTotalObjectOfMainPanel(), 7);
    EXPECT_EQ(gameConfigMakeup::getAtATimeVisibleObjectOfMainPanel(), 5);
    // 384.9 reads 384.
    EXPECT_EQ(gameConfigMakeup::getMainPanelPosition(gameConfigMakeup::kMainPanelPositionKey),
              engine::Vec2(384, 95));
    EXPECT_EQ(gameConfigMakeup::getMainPanelPosition("NextButtonPosition"), engine::Vec2(724, 100));
    // The same key without its control character is another key.
    EXPECT_EQ(gameConfigMakeup::getMainPanelPosition("MainPanelPosition"), kMissing);
    EXPECT_EQ(gameConfigMakeup::getCharacterObjectPosition("LeftEyeBallPosition"),
              engine::Vec2(265, 665));
    EXPECT_EQ(gameConfigMakeup::getSubPanelPosition("SubPanelPosition"), engine::Vec2(680, 560));
    // The argument is the number in the label's key, counted from 0, so 0 reads Label0.
    EXPECT_EQ(gameConfigMakeup::getTotalObjectOfSubPanel(0), 7);
    EXPECT_EQ(gameConfigMakeup::getAtATimeVisibleObjectOfSubPanel(0), 5);
    EXPECT_EQ(gameConfigMakeup::getBigImagePositionOfSubPanel(0), engine::Vec2(311, 676));
    EXPECT_TRUE(gameConfigMakeup::isNullAvailabel(0));   // YES
    EXPECT_FALSE(gameConfigMakeup::isNullAvailabel(1));  // false
    EXPECT_FALSE(gameConfigMakeup::isNullAvailabel(2));  // 0
    EXPECT_TRUE(gameConfigMakeup::isNullAvailabel(3));   // <true/>
    // Missing entries: the counts 0, the overlay far above the window.
    EXPECT_EQ(gameConfigMakeup::getTotalObjectOfSubPanel(9), 0);
    EXPECT_EQ(gameConfigMakeup::getBigImagePositionOfSubPanel(1), engine::Vec2(10000, 10000000));
    EXPECT_EQ(gameConfigMakeup::getSubPanelPosition("SubCloseButtonPosition"), kMissing);
}

TEST_F(MakeupReaderTest, TheControlCharacterMayBeWrittenAsACharacterReference) {
    // The reference is plain text in the C++ string. The XML parser turns the decimal 16 into the
    // same character that the previous test writes raw, so one lookup key matches both spellings.
    load("<key>MainLabel</key><dict>" + position("Main&#16;PanelPosition", "384", "95") +
         "</dict>");
    EXPECT_EQ(gameConfigMakeup::getMainPanelPosition(gameConfigMakeup::kMainPanelPositionKey),
              engine::Vec2(384, 95));
    // A file that spells the key without it has no main panel position.
    load("<key>MainLabel</key><dict>" + position("MainPanelPosition", "384", "95") + "</dict>");
    EXPECT_EQ(gameConfigMakeup::getMainPanelPosition(gameConfigMakeup::kMainPanelPositionKey),
              kMissing);
}

TEST_F(MakeupReaderTest, AMissingFileIsReportedAndEverythingReadsItsMissingValue) {
    // A count of 7 is loaded first, so that the 0 expected later proves the old tree is gone
    // rather than never filled.
    load("<key>MainLabel</key><dict><key>TotalObject</key><integer>7</integer></dict>");
    remove("MakeUpConfig.plist");
    // Drops whatever the first load logged, so a matching line can only come from the Initialize
    // that finds no file.
    trace.clear();
    gameConfigMakeup::Initialize();
    bool reported = false;
    for (const std::string& line : trace.lines())
        reported |= line.find("dictionary must be not nill") != std::string::npos;
    EXPECT_TRUE(reported);
    // Loading again replaced the earlier tree.
    EXPECT_EQ(gameConfigMakeup::getTotalObjectOfMainPanel(), 0);
    EXPECT_EQ(gameConfigMakeup::getAtATimeVisibleObjectOfMainPanel(), 0);
    EXPECT_EQ(gameConfigMakeup::getMainPanelPosition("NextButtonPosition"), kMissing);
    EXPECT_EQ(gameConfigMakeup::getCharacterObjectPosition("CharacterPosition"), kMissing);
    EXPECT_FALSE(gameConfigMakeup::isNullAvailabel(0));
    EXPECT_EQ(gameConfigMakeup::getBigImagePositionOfSubPanel(0), engine::Vec2(10000, 10000000));
}

}  // namespace
