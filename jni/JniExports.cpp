// The library's exported JNI functions: thin wrappers that turn Java values into C++ ones and
// hand them to the native entries.
#include <jni.h>

#include <string>

#include "engine/bridge/JniHelper.h"
#include "jni/NativeEntries.h"

namespace {

// A null env or string gives an empty result, so a null path or value from Java reaches the native
// entries as "".
std::string toString(JNIEnv* env, jstring text) {
    if (!env || !text)
        return std::string();
    return engine::JniHelper::jstringToString(env, text);
}

}  // namespace

extern "C" {

// The VM runs this when the library loads and reads the result as the JNI version needed, here
// JNI_VERSION_1_4.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    return native::onLoad(vm);
}

// ---- org/gameshell/lib/ShellRenderer

JNIEXPORT void JNICALL Java_org_gameshell_lib_ShellRenderer_nativeSetPaths(JNIEnv* env, jclass,
                                                                           jstring assetsDir,
                                                                           jstring writableDir) {
    // Both folders are set before setPaths reloads the settings store.
    native::setPaths(toString(env, assetsDir), toString(env, writableDir));
}

// Runs for every new surface, not just the first. If either side is outside 1 to 16384, both are
// replaced: 0 x 1280 on the first call becomes 768 x 1024.
JNIEXPORT void JNICALL Java_org_gameshell_lib_ShellRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                       jint height) {
    native::rendererInit(width, height);
}

// Each call passes a fixed 1/60 s to the main loop, whatever time really went by: 30 calls in a
// second pass only 0.5 s.
JNIEXPORT void JNICALL Java_org_gameshell_lib_ShellRenderer_nativeRender(JNIEnv*, jclass) {
    native::rendererDrawFrame();
}

// Carries one pointer, so an event with several needs a call for each.
JNIEXPORT void JNICALL Java_org_gameshell_lib_ShellRenderer_nativeTouchesBegin(JNIEnv*, jclass,
                                                                               jint id, jfloat x,
                                                                               jfloat y) {
    native::touchesBegin(id, x, y);
}

JNIEXPORT void JNICALL Java_org_gameshell_lib_ShellRenderer_nativeTouchesMove(JNIEnv*, jclass,
                                                                              jint id, jfloat x,
                                                                              jfloat y) {
    native::touchesMove(id, x, y);
}

JNIEXPORT void JNICALL Java_org_gameshell_lib_ShellRenderer_nativeTouchesEnd(JNIEnv*, jclass,
                                                                             jint id, jfloat x,
                                                                             jfloat y) {
    native::touchesEnd(id, x, y);
}

JNIEXPORT void JNICALL Java_org_gameshell_lib_ShellRenderer_nativeTouchesCancel(JNIEnv*, jclass,
                                                                                jint id, jfloat x,
                                                                                jfloat y) {
    native::touchesCancel(id, x, y);
}

JNIEXPORT void JNICALL Java_org_gameshell_lib_ShellRenderer_nativeKeyBack(JNIEnv*, jclass) {
    native::keyBack();
}

// Keeps the render textures' contents before telling the app, so call it while the GL context
// still exists.
JNIEXPORT void JNICALL Java_org_gameshell_lib_ShellRenderer_nativeOnPause(JNIEnv*, jclass) {
    native::onPause();
}

// Restores no GL state; after a lost context that is left to another nativeInit.
JNIEXPORT void JNICALL Java_org_gameshell_lib_ShellRenderer_nativeOnResume(JNIEnv*, jclass) {
    native::onResume();
}

// ---- com/plumvale/jni/AndroidJNI

JNIEXPORT void JNICALL Java_com_plumvale_jni_AndroidJNI_saveShareCallback(JNIEnv*, jclass) {
    native::saveShareCallback();
}

JNIEXPORT void JNICALL Java_com_plumvale_jni_AndroidJNI_ScaleMyView(JNIEnv* env, jclass,
                                                                    jstring value) {
    // The converted string lives only until this call returns.
    native::scaleMyView(toString(env, value));
}

// Reports rather than asks: it returns nothing, shows a message box, then stores and flushes a
// true flag.
JNIEXPORT void JNICALL Java_com_plumvale_jni_AndroidJNI_isAdColonyAdAvailable(JNIEnv*, jclass) {
    native::isAdColonyAdAvailable();
}

// Clears the flag that isAdColonyAdAvailable sets.
JNIEXPORT void JNICALL Java_com_plumvale_jni_AndroidJNI_AdColonyVideoShown(JNIEnv*, jclass) {
    native::adColonyVideoShown();
}

}  // extern "C"
