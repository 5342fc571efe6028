package org.gameshell.lib;

/**
 * The shell's GL renderer: it hands the native side its folders, its surface, its frames, the
 * finger (in view coordinates: pixels of the surface, origin top left) and the lifecycle. This
 * shell has no GL of its own; the library makes an offscreen context when none is current.
 */
public final class ShellRenderer {
    private static String writableDir = "";

    private ShellRenderer() {}

    /** The folders, before the first surface; the writable one is kept for the share sheet. */
    public static void setPaths(String assetsDir, String writable) {
        writableDir = writable;
        nativeSetPaths(assetsDir, writable);
    }

    public static String writableDir() {
        return writableDir;
    }

    public static native void nativeSetPaths(String assetsDir, String writableDir);
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesCancel(int id, float x, float y);
    public static native void nativeKeyBack();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
}
