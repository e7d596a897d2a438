package org.velk.game;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.ConcurrentLinkedQueue;

/**
 * What the test host records and answers. The host classes (AdvertisementFactory, AppActivity,
 * AppWall_SDK, RankGoogleServer) record here each call the game makes, answer from the settings
 * below, and post what they send back later (completions, video and banner reports) to run on the
 * engine thread before the next frame, as an app's host posts them to the game's thread.
 */
public final class TestHost {
    /** One call from the game: "Class.method", its arguments and the thread it came on. */
    public record Call(String method, List<Object> args, String thread) {}

    public enum Video { WATCHED, SKIPPED }

    // The answers; reset() puts them back.
    public static volatile boolean interstitialReady;
    public static volatile boolean videoAvailable;
    public static volatile Video video;
    public static volatile int appWallCount;
    /** The banner's height; 0: no banner loads. */
    public static volatile float bannerHeight;
    public static volatile String country;
    public static volatile boolean signedIn;
    /** Whether the host sends its completions and reports by itself; otherwise the test does. */
    public static volatile boolean replies;
    /** When false (load tests) calls are only counted. */
    public static volatile boolean keepCalls;

    private static final List<Call> calls = new ArrayList<>();
    private static long callCount;
    private static final ConcurrentLinkedQueue<Runnable> posted = new ConcurrentLinkedQueue<>();

    static {
        reset();
    }

    private TestHost() {}

    public static void reset() {
        synchronized (TestHost.class) {
            calls.clear();
            callCount = 0;
        }
        interstitialReady = true;
        videoAvailable = true;
        video = Video.WATCHED;
        appWallCount = 0;
        bannerHeight = 0;
        country = "";
        signedIn = false;
        replies = true;
        keepCalls = true;
        posted.clear();
        AppActivity.forgetState();
    }

    static synchronized void record(String method, Object... args) {
        callCount++;
        if (keepCalls) calls.add(new Call(method, Arrays.asList(args), Thread.currentThread().getName()));
    }

    /** Sends a completion or report before the next frame, when the host replies by itself. */
    static void post(Runnable reply) {
        if (replies) posted.add(reply);
    }

    /** Runs what was posted before this call, on the calling thread: the engine thread. */
    public static void runPosted() {
        for (int n = posted.size(); n > 0; n--) {
            Runnable reply = posted.poll();
            if (reply == null) return;
            reply.run();
        }
    }

    public static synchronized List<Call> calls(String method) {
        List<Call> found = new ArrayList<>();
        for (Call call : calls) {
            if (call.method().equals(method)) found.add(call);
        }
        return found;
    }

    public static synchronized List<String> methods() {
        List<String> names = new ArrayList<>();
        for (Call call : calls) names.add(call.method());
        return names;
    }

    public static int count(String method) {
        return calls(method).size();
    }

    /** The arguments of the latest call of that method; null when there was none. */
    public static List<Object> lastArgs(String method) {
        List<Call> found = calls(method);
        return found.isEmpty() ? null : found.get(found.size() - 1).args();
    }

    public static synchronized long callCount() {
        return callCount;
    }

    public static synchronized void clearCalls() {
        calls.clear();
    }
}
