// The shell's calls into the native side as plain C++. The exported JNI functions are thin
// wrappers over these; hosts without a JVM (the headless runner, the desktop window) call
// them directly, so every host goes through the same code path.
#pragma once

#include <jni.h>

#include <string>

// The shell's renderer class is org/gameshell/lib/ShellRenderer with the static natives
//   nativeSetPaths(String assetsDir, String writableDir), nativeInit(int w, int h),
//   nativeRender(), nativeTouchesBegin/Move/End/Cancel(int id, float x, float y),
//   nativeKeyBack(), nativeOnPause(), nativeOnResume();
// the bridge class com/plumvale/jni/AndroidJNI has the natives saveShareCallback(),
//   ScaleMyView(String), isAdColonyAdAvailable(), AdColonyVideoShown().
// Message boxes go to org/gameshell/lib/ShellActivity.showMessageBox(String title, String text).
namespace native {

// Called with the surface's size at every nativeInit, before the engine touches GL: a shell
// that has no GL of its own (the JVM shell) makes its context current here and points the
// renderer at the framebuffer that stands in for the screen.
using SurfaceHook = void (*)(int width, int height);
void setSurfaceHook(SurfaceHook hook);

// Where the content and the writable folder are (before the first rendererInit).
void setPaths(const std::string& assetsDir, const std::string& writableDir);

// JNI_OnLoad: hands the VM (null without a JVM) to the engine.
jint onLoad(JavaVM* vm);
// The renderer's nativeInit: first call starts the app; later calls re-initialise GL and post
// "event_come_to_foreground".
void rendererInit(int width, int height);
// One frame of the fixed frame interval.
void rendererDrawFrame();
// View coordinates of the frame (pixels, y down).
void touchesBegin(int id, float x, float y);
void touchesMove(int id, float x, float y);
void touchesEnd(int id, float x, float y);
void touchesCancel(int id, float x, float y);
void keyBack();
// The app leaves / returns to the foreground.
void onPause();
void onResume();

// Natives of the shell's bridge class.
void saveShareCallback();
void scaleMyView(const std::string& value);
void isAdColonyAdAvailable();
void adColonyVideoShown();

}  // namespace native
