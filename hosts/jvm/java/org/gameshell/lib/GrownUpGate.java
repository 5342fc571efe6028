package org.gameshell.lib;

/**
 * The grown-up's gate, asked before anything that leaves the game or could cost money: the
 * share sheet and the full-screen advertisement. On by default. A phone's shell shows a
 * question a young child cannot answer by tapping at random; this stand-in has no screen, so
 * whoever plays the grown-up answers through {@link #answerWith}. Nobody there is a refusal.
 * Every question is recorded ("GrownUpGate.ask(what)"), with its answer ("GrownUpGate.passed"
 * or "GrownUpGate.refused").
 */
public final class GrownUpGate {
    /** Who answers the gate: true to let `what` go ahead. */
    public interface GrownUp {
        boolean lets(String what);
    }

    private static final GrownUp NOBODY = what -> false;
    private static GrownUp grownUp = NOBODY;
    private static boolean on = true;

    private GrownUpGate() {}

    /** Whether `what` may go ahead: always with the gate off, else as the grown-up answers. */
    public static synchronized boolean ask(String what) {
        if (!on) {
            return true;
        }
        ShellLog.record("GrownUpGate.ask", what);
        boolean passed = grownUp.lets(what);
        ShellLog.record(passed ? "GrownUpGate.passed" : "GrownUpGate.refused", what);
        return passed;
    }

    /** The grown-up from now on; null: nobody (every question refused). */
    public static synchronized void answerWith(GrownUp answering) {
        grownUp = answering == null ? NOBODY : answering;
    }

    /** A shell for grown-ups only may switch the gate off. */
    public static synchronized void setOn(boolean gateOn) {
        on = gateOn;
    }
}
