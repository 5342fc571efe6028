/*
 * Checks the process-wide settings store across launches, on a scratch writable folder. Setters
 * change the values in memory, flush() writes them to one XML file and relaunch() reloads from it,
 * so what is expected to survive has to be flushed first. Some tests put their own text in that
 * file, to see it read or set aside as damaged, and catch log and trace lines with a
 * TraceRecorder. The last test forks children that write to the same folder until killed and
 * checks what they left behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Trace.h"
#include "engine/data/FileUtils.h"
#include "engine/data/SettingsStore.h"
#include "support/CleanEngineTest.h"
#include "support/ScratchFolder.h"
#include "support/TraceRecorder.h"

using engine::FileUtils;
using engine::SettingsStore;
using testsupport::ScratchFolder;
using testsupport::TraceRecorder;

namespace {

// The process-wide store on a scratch writable folder, started as a fresh install.
class SettingsStoreTest : public testsupport::CleanEngineTest {
protected:
    // The order matters: reload() reads from the writable folder, so that must point at the
    // scratch folder first. The store is a singleton, and without the reload it could still hold
    // the values of the test before.
    void SetUp() override {
        CleanEngineTest::SetUp();
        FileUtils::getInstance().setWritablePath(scratch_.path());
        store().reload();
    }
    static SettingsStore& store() { return SettingsStore::getInstance(); }
    // What a second launch of the app with the same folder does.
    static void relaunch() { store().reload(); }
    std::string storeFile() const { return SettingsStore::kFileName; }
    std::string damagedFile() const { return storeFile() + ".damaged"; }

    ScratchFolder scratch_;
};

TEST_F(SettingsStoreTest, MissingKeysReadAsNothing) {
    EXPECT_FALSE(store().getBoolForKey("IsFirstPopUp"));
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 0);
    EXPECT_EQ(store().getFloatForKey("Scale_Ratio"), 0.0f);
    EXPECT_EQ(store().getDoubleForKey("x"), 0.0);
    EXPECT_EQ(store().getStringForKey("1000"), "");
    EXPECT_EQ(store().toJson(), "{}");
}

TEST_F(SettingsStoreTest, FreshFolderIsAnEmptyStoreWithoutComplaint) {
    TraceRecorder capture;
    relaunch();
    EXPECT_EQ(store().count(), 0u);
    EXPECT_TRUE(capture.logs().empty());
    EXPECT_TRUE(scratch_.names().empty());
}

TEST_F(SettingsStoreTest, EveryTypeSurvivesASecondLaunch) {
    // Values at the edges of the format, where printing too few digits loses something: 1e-45f is
    // stored as the smallest subnormal, and 16777217, one above 2^24, has no float of its own and
    // is already 16777216 in this array.
    const float floats[] = {1.0f,   0.9f,        1.1f,
                            -0.0f,  FLT_MIN,     FLT_MAX,
                            1e-45f, 16777217.0f, std::numeric_limits<float>::infinity()};
    const double doubles[] = {0.1,
                              1.0 / 3.0,
                              -0.0,
                              DBL_MAX,
                              5e-324,
                              2.2250738585072014e-308,
                              -std::numeric_limits<double>::infinity()};
    const int ints[] = {0, 1, -1, 1000, INT_MAX, INT_MIN};
    const std::string strings[] = {"", "character.atlas", "Prinzessin \xC3\xBC \xF0\x9F\x91\x91"};

    store().setBoolForKey("yes", true);
    store().setBoolForKey("no", false);
    for (size_t i = 0; i < std::size(ints); ++i)
        store().setIntegerForKey("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i)
        store().setFloatForKey("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(doubles); ++i)
        store().setDoubleForKey("d" + std::to_string(i), doubles[i]);
    for (size_t i = 0; i < std::size(strings); ++i)
        store().setStringForKey("s" + std::to_string(i), strings[i]);
    store().setFloatForKey("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store().flush());
    // A snapshot of the whole store to compare after the relaunch. JSON has no infinity and gets
    // null instead, so the typed reads below are needed as well.
    const std::string before = store().toJson();

    relaunch();
    EXPECT_EQ(store().toJson(), before);
    EXPECT_TRUE(store().getBoolForKey("yes"));
    EXPECT_FALSE(store().getBoolForKey("no"));
    EXPECT_TRUE(store().getStringForKey("no") == "false");
    for (size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(store().getIntegerForKey("i" + std::to_string(i)), ints[i]);
    }
    for (size_t i = 0; i < std::size(floats); ++i) {
        const float read = store().getFloatForKey("f" + std::to_string(i));
        EXPECT_EQ(read, floats[i]) << "float " << i;
        EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << "float " << i;
    }
    for (size_t i = 0; i < std::size(doubles); ++i) {
        const double read = store().getDoubleForKey("d" + std::to_string(i));
        EXPECT_EQ(read, doubles[i]) << "double " << i;
        EXPECT_EQ(std::signbit(read), std::signbit(doubles[i])) << "double " << i;
    }
    for (size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(store().getStringForKey("s" + std::to_string(i)), strings[i]);
    }
    EXPECT_TRUE(std::isnan(store().getFloatForKey("nan")));
}

TEST_F(SettingsStoreTest, WithoutFlushNothingReachesTheFile) {
    store().setIntegerForKey("SpineIndex", 1);
    ASSERT_TRUE(store().flush());
    store().setIntegerForKey("SpineIndex", 2);
    relaunch();
    EXPECT_EQ(store().getIntegerForKey("SpineIndex"), 1);
}

TEST_F(SettingsStoreTest, ArbitraryKeysAndTextRoundTrip) {
    // Text that breaks a careless XML writer or reader: markup, entities, control bytes, invalid
    // UTF-8, and per cent signs, which the file uses for its own escapes. Written as it is, %41
    // would come back as A. The string with a NUL needs its length, 3 + 1 + 6 = 10, or it would
    // end at the NUL.
    const std::vector<std::string> texts = {
        "",
        "plain",
        "SpineDataFlag_character.atlas",
        "quote \" apostrophe ' amp & lt < gt >",
        "<entry key=\"x\" type=\"int\" value=\"1\"/>",
        "</settings>",
        "&amp; &#65; &bogus;",
        "%41 %zz % 100%",
        "line\nbreak\r\nand\ttab",
        std::string("nul\0inside", 10),
        "\x01\x02\x1f\x7f",
        "\xff\xfe invalid \xc0\x80 overlong \xed\xa0\x80 surrogate \xe2\x82",
        "\xF0\x9F\x91\x91 crown, \xC3\xA9t\xC3\xA9",
        "]]> --> <!-- <![CDATA[",
        "   spaced   ",
        "\\ backslash \\\\",
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        // A text serves as key and as value, so both places are tested. The second entry, with #
        // added to the key, holds the index; 16 texts must give 32 entries, which shows that no
        // two keys ran together.
        store().setStringForKey(texts[i], texts[i]);
        store().setIntegerForKey(texts[i] + "#", static_cast<int>(i));
    }
    ASSERT_TRUE(store().flush());

    TraceRecorder capture;
    relaunch();
    EXPECT_TRUE(capture.logs().empty());
    EXPECT_FALSE(scratch_.exists(damagedFile()));
    EXPECT_EQ(store().count(), texts.size() * 2);
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE("text " + std::to_string(i));
        EXPECT_EQ(store().getStringForKey(texts[i]), texts[i]);
        EXPECT_EQ(store().getIntegerForKey(texts[i] + "#"), static_cast<int>(i));
    }
}

TEST_F(SettingsStoreTest, TraceLinesHaveTheRunnerFormat) {
    struct Case {
        std::function<void()> call;
        std::string line;
    };
    const std::vector<Case> cases = {
        {[] { store().setBoolForKey("Ad_Gravity_Bottom", true); },
         "set Ad_Gravity_Bottom bool true"},
        {[] { store().setBoolForKey("IsAppOpenFirsTime_Spine", false); },
         "set IsAppOpenFirsTime_Spine bool false"},
        {[] { store().setIntegerForKey("SpineResetData", 1000); }, "set SpineResetData int 1000"},
        {[] { store().setIntegerForKey("sound_UI", -1); }, "set sound_UI int -1"},
        {[] { store().setFloatForKey("Scale_Ratio", 1.0f); }, "set Scale_Ratio float 1"},
        {[] { store().setFloatForKey("Scale_Ratio", 0.9f); }, "set Scale_Ratio float 0.9"},
        {[] { store().setFloatForKey("AdScaleRatio", 0.125f); }, "set AdScaleRatio float 0.125"},
        {[] { store().setDoubleForKey("d", 0.1); }, "set d double 0.1"},
        {[] { store().setDoubleForKey("d", 1e20); }, "set d double 1e+20"},
        {[] { store().setStringForKey("1000", "character.atlas"); },
         "set 1000 string \"character.atlas\""},
        {[] { store().setStringForKey("q", "say \"hi\""); },
         "set q string " + engine::traceQuote("say \"hi\"")},
        {[] { store().flush(); }, "flush"},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so the comparison with a one-line list also rules out
        // extra store lines.
        TraceRecorder capture;
        c.call();
        EXPECT_EQ(capture.on("store"), std::vector<std::string>{c.line});
    }
}

TEST_F(SettingsStoreTest, JsonHasSortedKeysAndTypedValues) {
    store().setStringForKey("b", "x\"y\\z\n\x01");
    store().setBoolForKey("a", true);
    store().setIntegerForKey("c", -3);
    store().setFloatForKey("e", 0.9f);
    store().setDoubleForKey("d", 1e300);
    store().setFloatForKey("f", std::numeric_limits<float>::infinity());
    store().setBoolForKey("B", false);
    EXPECT_EQ(store().toJson(),
              R"({"B":false,"a":true,"b":"x\"y\\z\n\u0001","c":-3,"d":1e+300,"e":0.9,"f":null})");
}

// One way to spoil the file. The text in what becomes part of the test's name, so it must be
// unique and hold letters and digits.
struct Damage {
    std::string what;
    std::string content;
};

class DamagedStoreTest : public SettingsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsSetAsideAndTheStoreStartsEmpty) {
    scratch_.write(storeFile(), GetParam().content);
    TraceRecorder capture;
    relaunch();
    EXPECT_EQ(store().count(), 0u);
    const auto logs = capture.logs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find(storeFile()), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find(damagedFile()), std::string::npos) << logs[0];
    EXPECT_FALSE(scratch_.exists(storeFile()));
    EXPECT_EQ(scratch_.read(damagedFile()), GetParam().content);

    // The game goes on and its next flush makes a good store again.
    store().setIntegerForKey("SpineIndex", 1);
    ASSERT_TRUE(store().flush());
    capture.clear();
    relaunch();
    EXPECT_EQ(store().getIntegerForKey("SpineIndex"), 1);
    EXPECT_TRUE(capture.logs().empty());
}

std::string storeText(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings version=\"1\">\n" + entries +
           "</settings>\n";
}

const std::string kGoodEntry = R"(<entry key="Scale_Ratio" type="float" value="1"/>)";

// Truncated keeps 60 characters: 39 for the XML line with its line break and 21 of the root tag,
// so it stops right before that tag's closing bracket. 99999999999 is above INT_MAX, 2147483647.
// In %G0 the G is no hex digit, and %4 has one digit where two are needed.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedStoreTest,
    ::testing::Values(
        Damage{"Garbage", "\x7f\x45LF garbage bytes"}, Damage{"Empty", ""},
        Damage{"Truncated", storeText(kGoodEntry).substr(0, 60)},
        Damage{"WrongRoot", "<plist><dict/></plist>"},
        Damage{"UnknownElement", storeText("<thing/>")},
        Damage{"MissingValue", storeText(R"(<entry key="a" type="int"/>)")},
        Damage{"BadInt", storeText(R"(<entry key="a" type="int" value="12x"/>)")},
        Damage{"IntOutOfRange", storeText(R"(<entry key="a" type="int" value="99999999999"/>)")},
        Damage{"BadBool", storeText(R"(<entry key="a" type="bool" value="yes"/>)")},
        Damage{"BadFloat", storeText(R"(<entry key="a" type="float" value=""/>)")},
        Damage{"UnknownType", storeText(R"(<entry key="a" type="colour" value="red"/>)")},
        Damage{"BadEscape", storeText(R"(<entry key="a%G0" type="string" value="x"/>)")},
        Damage{"CutEscape", storeText(R"(<entry key="a" type="string" value="x%4"/>)")}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.what; });

TEST_F(SettingsStoreTest, FileWrittenByHandIsRead) {
    // Two layers of escapes are undone in turn: the XML entity gives a&b%0A, then %0A becomes a
    // line break; the value %25 becomes a single %.
    scratch_.write(
        storeFile(),
        storeText(kGoodEntry + R"(<entry key="a&amp;b%0A" type="string" value="%25"/>)"));
    relaunch();
    EXPECT_EQ(store().getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_EQ(store().getStringForKey("a&b\n"), "%");
}

TEST_F(SettingsStoreTest, TemporariesOfAnInterruptedFlushAreRemovedAtLaunch) {
    store().setIntegerForKey("SpineIndex", 3);
    ASSERT_TRUE(store().flush());
    // What a process killed in mid-flush could leave: a half-written file beside the good one. The
    // load must go by the store file and delete the other.
    scratch_.write(storeFile() + ".tmp-abc123", "<settings><entry");
    relaunch();
    EXPECT_EQ(store().getIntegerForKey("SpineIndex"), 3);
    EXPECT_EQ(scratch_.names(), std::vector<std::string>{storeFile()});
}

TEST_F(SettingsStoreTest, FailedFlushKeepsTheOldFileAndSaysSoOnce) {
    // A folder where the store file should be: the rename over it cannot succeed.
    std::filesystem::create_directory(scratch_.file(storeFile()));
    TraceRecorder capture;
    store().setIntegerForKey("a", 1);
    EXPECT_FALSE(store().flush());
    EXPECT_FALSE(store().flush());
    ASSERT_EQ(capture.logs().size(), 1u);
    EXPECT_NE(capture.logs()[0].find(storeFile()), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(scratch_.file(storeFile())));
    EXPECT_EQ(scratch_.names(), std::vector<std::string>{storeFile()});  // no temporary left

    std::filesystem::remove(scratch_.file(storeFile()));
    // The failed flushes kept the value in memory, so with the obstacle gone the same change can
    // be written without setting it again.
    EXPECT_TRUE(store().flush());
    relaunch();
    EXPECT_EQ(store().getIntegerForKey("a"), 1);
}

TEST_F(SettingsStoreTest, FlushIntoAVanishedFolderFails) {
    FileUtils::getInstance().setWritablePath(scratch_.file("gone"));
    // remove() does no harm if the folder is not there, so the path leads nowhere whether or not
    // setWritablePath made it.
    std::filesystem::remove(scratch_.file("gone"));
    TraceRecorder capture;
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(capture.logs().size(), 1u);
}

// What the child writes: after n rounds of its loop the store holds "count" = n, "k0" ... "k{n-1}"
// and "half" = n / 2.0. Values grow so that later flushes take longer.
std::string payload(int i) {
    // Depends on i alone, so the parent can work out what the child wrote. The tail is 40 to 739
    // letters long: 40 times a for 0, 77 times b for 1, and for 19 it wraps, 703 % 700 = 3, to 43
    // times t.
    return "value " + std::to_string(i) + " <&\"'>\n" +
           std::string(40 + (i * 37) % 700, 'a' + i % 26);
}

// Runs in the forked child and ends by SIGKILL. It must not return, or the child would carry on
// with the parent's test.
[[noreturn]] void keepWritingUntilKilled() {
    engine::setTraceSink(nullptr);
    SettingsStore& store = SettingsStore::getInstance();
    store.reload();
    for (int n = store.getIntegerForKey("count");; ++n) {
        // Three sets make up one state and a single flush writes them together, so no file should
        // hold a k without its count. From an empty store the first round gives k0, count 1 and
        // half 0.5.
        store.setStringForKey("k" + std::to_string(n), payload(n));
        store.setIntegerForKey("count", n + 1);
        store.setDoubleForKey("half", (n + 1) / 2.0);
        store.flush();
    }
}

// Equal to one of the states the child wrote.
void expectAWrittenState(int& lastCount) {
    SettingsStore& store = SettingsStore::getInstance();
    const int count = store.getIntegerForKey("count");
    // A child goes on from the saved count, so over the rounds the count may stay or rise but not
    // fall. lastCount carries it from one call to the next.
    EXPECT_GE(count, lastCount) << "a later state was lost";
    lastCount = count;
    if (count == 0) {
        EXPECT_EQ(store.count(), 0u);
        return;
    }
    // The k entries plus count and half: with count 3 that is 5 entries, and half is 1.5.
    ASSERT_EQ(store.count(), static_cast<size_t>(count) + 2);
    EXPECT_EQ(store.getDoubleForKey("half"), count / 2.0);
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(store.getStringForKey("k" + std::to_string(i)), payload(i)) << "entry " << i;
    }
}

TEST_F(SettingsStoreTest, KilledAtAnyMomentWhileFlushingLeavesAReadableStore) {
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delayMicros(0, 15000);
    int lastCount = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            keepWritingUntilKilled();
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child's end makes sure that it no longer writes to the folder while the
        // store is read.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        TraceRecorder capture;
        relaunch();
        EXPECT_TRUE(capture.logs().empty());
        ASSERT_FALSE(scratch_.exists(damagedFile()));
        expectAWrittenState(lastCount);
        // A fatal failure in the helper leaves only the helper, so the loop has to stop by itself.
        if (HasFatalFailure())
            return;
    }
    // An empty store passes the checks of a round, so without this the test could succeed with no
    // flush ever completed.
    EXPECT_GT(lastCount, 0) << "the child never completed a flush";
}

}  // namespace
