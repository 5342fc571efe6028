// The JVM shell hands the library a surface size but no GL of its own: when the library is
// loaded, it installs the headless context as the surface hook, so every nativeInit draws
// into an offscreen framebuffer of the surface's size.
#include "hosts/shared/HeadlessGL.h"
#include "jni/NativeEntries.h"

namespace {

struct SurfaceHookInstaller {
    SurfaceHookInstaller() { native::setSurfaceHook(&hosts::attachHeadlessSurface); }
};

const SurfaceHookInstaller installer;

}  // namespace
