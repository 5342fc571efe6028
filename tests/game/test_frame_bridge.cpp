// The bridge to the Java shell: the static methods the game calls and the shell's notices.
#include <functional>

#include "engine/bridge/JniHelper.h"
#include "jni/NativeEntries.h"
#include "shared/GameState.h"
#include "shared/GoogleAnalytics.h"
#include "shared/demoClass.h"
#include "test_frame_fixture.h"

namespace {

// Checks the bridge in both directions through the lines the fixture's trace records. Calls from
// the game to the shell are rows of one table, run once with the Java methods present and once
// with the row's own method missing. Notices from the shell are called directly as native
// functions, and their alerts, store writes and log lines are compared. Several tests compare the
// whole trace, so both an extra line and a changed order fail them.
struct BridgeCall {
    const char* name;
    std::function<void()> call;
    // Serves twice: as the start of the expected trace line and as the key that marks the method
    // missing in the simulated shell, so both must spell it alike.
    const char* classDotMethod;
    // Appended with no separator, so a non-empty value starts with its own space and keeps the
    // quotes: " \"13\"" gives a line ending in call_multilang "13".
    const char* arguments;  // as traced after the method, empty for none
};

// Two tests walk these rows, so a new row is checked with its method present and missing. Each row
// must make exactly one Java call.
const BridgeCall kCalls[] = {
    {"getInstance", [] { demoClass::getInstance(); }, "com/tarnwick/velmora/Velmora.getInstance",
     ""},
    {"ShowMoreButton", [] { demoClass::ORLPromotion_ShowMoreButton(); },
     "com/tarnwick/velmora/Velmora.showMore", ""},
    {"HideMoreButton", [] { demoClass::ORLPromotion_HideMoreButton(); },
     "com/tarnwick/velmora/Velmora.hideMore", ""},
    {"ShowHomeScreenPopup(true)", [] { demoClass::ORLPromotion_ShowHomeScreenPopup(true); },
     "com/tarnwick/velmora/Velmora.mainScreenTrue", ""},
    {"ShowHomeScreenPopup(false)", [] { demoClass::ORLPromotion_ShowHomeScreenPopup(false); },
     "com/tarnwick/velmora/Velmora.mainScreenFalse", ""},
    // Whatever number it is given, the one language column goes to the shell.
    {"My_LanguageCodeIs(5)", [] { demoClass::My_LanguageCodeIs(5); },
     "com/tarnwick/velmora/Velmora.call_multilang", " \"13\""},
    {"My_LanguageCodeIs(13)", [] { demoClass::My_LanguageCodeIs(13); },
     "com/tarnwick/velmora/Velmora.call_multilang", " \"13\""},
    {"ShowFullScreenAd", [] { demoClass::ShowFullScreenAd(); },
     "org/gameshell/lib/ShellActivity.showInterstitialAd", ""},
    {"Open_Share_Sheet", [] { demoClass::Open_Share_Sheet(); },
     "com/plumvale/jni/AndroidJNI.SaveImageAndroidJNI", " \"Image_Save.png\""},
    {"setTrackerWithTrackingId", [] { GoogleAnalytics::setTrackerWithTrackingId("UA-1-2"); },
     "org/gameshell/lib/ShellGoogleAnalytics.setTrackerWithTrackingId", " \"UA-1-2\""},
    {"sendScreen", [] { GoogleAnalytics::sendScreen(AnalyticsScreen::LevelScreen); },
     "org/gameshell/lib/ShellGoogleAnalytics.sendScreen", " \"Velmora_LevelScreen\""},
};

using BridgeTest = FrameTest;

TEST_F(BridgeTest, EachOperationCallsItsJavaMethod) {
    for (const BridgeCall& c : kCalls) {
        SCOPED_TRACE(c.name);
        // Drops the previous row's lines, which would otherwise be counted as this row's calls.
        trace.clear();
        c.call();
        const std::vector<std::string> calls = trace.startingWith("java ");
        // An assertion that stops the test, since the next line indexes the first call.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], std::string("java ") + c.classDotMethod + c.arguments);
        EXPECT_TRUE(trace.startingWith("java-missing").empty());
    }
}

TEST_F(BridgeTest, AMissingMethodSkipsTheCallQuietly) {
    for (const BridgeCall& c : kCalls) {
        SCOPED_TRACE(c.name);
        // Undoes the previous row's setting, so that this row runs with just its own method
        // missing.
        engine::SimulatedShell::getInstance().reset();
        engine::SimulatedShell::getInstance().setMissing(c.classDotMethod);
        trace.clear();
        c.call();
        // The space after "java" matters: without it the prefix would also match the java-missing
        // line expected next.
        EXPECT_TRUE(trace.startingWith("java ").empty());
        EXPECT_TRUE(trace.has(std::string("java-missing ") + c.classDotMethod));
        // Only the analytics bridge says anything about it, on the Android log.
        for (const std::string& line : trace.startingWith("log ")) ADD_FAILURE() << line;
    }
}

TEST_F(BridgeTest, AnalyticsLogsWhatItCouldNotFind) {
    engine::SimulatedShell::getInstance().setAllMissing(true);
    GoogleAnalytics::sendScreen(AnalyticsScreen::MainScreen);
    GoogleAnalytics::setTrackerWithTrackingId("UA-1-2");
    // sendScreen writes its "called" line before the lookup, while setTrackerWithTrackingId writes
    // only on failure, hence five lines for two calls.
    const std::vector<std::string> expected = {
        "alog GoogleAnalyticsJni called",
        "java-missing org/gameshell/lib/ShellGoogleAnalytics.sendScreen",
        "alog GoogleAnalyticsJni Failed to find static method of sendScreen",
        "java-missing org/gameshell/lib/ShellGoogleAnalytics.setTrackerWithTrackingId",
        "alog GoogleAnalyticsJni Failed to find static method of setTrackerWithTrackingId",
    };
    EXPECT_EQ(trace.lines(), expected);
}

TEST_F(BridgeTest, SendScreenWritesCalledBeforeTheCall) {
    GoogleAnalytics::sendScreen(AnalyticsScreen::SpaView);
    const std::vector<std::string> expected = {
        "alog GoogleAnalyticsJni called",
        "java org/gameshell/lib/ShellGoogleAnalytics.sendScreen \"Velmora_SpaView\"",
    };
    EXPECT_EQ(trace.lines(), expected);
}

TEST_F(BridgeTest, AdColonyNoticesShowAnAlertAndStoreTheAvailability) {
    // Sent twice to show that a repeated notice raises its alert again: the count is 2, not 1.
    native::isAdColonyAdAvailable();
    native::isAdColonyAdAvailable();
    EXPECT_EQ(trace.count("alert AdColony ad Available | AdColony ad Available"), 2);
    EXPECT_TRUE(
        engine::SettingsStore::getInstance().getBoolForKey(StoreKey::IsAdColonyAdAvailable));

    // Leaves only the lines of the video notice for the exact comparison below.
    trace.clear();
    native::adColonyVideoShown();
    const std::vector<std::string> expected = {
        "alert AdColony Video Compelte | AdColony Video Compelte",
        "store set isAdColonyAdAvailable bool false",
        "store flush",
    };
    EXPECT_EQ(trace.lines(), expected);
    EXPECT_FALSE(
        engine::SettingsStore::getInstance().getBoolForKey(StoreKey::IsAdColonyAdAvailable));
}

TEST_F(BridgeTest, EveryAvailabilityWriteIsFlushed) {
    native::isAdColonyAdAvailable();
    // The flush must follow the write, as the list is compared in order.
    const std::vector<std::string> expected = {
        "alert AdColony ad Available | AdColony ad Available",
        "store set isAdColonyAdAvailable bool true",
        "store flush",
    };
    EXPECT_EQ(trace.lines(), expected);
}

TEST_F(BridgeTest, ShareCallbackLogsSharingDone) {
    native::saveShareCallback();
    EXPECT_EQ(trace.lines(), std::vector<std::string>{"log Sharing Done"});
}

TEST_F(BridgeTest, LoadWithoutAJvmReportsVersionOnePointFour) {
    // The JNI version holds the major number in the upper 16 bits and the minor in the lower, so
    // 0x00010004 is 1.4. It is returned even for a null VM, which then stays null in the helper.
    EXPECT_EQ(native::onLoad(nullptr), 0x00010004);
    EXPECT_EQ(engine::JniHelper::getJavaVM(), nullptr);
}

}  // namespace
