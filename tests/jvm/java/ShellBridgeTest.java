import com.plumvale.jni.AndroidJNI;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.stream.Stream;
import javax.xml.parsers.DocumentBuilderFactory;
import org.gameshell.lib.GrownUpGate;
import org.gameshell.lib.ShellLog;
import org.gameshell.lib.ShellRenderer;
import org.w3c.dom.Element;
import org.w3c.dom.NodeList;

/**
 * A real JVM plays the Android shell over libvelmora_jni: the library loads, the launch calls
 * the shell, frames and touches in view coordinates drive the game from the splash to the
 * main screen, and the shell's notices reach the native side.
 *
 *   java -Djava.library.path=DIR -Dvelmora.assets=DIR -Dvelmora.trackingId=ID \
 *        ShellBridgeTest full|without-showmore
 *
 * VELMORA_TRACE_FILE names the file the library writes its trace to (audio, store, bridge).
 */
public final class ShellBridgeTest {
    // The surface handed to nativeInit; touches are in its pixels.
    private static final int WIDTH = 768;
    private static final int HEIGHT = 1024;
    private static final int FRAMES_PER_SECOND = 60;

    // Design points (768 x 1024, origin bottom left) of what the test taps, from dumps of
    // the screens in the headless runner.
    private static final float[] SPLASH_PLAY = {398, 177};
    private static final float[] MAIN_PLAY = {524, 416};
    private static final float[] MAIN_PANEL_TOGGLE = {57, 970};
    private static final float[] MAIN_PANEL_SHARE = {364, 970};

    private static int failures = 0;
    private static Path traceFile;
    private static Path writable;

    public static void main(String[] args) throws Exception {
        String mode = args.length > 0 ? args[0] : "full";
        traceFile = Paths.get(System.getenv("VELMORA_TRACE_FILE"));
        Files.deleteIfExists(traceFile);
        writable = Files.createTempDirectory("velmora-jvm-");
        try {
            // The JVM refuses a library whose JNI_OnLoad asks for a version it does not know.
            System.loadLibrary("velmora_jni");
            ShellRenderer.setPaths(System.getProperty("velmora.assets"), writable.toString());
            if (mode.equals("full")) {
                fullShell();
            } else {
                shellWithoutShowMore();
            }
        } finally {
            deleteTree(writable);
        }
        System.out.println(failures == 0 ? "all checks passed" : failures + " check(s) failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    private static void fullShell() throws Exception {
        ShellRenderer.nativeInit(WIDTH, HEIGHT);
        String trackingId = System.getProperty("velmora.trackingId");
        check(count("ShellGoogleAnalytics.setTrackerWithTrackingId(" + trackingId + ")") == 1,
                "the launch hands the tracker its identifier " + trackingId);
        check(count("Velmora.call_multilang(13)") == 1, "the launch passes the language \"13\"");

        seconds(0.5);
        tap(SPLASH_PLAY);
        seconds(2);
        checkInOrder("the main screen sends its screen name, then asks for the promotion button",
                "ShellGoogleAnalytics.sendScreen(Velmora_MainScreen)", "Velmora.showMore()");

        // Capture and share from the main screen's corner panel.
        tap(MAIN_PANEL_TOGGLE);
        seconds(1.5);
        tap(MAIN_PANEL_SHARE);
        seconds(0.5);
        check(count("AndroidJNI.SaveImageAndroidJNI(Image_Save.png, exists)") == 1,
                "the share sheet gets \"Image_Save.png\" once the picture is saved");
        check(new File(writable.toFile(), "Image_Save.png").length() > 0,
                "the picture is in the writable folder");
        // The gate is on by default, and with no grown-up there nothing is shared.
        check(count("GrownUpGate.ask(share the picture)") == 1
                        && count("GrownUpGate.refused(share the picture)") == 1
                        && count("AndroidJNI.shared(Image_Save.png)") == 0,
                "the share waits for a grown-up, and nobody there refuses it");
        check(!traceHas("log Sharing Done"), "a refused share tells the native side nothing");
        // A grown-up answers: the next share goes through, once.
        GrownUpGate.answerWith(what -> what.equals("share the picture"));
        seconds(2.5);
        tap(MAIN_PANEL_SHARE);
        seconds(0.5);
        check(count("GrownUpGate.passed(share the picture)") == 1
                        && count("AndroidJNI.shared(Image_Save.png)") == 1,
                "a grown-up's answer lets the share go through once");
        GrownUpGate.answerWith(null);
        AndroidJNI.saveShareCallback();
        check(traceHas("log Sharing Done"), "saveShareCallback reaches the native side");

        AndroidJNI.ScaleMyView("89");
        seconds(1);
        check(Math.abs(Float.parseFloat(setting("Scale_Ratio")) - 0.91f) < 1e-6,
                "ScaleMyView(\"89\") stores Scale_Ratio 0.91, read " + setting("Scale_Ratio"));

        String available = "ShellActivity.showMessageBox(AdColony ad Available, AdColony ad Available)";
        AndroidJNI.isAdColonyAdAvailable();
        AndroidJNI.isAdColonyAdAvailable();
        check(count(available) == 2, "two availability notices show two message boxes");
        check(setting("isAdColonyAdAvailable").equals("true"), "the availability is stored true");
        AndroidJNI.AdColonyVideoShown();
        check(count("ShellActivity.showMessageBox(AdColony Video Compelte, AdColony Video Compelte)") == 1,
                "the video notice shows its message box");
        check(setting("isAdColonyAdAvailable").equals("false"), "the availability is stored false");

        ShellRenderer.nativeOnPause();
        check(traceHas("audio music-pause"), "going to the background pauses the music");
        ShellRenderer.nativeOnResume();
        check(traceHas("audio music-resume"), "coming back resumes it");

        // The shell re-creates its surface: no second app, no second launch.
        ShellRenderer.nativeInit(WIDTH, HEIGHT);
        seconds(0.5);
        check(count("ShellGoogleAnalytics.setTrackerWithTrackingId(" + trackingId + ")") == 1
                        && count("Velmora.call_multilang(13)") == 1,
                "a second nativeInit does not repeat the launch");
        check(traceCount("scene SplashActivity") == 1, "a second nativeInit shows no new splash");

        // The game still answers: the back key on the main screen goes to the shell.
        long before = count("Velmora.getInstance()");
        ShellRenderer.nativeKeyBack();
        check(count("Velmora.getInstance()") == before + 1, "the back key reaches the main screen");

        // Every native of the renderer links (a missing export throws UnsatisfiedLinkError).
        ShellRenderer.nativeTouchesBegin(1, 10, 10);
        ShellRenderer.nativeTouchesMove(1, 12, 12);
        ShellRenderer.nativeTouchesCancel(1, 12, 12);
        ShellRenderer.nativeRender();
    }

    private static void shellWithoutShowMore() throws Exception {
        ShellRenderer.nativeInit(WIDTH, HEIGHT);
        seconds(0.5);
        tap(SPLASH_PLAY);
        seconds(2);
        check(count("Velmora.showMore()") == 0, "this shell has no showMore");
        check(traceHas("java-missing com/tarnwick/velmora/Velmora.showMore"),
                "the missing method is looked up and skipped");
        check(traceHas("audio music-play \"MAIN SCREEN.mp3\" loop=1"),
                "the main screen still starts its music");
        check(traceMatches("audio effect-play \"VELMORA \\.mp3\" loop=0 id=[0-9]+"),
                "the main screen still plays its title voice");
        tap(MAIN_PLAY);
        seconds(3);
        check(count("ShellActivity.showInterstitialAd()") == 1, "the level screen still activates");
        check(count("GrownUpGate.refused(show an advert)") == 1
                        && count("ShellActivity.advertShown()") == 0,
                "the advert waits for a grown-up, and nobody there refuses it");
    }

    // ---- driving the game as the shell's renderer thread does

    private static void seconds(double s) {
        for (long i = Math.round(s * FRAMES_PER_SECOND); i > 0; --i) ShellRenderer.nativeRender();
    }

    /** A finger down on a design point, one frame, up. */
    private static void tap(float[] designPoint) {
        float x = designPoint[0] * WIDTH / 768f;
        float y = (1024f - designPoint[1]) * HEIGHT / 1024f;
        ShellRenderer.nativeTouchesBegin(0, x, y);
        ShellRenderer.nativeRender();
        ShellRenderer.nativeTouchesEnd(0, x, y);
    }

    // ---- what the shell saw

    private static void check(boolean ok, String what) {
        if (ok) {
            System.out.println("ok: " + what);
        } else {
            ++failures;
            System.out.println("FAIL: " + what);
            System.out.println("  calls so far: " + ShellLog.calls());
        }
    }

    private static long count(String call) {
        return ShellLog.calls().stream().filter(call::equals).count();
    }

    private static void checkInOrder(String what, String first, String second) {
        List<String> calls = ShellLog.calls();
        int a = calls.indexOf(first);
        int b = a < 0 ? -1 : calls.subList(a + 1, calls.size()).indexOf(second);
        check(a >= 0 && b >= 0, what);
    }

    private static List<String> trace() throws IOException {
        if (!Files.exists(traceFile)) return new ArrayList<>();
        return Files.readAllLines(traceFile, StandardCharsets.UTF_8);
    }

    private static boolean traceHas(String line) throws IOException {
        return trace().contains(line);
    }

    private static long traceCount(String line) throws IOException {
        return trace().stream().filter(line::equals).count();
    }

    private static boolean traceMatches(String regex) throws IOException {
        return trace().stream().anyMatch(l -> l.matches(regex));
    }

    /** A value of the settings store, as its file in the writable folder holds it ("" when absent). */
    private static String setting(String key) throws Exception {
        File file = new File(writable.toFile(), "SettingsStore.xml");
        if (!file.isFile()) return "";
        NodeList entries = DocumentBuilderFactory.newInstance().newDocumentBuilder().parse(file)
                .getElementsByTagName("entry");
        Map<String, String> values = new HashMap<>();
        for (int i = 0; i < entries.getLength(); ++i) {
            Element entry = (Element) entries.item(i);
            values.put(entry.getAttribute("key"), entry.getAttribute("value"));
        }
        return values.getOrDefault(key, "");
    }

    private static void deleteTree(Path root) throws IOException {
        try (Stream<Path> paths = Files.walk(root)) {
            paths.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
    }
}
