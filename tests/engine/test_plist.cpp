/*
 * Checks the reader that turns XML property lists into dictionaries, arrays and leaf values, first
 * from text held in memory and then from files. Fragments are wrapped into whole documents by
 * plist(), parsed under a file name and then queried through the returned dictionary. Leaves stay
 * text until a caller converts them, so the conversions have a test of their own. A failed read
 * shows as a null result plus one log line, which a TraceRecorder collects if it exists before the
 * read starts. The file tests share a fixture that points the assets root at a scratch folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/FileUtils.h"
#include "engine/data/Plist.h"
#include "support/CleanEngineTest.h"
#include "support/ScratchFolder.h"
#include "support/TraceRecorder.h"

using engine::PlistArray;
using engine::PlistDict;
using engine::PlistValue;
using testsupport::ScratchFolder;
using testsupport::TraceRecorder;

namespace {

// Wraps a body in the XML declaration, the doctype and the plist element. The body is not checked
// or escaped, so broken fragments can be passed on purpose. The text added after the body is 10
// characters long, which the truncation case further down relies on.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

TEST(Plist, EveryLeafIsKeptAsText) {
    TraceRecorder capture;
    // The raw string keeps entities and inner spaces exactly as a file would hold them. The
    // character reference &#233; has to come back as UTF-8, which is the two bytes C3 A9.
    auto dict = engine::parsePlistDictionary(plist(R"(<dict>
        <key>name</key><string>SV_Face.png</string>
        <key>padded</key><string>  two  words </string>
        <key>escaped</key><string>a &amp; b &lt;c&gt; &#233;</string>
        <key>cdata</key><string><![CDATA[<raw>]]></string>
        <key>empty</key><string/>
        <key>int</key><integer>042</integer>
        <key>negative</key><integer>-7</integer>
        <key>real</key><real>1.50</real>
        <key>exp</key><real>2.5e-3</real>
        <key>yes</key><true/>
        <key>no</key><false/>
        <key>blob</key><data>AAEC</data>
        <key>when</key><date>2024-01-02T03:04:05Z</date>
    </dict>)"),
                                             "leaves.plist");
    ASSERT_NE(dict, nullptr);
    EXPECT_TRUE(capture.logs().empty());
    // Nothing is normalised: 042 keeps its zero, 1.50 its trailing zero, and data stays in its
    // encoded form. The two boolean elements carry no text, so their element names become the
    // value.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"name", "SV_Face.png"},
        {"padded", "  two  words "},
        {"escaped", "a & b <c> \xC3\xA9"},
        {"cdata", "<raw>"},
        {"empty", ""},
        {"int", "042"},
        {"negative", "-7"},
        {"real", "1.50"},
        {"exp", "2.5e-3"},
        {"yes", "true"},
        {"no", "false"},
        {"blob", "AAEC"},
        {"when", "2024-01-02T03:04:05Z"},
    };
    // Equal counts rule out extra keys, which the loop over the expected ones would miss.
    ASSERT_EQ(dict->count(), expected.size());
    for (const auto& [key, text] : expected) {
        SCOPED_TRACE(key);
        // A missing key also reads as "", so the row with the empty string proves nothing without
        // this check.
        EXPECT_TRUE(dict->hasKey(key));
        EXPECT_EQ(dict->valueForKey(key), text);
    }
}

TEST(Plist, ConversionsAreThoseOfTheCLibrary) {
    struct Case {
        std::string text;
        float asFloat;
        int asInt;
        bool asBool;
    };
    // The float and int results can differ for one text. "1e3" is 1000 as a float, but the integer
    // reading stops at the e and gives 1. "0x10" is hexadecimal 16 as a float, while the decimal
    // integer reading stops at the x and gives 0.
    const std::vector<Case> cases = {
        {"", 0.0f, 0, false},      {"0", 0.0f, 0, false},
        {"false", 0.0f, 0, false}, {"true", 0.0f, 0, true},
        {"1", 1.0f, 1, true},      {"12.7", 12.7f, 12, true},
        {"-3.9", -3.9f, -3, true}, {"  42abc", 42.0f, 42, true},
        {"0.0", 0.0f, 0, true},  // only the exact texts "", "0" and "false" are false
        {"00", 0.0f, 0, true},     {"FALSE", 0.0f, 0, true},
        {"abc", 0.0f, 0, true},    {"1e3", 1000.0f, 1, true},
        {"0x10", 16.0f, 0, true},  {"+5", 5.0f, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text: \"" + c.text + "\"");
        EXPECT_FLOAT_EQ(engine::plistToFloat(c.text), c.asFloat);
        EXPECT_EQ(engine::plistToInt(c.text), c.asInt);
        EXPECT_EQ(engine::plistToBool(c.text), c.asBool);
        // The same text goes through a leaf value as well, so the member conversions cannot drift
        // away from the free functions.
        const PlistValue leaf = PlistValue::makeString(c.text);
        EXPECT_FLOAT_EQ(leaf.toFloat(), c.asFloat);
        EXPECT_EQ(leaf.toInt(), c.asInt);
        EXPECT_EQ(leaf.toBool(), c.asBool);
    }
}

TEST(Plist, DictionariesKeepTheOrderOfTheFile) {
    // The keys are chosen so that sorting would show: byte order would put Item_10 first and zeta
    // last, and a numeric sort would put Item_9 before Item_10.
    auto dict = engine::parsePlistDictionary(plist(R"(<dict>
        <key>zeta</key><string>1</string>
        <key>alpha</key><string>2</string>
        <key>Item_10</key><string>3</string>
        <key>Item_9</key><string>4</string>
        <key>alpha</key><string>5</string>
    </dict>)"),
                                             "order.plist");
    ASSERT_NE(dict, nullptr);
    std::vector<std::string> keys;
    for (const auto& entry : dict->entries()) keys.push_back(entry.first);
    // A repeated key keeps its first place and the later value.
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "Item_10", "Item_9"}));
    EXPECT_EQ(dict->valueForKey("alpha"), "5");
}

TEST(Plist, NestedDictionariesAndArrays) {
    // Tools mixes a dictionary, a plain string and an empty array in one array, so element kinds
    // have to be kept one by one. Panel holds a leaf next to an empty dictionary.
    auto dict = engine::parsePlistDictionary(plist(R"(<dict>
        <key>Tools</key>
        <array>
            <dict>
                <key>Pos</key><array><real>120.5</real><integer>300</integer></array>
                <key>Name</key><string>comb</string>
            </dict>
            <string>loose</string>
            <array/>
        </array>
        <key>Panel</key>
        <dict><key>Pages</key><integer>6</integer><key>Inner</key><dict/></dict>
    </dict>)"),
                                             "nested.plist");
    ASSERT_NE(dict, nullptr);
    auto tools = dict->arrayForKey("Tools");
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(tools->count(), 3u);
    auto first = tools->at(0).dict();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->valueForKey("Name"), "comb");
    auto pos = first->arrayForKey("Pos");
    ASSERT_NE(pos, nullptr);
    ASSERT_EQ(pos->count(), 2u);
    EXPECT_FLOAT_EQ(pos->at(0).toFloat(), 120.5f);
    EXPECT_EQ(pos->at(1).toInt(), 300);
    EXPECT_EQ(tools->at(1).kind(), PlistValue::Kind::String);
    EXPECT_EQ(tools->at(1).text(), "loose");
    // The kind is asserted before array() is dereferenced on the next line.
    ASSERT_EQ(tools->at(2).kind(), PlistValue::Kind::Array);
    EXPECT_EQ(tools->at(2).array()->count(), 0u);

    auto panel = dict->dictForKey("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->valueForKey("Pages"), "6");
    // An empty container is an object with count 0, whereas a missing one is null.
    ASSERT_NE(panel->dictForKey("Inner"), nullptr);
    EXPECT_EQ(panel->dictForKey("Inner")->count(), 0u);
    // A container has no text; a leaf is no container.
    EXPECT_EQ(dict->valueForKey("Panel"), "");
    // Pages exists but is a leaf, so asking for it as a container gives null, just as an absent
    // key would.
    EXPECT_EQ(panel->dictForKey("Pages"), nullptr);
    EXPECT_EQ(panel->arrayForKey("Pages"), nullptr);
}

TEST(Plist, MissingKeysReadEmpty) {
    auto dict = engine::parsePlistDictionary(plist("<dict><key>a</key><string>1</string></dict>"),
                                             "small.plist");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->valueForKey("absent"), "");
    EXPECT_EQ(dict->dictForKey("absent"), nullptr);
    EXPECT_EQ(dict->arrayForKey("absent"), nullptr);
    EXPECT_EQ(dict->find("absent"), nullptr);
    EXPECT_FALSE(dict->hasKey("absent"));
    // The empty text of a missing key converts to 0, so callers can read an optional number
    // without testing for the key first.
    EXPECT_EQ(engine::plistToInt(dict->valueForKey("absent")), 0);
}

// Builds a dictionary whose one value is a chain of arrays, each inside the last. Depth counts the
// arrays alone: 2 gives two opening and two closing array tags, with the dict and plist elements
// around them.
std::string nestedArrays(int depth) {
    std::string xml = "<dict><key>deep</key>";
    for (int i = 0; i < depth; ++i) xml += "<array>";
    for (int i = 0; i < depth; ++i) xml += "</array>";
    return xml + "</dict>";
}

TEST(Plist, ModerateNestingIsRead) {
    TraceRecorder capture;
    // Forty levels must pass and the eighty in the malformed cases must not, so the reader's limit
    // has to stay between the two.
    EXPECT_NE(engine::parsePlistDictionary(plist(nestedArrays(40)), "deep.plist"), nullptr);
    EXPECT_TRUE(capture.logs().empty());
}

TEST(Plist, MalformedTextGivesNullAndOneLogLineWithTheReason) {
    struct Case {
        std::string what;
        std::string xml;
        std::string reason;  // part of the log line
    };
    // Cutting 12 characters from this removes the 10 that plist() adds after the body and the last
    // 2 of the closing dict tag, leaving an unfinished tag.
    const std::string whole = plist("<dict><key>a</key><string>1</string></dict>");
    // Each row fails for one reason, and the reason text must name the element or key at fault.
    // The two deep rows fail at different stages: 80 levels get through the XML parser and meet
    // the reader's own limit, while 100000 are refused as XML before that.
    const std::vector<Case> cases = {
        {"not XML", "this is not a property list", "not well-formed XML"},
        {"truncated", whole.substr(0, whole.size() - 12), "not well-formed XML"},
        {"empty", "", "not well-formed XML"},
        {"no plist", "<root><dict/></root>", "no <plist> element"},
        {"empty plist", plist(""), "the root is not a <dict>"},
        {"array root", plist("<array><string>a</string></array>"), "the root is not a <dict>"},
        {"key at the end", plist("<dict><key>a</key></dict>"), "key \"a\" has no value"},
        {"key after key", plist("<dict><key>a</key><key>b</key><string>1</string></dict>"),
         "key \"a\" has no value"},
        {"value without key", plist("<dict><string>x</string></dict>"),
         "<string> where a <key> was expected"},
        {"unknown element", plist("<dict><key>a</key><color>red</color></dict>"),
         "unknown element <color>"},
        {"unknown in array", plist("<dict><key>a</key><array><nil/></array></dict>"),
         "unknown element <nil>"},
        {"element in a leaf", plist("<dict><key>a</key><string>x<b>y</b></string></dict>"),
         "element <b> inside <string>"},
        {"too deep for the reader", plist(nestedArrays(80)), "nested deeper than"},
        {"too deep for the parser", plist(nestedArrays(100000)), "not well-formed XML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh recorder for each case, so the count of one below refers to this parse alone.
        TraceRecorder capture;
        EXPECT_EQ(engine::parsePlistDictionary(c.xml, "Broken.plist"), nullptr);
        const auto logs = capture.logs();
        // This must stop the test when the log is empty, because logs[0] is read next.
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find("\"Broken.plist\""), std::string::npos) << logs[0];
        EXPECT_NE(logs[0].find(c.reason), std::string::npos) << logs[0];
    }
}

class PlistFileTest : public testsupport::CleanEngineTest {
protected:
    // The base set-up runs first, so the assets root chosen here is the one in force when the test
    // body starts.
    void SetUp() override {
        CleanEngineTest::SetUp();
        engine::FileUtils::getInstance().setAssetsRoot(scratch_.path());
    }
    // GoogleTest builds a new fixture object per test, so each test has its own folder object,
    // constructed before SetUp asks for its path.
    ScratchFolder scratch_;
};

TEST_F(PlistFileTest, LoadsByResourceName) {
    scratch_.write("Config/SpaConfig.plist",
                   plist("<dict><key>Stages</key><integer>6</integer></dict>"));
    TraceRecorder capture;
    // The name is relative to the assets root and may contain a subfolder.
    auto dict = engine::loadPlistDictionary("Config/SpaConfig.plist");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->valueForKey("Stages"), "6");
    EXPECT_TRUE(capture.logs().empty());
}

TEST_F(PlistFileTest, MissingFileGivesNullAndOneLogLineNamingIt) {
    // Nothing was written to the folder, so the lookup itself fails and the log must say so
    // instead of reporting bad XML.
    TraceRecorder capture;
    EXPECT_EQ(engine::loadPlistDictionary("MultiLanguage.plist"), nullptr);
    const auto logs = capture.logs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("\"MultiLanguage.plist\""), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find("not found"), std::string::npos) << logs[0];
}

TEST_F(PlistFileTest, MalformedFileNamesTheFile) {
    scratch_.write("HairSalonConfig.plist", plist("<dict><key>Strands</key></dict>"));
    TraceRecorder capture;
    // The loader has to hand the resource name on to the parser, or the log line could not say
    // which file is broken.
    EXPECT_EQ(engine::loadPlistDictionary("HairSalonConfig.plist"), nullptr);
    const auto logs = capture.logs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("\"HairSalonConfig.plist\""), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find("key \"Strands\" has no value"), std::string::npos) << logs[0];
}

}  // namespace
