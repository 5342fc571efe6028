package org.gameshell.lib;

/** The analytics service's side of the bridge. */
public final class ShellGoogleAnalytics {
    private ShellGoogleAnalytics() {}

    public static void setTrackerWithTrackingId(String trackingId) {
        ShellLog.record("ShellGoogleAnalytics.setTrackerWithTrackingId", trackingId);
    }

    public static void sendScreen(String screenName) {
        ShellLog.record("ShellGoogleAnalytics.sendScreen", screenName);
    }
}
