// The trace and the dump are valid UTF-8 (and the dump and settings valid JSON) whatever bytes a
// picture name, a file name or a settings key holds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Trace.h"
#include "engine/data/FileUtils.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/Utf8.h"
#include "engine/scene/Node.h"
#include "support/CleanEngineTest.h"
#include "support/ScratchFolder.h"

namespace {

// Walks the text one code point at a time and gives up at the first sequence that does not decode.
// The loop relies on decodeUtf8() moving pos past what it read; codePoint is only there to receive
// the value. An empty text counts as valid.
bool isValidUtf8(const std::string& text) {
    size_t pos = 0;
    char32_t codePoint;
    while (pos < text.size()) {
        if (!engine::decodeUtf8(text, pos, codePoint))
            return false;
    }
    return true;
}

// Every byte value, broken sequences, an overlong form, a surrogate and good UTF-8 among them.
std::string hostileBytes() {
    std::string bytes;
    // The bytes are appended one by one because the first is 0, which would end a string built
    // from a plain C literal.
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    // The last sequence, F4 90 80 80, would stand for 0x110000, just above the highest code point
    // 0x10FFFF. The closing quote and backslash are valid UTF-8 but need escaping in JSON.
    bytes += "\xC3\xA9 \xE2\x82 \xF0\x9F\x98\x80 \xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \"\\";
    return bytes;
}

// The dump and settings cases make nodes and fill the settings store.
using TraceUtf8 = testsupport::CleanEngineTest;

TEST_F(TraceUtf8, TraceLinesAreValidUtf8OnOneLine) {
    const struct {
        const char* what;
        std::string text;
        std::string printed;
    } cases[] = {
        {"plain text stays", "Cannot read picture \"a.png\"", "Cannot read picture \"a.png\""},
        {"good UTF-8 stays", "caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"a stray byte is escaped", "a\xFFz", "a\\xFFz"},
        {"a cut sequence is escaped", "\xE2\x82", "\\xE2\\x82"},
        {"an overlong slash is escaped", "\xC0\xAF", "\\xC0\\xAF"},
        {"line breaks", "one\ntwo\rthree", "one\\ntwo\\rthree"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::traceLineText(c.text), c.printed);
    }
    const std::string printed = engine::traceLineText(hostileBytes());
    EXPECT_TRUE(isValidUtf8(printed));
    EXPECT_EQ(printed.find('\n'), std::string::npos);
    EXPECT_EQ(printed.find('\r'), std::string::npos);
}

TEST_F(TraceUtf8, TheDumpIsValidJsonWhateverANameHolds) {
    engine::Node* node = engine::Node::create();
    node->setName(hostileBytes());
    engine::Node* child = engine::Node::create();
    child->setName("\xFF\xFE picture.png");
    node->addChild(child);
    const std::string dump = node->dumpJson();
    EXPECT_TRUE(isValidUtf8(dump));
    ASSERT_TRUE(nlohmann::json::accept(dump)) << dump;
    const nlohmann::json tree = nlohmann::json::parse(dump);
    EXPECT_EQ(tree["children"][0]["name"], "\xEF\xBF\xBD\xEF\xBF\xBD picture.png");
    // Good UTF-8 and escapable bytes come back as they were.
    const std::string name = tree["name"];
    EXPECT_NE(name.find("\xC3\xA9 "), std::string::npos);
    EXPECT_NE(name.find("\"\\"), std::string::npos);
    EXPECT_EQ(name.substr(0, 32), hostileBytes().substr(0, 32));
}

TEST_F(TraceUtf8, TheSettingsAreValidJsonWhateverAKeyOrValueHolds) {
    testsupport::ScratchFolder folder;
    engine::FileUtils::getInstance().setWritablePath(folder.path());
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    store.reload();
    store.setStringForKey(hostileBytes(), hostileBytes());
    store.setIntegerForKey("\xFF", 7);
    store.setFloatForKey("nan", std::nanf(""));
    const std::string json = store.toJson();
    EXPECT_TRUE(isValidUtf8(json));
    ASSERT_TRUE(nlohmann::json::accept(json)) << json;
    EXPECT_EQ(nlohmann::json::parse(json)["nan"], nullptr);
    // A file whose numbers are written in forms JSON has no place for still prints as JSON.
    folder.write(engine::SettingsStore::kFileName,
                 "<settings version=\"1\"><entry key=\"a\" type=\"int\" value=\"+5\"/>"
                 "<entry key=\"b\" type=\"float\" value=\"01.5\"/>"
                 "<entry key=\"c\" type=\"double\" value=\"0x1p3\"/>"
                 "<entry key=\"d\" type=\"float\" value=\"1e300\"/></settings>");
    store.reload();
    EXPECT_EQ(store.toJson(), "{\"a\":5,\"b\":1.5,\"c\":8,\"d\":null}");
}

}  // namespace
