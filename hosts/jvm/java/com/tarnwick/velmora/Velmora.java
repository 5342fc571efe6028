package com.tarnwick.velmora;

import org.gameshell.lib.ShellLog;

/** The app's activity as the native side sees it: promotion button and popup, back key, language. */
public final class Velmora {
    private static final Velmora instance = new Velmora();

    private Velmora() {}

    public static Velmora getInstance() {
        ShellLog.record("Velmora.getInstance");
        return instance;
    }

    public static Velmora showMore() {
        ShellLog.record("Velmora.showMore");
        return instance;
    }

    public static Velmora hideMore() {
        ShellLog.record("Velmora.hideMore");
        return instance;
    }

    public static Velmora mainScreenTrue() {
        ShellLog.record("Velmora.mainScreenTrue");
        return instance;
    }

    public static Velmora mainScreenFalse() {
        ShellLog.record("Velmora.mainScreenFalse");
        return null;
    }

    public static void call_multilang(String languageCode) {
        ShellLog.record("Velmora.call_multilang", languageCode);
    }
}
