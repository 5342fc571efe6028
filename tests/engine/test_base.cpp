// The base services: log lines, the Android log and assertion reports on the trace, message
// boxes, trace quoting, the seeded random sources, notifications, reference counting and the
// application's launch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/base/MessageBox.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/Trace.h"
#include "support/CleanEngineTest.h"
#include "support/TraceRecorder.h"

namespace {

// Cases that change the trace sink, the random source, the notification centre or the pool.
using Trace = testsupport::CleanEngineTest;
using Random = testsupport::CleanEngineTest;
using NotificationCenter = testsupport::CleanEngineTest;
using Ref = testsupport::CleanEngineTest;

// The recorder is a member and so is built before SetUp runs. It therefore starts listening
// explicitly, once the base set-up is done.
class TraceTest : public testsupport::CleanEngineTest {
protected:
    void SetUp() override {
        CleanEngineTest::SetUp();
        trace.listen();
    }
    testsupport::TraceRecorder trace;
};

TEST_F(TraceTest, LogLinesAreFormattedWhateverTheirLength) {
    // %2.0f sets a minimum width of two and no decimals, so 12.0 prints as "12" and 345.0 widens
    // to "345".
    engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", 12.0, 345.0);
    // Long enough to show that a line is not cut to a small fixed buffer: the "|7" after the 3000
    // characters must survive.
    const std::string longText(3000, 'x');
    engine::log("%s|%d", longText.c_str(), 7);
    engine::log("with a line break\n");
    ASSERT_EQ(trace.lines().size(), 3u);
    EXPECT_EQ(trace.lines()[0], "log ccp(POSX*12,POSY*345)");
    EXPECT_EQ(trace.lines()[1], "log " + longText + "|7");
    EXPECT_EQ(trace.lines()[2], "log with a line break");  // one event a line
}

TEST_F(TraceTest, AndroidLogAssertionsAndMessageBoxesGoToTheirChannels) {
    engine::androidLog(engine::AndroidLogPriority::Debug, "Velmora", "value %d", 5);
    engine::assertReport("dict != nullptr", "no layout", "Config.cpp", "load", 42);
    std::string shownText, shownTitle;
    engine::setMessageBoxPresenter([&](const std::string& text, const std::string& title) {
        shownText = text;
        shownTitle = title;
    });
    engine::messageBox("Please try again", "Oops");
    ASSERT_EQ(trace.lines().size(), 3u);
    EXPECT_EQ(trace.lines()[0], "alog Velmora value 5");
    // Looks for the pieces of the report one by one, which leaves its wording and order free. The
    // prefix check further down pins the channel to "log".
    for (const char* part : {"dict != nullptr", "no layout", "Config.cpp", "load", "42"})
        EXPECT_NE(trace.lines()[1].find(part), std::string::npos)
            << part << " in " << trace.lines()[1];
    EXPECT_EQ(trace.lines()[1].rfind("log ", 0), 0u);
    // The trace puts the title before the text, the reverse of the argument order of messageBox.
    EXPECT_EQ(trace.lines()[2], "alert Oops | Please try again");
    EXPECT_EQ(shownText, "Please try again");
    EXPECT_EQ(shownTitle, "Oops");
}

TEST_F(Trace, WithoutASinkNothingHappensAndQuotingEscapes) {
    // With no sink the calls below must simply return; there is nowhere for their text to go.
    engine::setTraceSink(nullptr);
    EXPECT_FALSE(engine::hasTraceSink());
    engine::trace("log", "dropped");
    engine::log("dropped %d", 1);
    EXPECT_EQ(engine::traceQuote("plain"), "\"plain\"");
    // Both quotes and backslashes gain a backslash, so a "b" \c becomes "a \"b\" \\c" with the
    // outer quotes added.
    EXPECT_EQ(engine::traceQuote("a \"b\" \\c"), "\"a \\\"b\\\" \\\\c\"");
    EXPECT_EQ(engine::traceQuote(""), "\"\"");
}

TEST_F(Random, OneSeedReplaysEverySource) {
    // Draws 105 values from three sources in a fixed order. std::rand is among them, so seedRandom
    // has to seed the C library generator along with the engine's own.
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 50; ++i) values.push_back(engine::randomUnit());
        for (int i = 0; i < 50; ++i) values.push_back(static_cast<float>(engine::randomInt(360)));
        for (int i = 0; i < 5; ++i) values.push_back(static_cast<float>(std::rand()));
        return values;
    };
    engine::seedRandom(7);
    const std::vector<float> first = draw();
    engine::seedRandom(7);
    EXPECT_EQ(draw(), first);
    engine::seedRandom(8);
    EXPECT_NE(draw(), first);

    engine::seedRandom(1);
    // Starting from the opposite ends lets the first draw replace both. Each outer band of 0.01 is
    // 0.5% of the range of width 2, so 10000 even draws put about 50 in each.
    float low = 1, high = -1;
    for (int i = 0; i < 10000; ++i) {
        const float unit = engine::randomUnit();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
        const float signed_ = engine::randomMinus1To1();
        ASSERT_GE(signed_, -1.0f);
        ASSERT_LT(signed_, 1.0f);
        low = std::min(low, signed_);
        high = std::max(high, signed_);
    }
    EXPECT_LT(low, -0.99f);  // the whole range is used
    EXPECT_GT(high, 0.99f);

    // Whole numbers below a bound: every value comes up, none outside.
    for (const int bound : {2, 3, 10, 360}) {
        std::vector<int> seen(static_cast<size_t>(bound), 0);
        // 200 draws per possible value, 72000 for a bound of 360, make it practically impossible
        // for an even generator to miss one.
        for (int i = 0; i < bound * 200; ++i) {
            const int value = engine::randomInt(bound);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, bound);
            ++seen[static_cast<size_t>(value)];
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 0) << bound;
    }
    EXPECT_EQ(engine::randomInt(1), 0);
    // Zero and negative bounds have no valid range and give 0.
    EXPECT_EQ(engine::randomInt(0), 0);
    EXPECT_EQ(engine::randomInt(-5), 0);
}

TEST_F(NotificationCenter, ObserversMayChangeTheListWhilePosted) {
    auto& center = engine::NotificationCenter::getInstance();
    // Only the addresses matter, as observer identities; the values are never read.
    int keys[3];
    std::vector<std::string> heard;
    // While running, this callback removes itself, removes an observer whose turn has not come and
    // adds a new one. The center must keep the callback alive until it returns, because it goes on
    // using its captures after its own removal.
    center.addObserver(&keys[0], "saved", [&](engine::Ref*) {
        heard.push_back("first");
        center.removeObserver(&keys[0], "saved");
        center.removeObserver(&keys[1], "saved");
        center.addObserver(&keys[2], "saved", [&](engine::Ref*) { heard.push_back("late"); });
    });
    center.addObserver(&keys[1], "saved", [&](engine::Ref*) { heard.push_back("second"); });
    center.addObserver(&keys[1], "other", [&](engine::Ref*) { heard.push_back("other"); });
    center.postNotification("saved");
    // "second" was removed before its turn and is skipped, and "late" joined during the post and
    // has to wait for the next one.
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    center.postNotification("saved");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "late"}));
    EXPECT_EQ(center.observerCount("saved"), 1);
    // Takes the observer off whatever names it has left. keys[1] already lost "saved" in the first
    // post, so this removes its "other" entry.
    center.removeAllObservers(&keys[1]);
    center.removeAllObservers(&keys[2]);
    EXPECT_EQ(center.observerCount("saved"), 0);
    EXPECT_EQ(center.observerCount("other"), 0);
}

// Keeps a tally of living objects through a shared counter, so a test can see when destructors
// run. It holds the child's initial reference and gives it to the pool when it dies.
class Counted : public engine::Ref {
public:
    explicit Counted(int* alive, Counted* child = nullptr) : alive_(alive), child_(child) {
        ++*alive_;
    }
    ~Counted() override {
        --*alive_;
        // Released during a drain: what it hands to the pool goes in the same drain.
        if (child_)
            child_->autorelease();
    }

private:
    int* alive_;
    Counted* child_;
};

TEST_F(Ref, ThePoolReleasesOnceAndObjectsDieAtZero) {
    int alive = 0;
    auto* kept = new Counted(&alive);
    kept->autorelease();
    // The count is now 2 with one release pending, so the drain brings it to 1 and the object
    // lives on.
    kept->retain();
    auto* chained = new Counted(&alive, new Counted(&alive));
    chained->autorelease();
    EXPECT_EQ(alive, 3);
    // Three are alive before this. The drain destroys chained, whose destructor adds its child to
    // the pool, and the child must go in the same drain. Only kept remains, with nothing pending.
    engine::AutoreleasePool::drain();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(engine::AutoreleasePool::pendingCount(), 0u);
    kept->release();
    EXPECT_EQ(alive, 0);
}

class TestApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    int launches = 0;
};

// Creating the application registers it as the instance and destroying it clears that again, hence
// the inner scope. A second run() still returns 0 but does not launch again.
TEST(Application, RunLaunchesOnceAndTheInstanceIsTheOneMade) {
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    {
        TestApp app;
        EXPECT_EQ(engine::Application::getInstance(), &app);
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(app.launches, 1);
    }
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

}  // namespace
