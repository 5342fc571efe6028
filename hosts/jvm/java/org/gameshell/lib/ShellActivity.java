package org.gameshell.lib;

/** The shell's activity: the full-screen advertisement and the native message box. */
public final class ShellActivity {
    private ShellActivity() {}

    public static void showInterstitialAd() {
        ShellLog.record("ShellActivity.showInterstitialAd");
    }

    public static void showMessageBox(String title, String text) {
        ShellLog.record("ShellActivity.showMessageBox", title, text);
    }
}
