#include "shared/demoClass.h"

#include <string>
#include <vector>

#include "engine/bridge/JniHelper.h"

namespace {

constexpr const char* kVelmoraClass = "com/tarnwick/velmora/Velmora";
constexpr const char* kShellActivityClass = "org/gameshell/lib/ShellActivity";
constexpr const char* kAndroidJniClass = "com/plumvale/jni/AndroidJNI";

// The shell's promotion methods all share the signature of its getInstance.
constexpr const char* kVelmoraObjectSignature = "()Lcom/tarnwick/velmora/Velmora;";
constexpr const char* kStringArgSignature = "(Ljava/lang/String;)V";
constexpr const char* kNoArgSignature = "()V";

// The one language column the game has.
constexpr const char* kLanguageColumn = "13";

// Fire and forget: a shell that lacks the method simply does not get the call.
void callStatic(const char* className, const char* method, const char* signature,
                const std::vector<std::string>& args = {}) {
    engine::JniMethodInfo info;
    if (!engine::JniHelper::getStaticMethodInfo(info, className, method, signature)) {
        return;
    }
    engine::JniHelper::callStaticMethodWithStrings(info, args);
    engine::JniHelper::releaseMethodInfo(info);
}

}  // namespace

void demoClass::getInstance() {
    callStatic(kVelmoraClass, "getInstance", kVelmoraObjectSignature);
}

void demoClass::ORLPromotion_ShowMoreButton() {
    callStatic(kVelmoraClass, "showMore", kVelmoraObjectSignature);
}

void demoClass::ORLPromotion_HideMoreButton() {
    callStatic(kVelmoraClass, "hideMore", kVelmoraObjectSignature);
}

void demoClass::ORLPromotion_ShowHomeScreenPopup(bool show) {
    callStatic(kVelmoraClass, show ? "mainScreenTrue" : "mainScreenFalse", kVelmoraObjectSignature);
}

void demoClass::My_LanguageCodeIs(int /*language*/) {
    callStatic(kVelmoraClass, "call_multilang", kStringArgSignature, {kLanguageColumn});
}

void demoClass::ShowFullScreenAd() {
    callStatic(kShellActivityClass, "showInterstitialAd", kNoArgSignature);
}

void demoClass::Open_Share_Sheet() {
    callStatic(kAndroidJniClass, "SaveImageAndroidJNI", kStringArgSignature, {kSharedPicture});
}

// demoClass::ScaleMyView_Global lives with the rest of the banner squeeze in
// SceneReplacement.cpp.
