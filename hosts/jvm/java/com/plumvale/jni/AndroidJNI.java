package com.plumvale.jni;

import java.io.File;
import org.gameshell.lib.ShellLog;
import org.gameshell.lib.ShellRenderer;

/** The bridge class: the share sheet on the Java side, and the shell's notices to the native side. */
public final class AndroidJNI {
    private AndroidJNI() {}

    /** Shares a picture the native side saved in the writable folder; records whether it is there. */
    public static void SaveImageAndroidJNI(String fileName) {
        boolean exists = new File(ShellRenderer.writableDir(), fileName).isFile();
        ShellLog.record("AndroidJNI.SaveImageAndroidJNI", fileName, exists ? "exists" : "missing");
    }

    public static native void saveShareCallback();
    public static native void ScaleMyView(String value);
    public static native void isAdColonyAdAvailable();
    public static native void AdColonyVideoShown();
}
