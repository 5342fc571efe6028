/*
 * Checks the bridge to Java with a simulated shell in place of a real Java environment. A call
 * takes three steps: look the method up into a JniMethodInfo, call it with string arguments,
 * release the info. Successful calls appear on the "java" trace channel and failed lookups on
 * "java-missing", while arguments that do not fit the signature produce a log line instead. The
 * shell is shared, so methods marked missing stay so until it is reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bridge/JniHelper.h"
#include "support/CleanEngineTest.h"
#include "support/TraceRecorder.h"

using engine::JniHelper;
using engine::JniMethodInfo;
using engine::SimulatedShell;
using testsupport::TraceRecorder;

namespace {

// Class names use slashes, as JNI lookups expect; trace lines add the method after a dot.
constexpr const char* kShell = "com/tarnwick/velmora/Velmora";
// Takes no arguments and returns an object, so a call by this signature carries an empty argument
// list.
constexpr const char* kSelf = "()Lcom/tarnwick/velmora/Velmora;";
constexpr const char* kTakesString = "(Ljava/lang/String;)V";

// The game's pattern: look up, call if found, release.
void callShell(const char* className, const char* method, const char* signature,
               const std::vector<std::string>& args = {}) {
    JniMethodInfo info;
    // The info is used and released only after a successful lookup; a failed one leaves nothing to
    // release.
    if (JniHelper::getStaticMethodInfo(info, className, method, signature)) {
        JniHelper::callStaticMethodWithStrings(info, args);
        JniHelper::releaseMethodInfo(info);
    }
}

using SimulatedShellTest = testsupport::CleanEngineTest;

TEST_F(SimulatedShellTest, CallsAreTracedWithTheirStringArguments) {
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
        std::vector<std::string> args;
        std::string line;
    };
    // An expected line is class, dot, method, then each argument in quotes after a space. An empty
    // argument still shows as "", so the number of arguments can be read from the line. Signatures
    // that return an object or a string are traced like those returning nothing.
    const std::vector<Case> cases = {
        {kShell,
         "call_multilang",
         kTakesString,
         {"13"},
         "com/tarnwick/velmora/Velmora.call_multilang \"13\""},
        {kShell, "showMore", kSelf, {}, "com/tarnwick/velmora/Velmora.showMore"},
        {"org/gameshell/lib/ShellActivity",
         "showInterstitialAd",
         "()V",
         {},
         "org/gameshell/lib/ShellActivity.showInterstitialAd"},
        {"com/plumvale/jni/AndroidJNI",
         "SaveImageAndroidJNI",
         kTakesString,
         {"Image_Save.png"},
         "com/plumvale/jni/AndroidJNI.SaveImageAndroidJNI \"Image_Save.png\""},
        {"a/B",
         "two",
         "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
         {"x", ""},
         "a/B.two \"x\" \"\""},
        {"a/B",
         "quoted",
         kTakesString,
         {"say \"hi\""},
         "a/B.quoted " + engine::traceQuote("say \"hi\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new recorder for each case keeps the lines of earlier cases out of the comparison.
        TraceRecorder capture;
        JniMethodInfo info;
        ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, c.className, c.method, c.signature));
        // No Java runs here, so the lookup succeeds with a null environment, and code using the
        // info cannot count on env being set.
        EXPECT_EQ(info.env, nullptr);
        EXPECT_EQ(info.className, c.className);
        EXPECT_EQ(info.methodName, c.method);
        JniHelper::callStaticMethodWithStrings(info, c.args);
        JniHelper::releaseMethodInfo(info);
        EXPECT_EQ(capture.on("java"), std::vector<std::string>{c.line});
        EXPECT_TRUE(capture.on("java-missing").empty());
    }
}

TEST_F(SimulatedShellTest, MissingMethodIsSkippedAndTraced) {
    // The key is class, dot, method, without the signature. Both parts have to match: hideMore on
    // the same class and showMore on another class are still found below.
    SimulatedShell::getInstance().setMissing("com/tarnwick/velmora/Velmora.showMore");
    TraceRecorder capture;
    JniMethodInfo info;
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, kShell, "showMore", kSelf));
    // Even a caller that ignores the answer calls nothing.
    JniHelper::callStaticMethodWithStrings(info);
    callShell(kShell, "hideMore", kSelf);
    callShell("other/Class", "showMore", kSelf);
    // One entry, from the lookup; the call made with the unfilled info adds none.
    EXPECT_EQ(capture.on("java-missing"),
              std::vector<std::string>{"com/tarnwick/velmora/Velmora.showMore"});
    EXPECT_EQ(capture.on("java"), (std::vector<std::string>{"com/tarnwick/velmora/Velmora.hideMore",
                                                            "other/Class.showMore"}));
}

TEST_F(SimulatedShellTest, AllMissingFailsEveryLookupUntilReset) {
    SimulatedShell::getInstance().setAllMissing(true);
    {
        // The inner scope ends this recorder before the second one starts after the reset.
        TraceRecorder capture;
        callShell(kShell, "call_multilang", kTakesString, {"13"});
        callShell("org/gameshell/lib/ShellGoogleAnalytics", "sendScreen", kTakesString,
                  {"Velmora_MainScreen"});
        EXPECT_TRUE(capture.on("java").empty());
        EXPECT_EQ(capture.on("java-missing"),
                  (std::vector<std::string>{"com/tarnwick/velmora/Velmora.call_multilang",
                                            "org/gameshell/lib/ShellGoogleAnalytics.sendScreen"}));
    }
    // Clears the all-missing switch, so the lookup that failed above now succeeds and its call is
    // traced.
    SimulatedShell::getInstance().reset();
    TraceRecorder capture;
    callShell(kShell, "call_multilang", kTakesString, {"13"});
    EXPECT_EQ(capture.on("java").size(), 1u);
}

TEST_F(SimulatedShellTest, ArgumentsThatDoNotFitTheSignatureAreNotCalled) {
    struct Case {
        const char* signature;
        std::vector<std::string> args;
    };
    // In order: an argument too few, one too many, a parameter that is not a string, a signature
    // without a return type, and text that is no signature. Each must give exactly one log line
    // and no "java" line.
    const std::vector<Case> cases = {
        {kTakesString, {}},      {"()V", {"extra"}},
        {"(I)V", {"1"}},         {"(Ljava/lang/String;)", {"x"}},
        {"not a signature", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        TraceRecorder capture;
        callShell("a/B", "m", c.signature, c.args);
        EXPECT_TRUE(capture.on("java").empty());
        EXPECT_EQ(capture.logs().size(), 1u);
    }
}

TEST_F(SimulatedShellTest, NullNamesAreMissing) {
    TraceRecorder capture;
    JniMethodInfo info;
    // A null class or method name fails the lookup like an unknown one and is still traced, so two
    // lines are expected.
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, nullptr, "m", "()V"));
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "a/B", nullptr, "()V"));
    EXPECT_EQ(capture.on("java-missing").size(), 2u);
}

TEST(JniHelper, NoJavaMeansNoEnvironmentAndEmptyStrings) {
    // Without a Java VM there is no environment to obtain, so getEnv() has to return null.
    JniHelper::setJavaVM(nullptr);
    EXPECT_EQ(JniHelper::getJavaVM(), nullptr);
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    // Both the environment and the string are null here, so the conversion must answer before it
    // uses either.
    EXPECT_EQ(JniHelper::jstringToString(nullptr, nullptr), "");
}

}  // namespace
