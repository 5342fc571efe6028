// The game tests stand where the JVM shell stands: no host makes a GL context, so the same
// surface hook as the shell's library makes one at the first nativeInit and resizes it at
// every new surface.
#include "hosts/shared/HeadlessGL.h"
#include "jni/NativeEntries.h"

namespace {

struct SurfaceHookInstaller {
    SurfaceHookInstaller() { native::setSurfaceHook(&hosts::attachHeadlessSurface); }
};

const SurfaceHookInstaller installer;

}  // namespace
