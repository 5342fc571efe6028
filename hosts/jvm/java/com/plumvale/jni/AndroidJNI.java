package com.plumvale.jni;

import java.io.File;
import org.gameshell.lib.GrownUpGate;
import org.gameshell.lib.ShellLog;
import org.gameshell.lib.ShellRenderer;

/** The bridge class: the share sheet on the Java side, and the shell's notices to the native side. */
public final class AndroidJNI {
    private AndroidJNI() {}

    /**
     * Shares a picture the native side saved in the writable folder, once a grown-up passed the
     * gate; records the call, whether the file is there, and what was shared. Refused, nothing
     * is shared and the native side hears nothing, as from a share sheet closed without a choice.
     */
    public static void SaveImageAndroidJNI(String fileName) {
        boolean exists = new File(ShellRenderer.writableDir(), fileName).isFile();
        ShellLog.record("AndroidJNI.SaveImageAndroidJNI", fileName, exists ? "exists" : "missing");
        if (exists && GrownUpGate.ask("share the picture")) {
            ShellLog.record("AndroidJNI.shared", fileName);
        }
    }

    public static native void saveShareCallback();
    public static native void ScaleMyView(String value);
    public static native void isAdColonyAdAvailable();
    public static native void AdColonyVideoShown();
}
