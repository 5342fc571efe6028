package com.tarnwick.velmora;

import org.gameshell.lib.ShellLog;

/** An older shell's activity: everything but showMore, to see the game carry on without it. */
public final class Velmora {
    private static final Velmora instance = new Velmora();

    private Velmora() {}

    public static Velmora getInstance() {
        ShellLog.record("Velmora.getInstance");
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
