package org.gameshell.lib;

/** The shell's activity: the full-screen advertisement and the native message box. */
public final class ShellActivity {
    private ShellActivity() {}

    /** The advertisement shows only once a grown-up passed the gate; the call is recorded either way. */
    public static void showInterstitialAd() {
        ShellLog.record("ShellActivity.showInterstitialAd");
        if (GrownUpGate.ask("show an advert")) {
            ShellLog.record("ShellActivity.advertShown");
        }
    }

    public static void showMessageBox(String title, String text) {
        ShellLog.record("ShellActivity.showMessageBox", title, text);
    }
}
