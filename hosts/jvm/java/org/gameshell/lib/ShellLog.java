package org.gameshell.lib;

import java.util.ArrayList;
import java.util.List;

/** Every call the native side made into the shell, in order, as "Class.method(arg, ...)". */
public final class ShellLog {
    private static final List<String> calls = new ArrayList<>();

    private ShellLog() {}

    public static synchronized void record(String classDotMethod, String... args) {
        calls.add(classDotMethod + "(" + String.join(", ", args) + ")");
    }

    public static synchronized List<String> calls() {
        return new ArrayList<>(calls);
    }

    public static synchronized void clear() {
        calls.clear();
    }
}
