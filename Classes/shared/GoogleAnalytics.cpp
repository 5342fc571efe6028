#include "shared/GoogleAnalytics.h"

#include "engine/base/Log.h"
#include "engine/bridge/JniHelper.h"

namespace {

constexpr const char* kAnalyticsClass = "org/gameshell/lib/ShellGoogleAnalytics";
constexpr const char* kLogTag = "GoogleAnalyticsJni";

// The one shape of every analytics call: a static void method taking one string.
void callAnalytics(const char* method, const char* argument) {
    engine::JniMethodInfo info;
    if (!engine::JniHelper::getStaticMethodInfo(info, kAnalyticsClass, method,
                                                "(Ljava/lang/String;)V")) {
        engine::androidLog(engine::AndroidLogPriority::Debug, kLogTag,
                           "Failed to find static method of %s", method);
        return;
    }
    engine::JniHelper::callStaticMethodWithStrings(info, {argument});
    engine::JniHelper::releaseMethodInfo(info);
}

// One C function per analytics operation, as the shell's analytics class expects them.
void setTrackerWithTrackingIdJNI(const char* trackingId) {
    callAnalytics("setTrackerWithTrackingId", trackingId);
}

void sendScreenJNI(const char* screenName) {
    engine::androidLog(engine::AndroidLogPriority::Debug, kLogTag, "called");
    callAnalytics("sendScreen", screenName);
}

}  // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& trackingId) {
    setTrackerWithTrackingIdJNI(trackingId.c_str());
}

void GoogleAnalytics::sendScreen(const std::string& screenName) {
    sendScreenJNI(screenName.c_str());
}
