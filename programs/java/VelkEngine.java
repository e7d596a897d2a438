package org.velk.game;

/**
 * The engine's side of the game's native library: starts the game headless, steps its frames and
 * passes it input and the app's background and foreground. Every call belongs on one thread, the
 * engine thread; the host's own natives (AdvertisementFactory, AppActivity) may come from any.
 * The build writes this file into the host app's package.
 */
public final class VelkEngine {
    static {
        System.loadLibrary("velkgame");
    }

    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    private VelkEngine() {}

    /**
     * Starts the game afresh on a frame of width x height pixels, its assets under the search
     * paths; an empty profile folder keeps the profile in memory. False when it could not launch.
     */
    public static native boolean nativeStart(String[] searchPaths, String profileFolder, int width, int height);

    public static native void nativeStep(float dt);

    /** A touch in design pixels, y up; phase is one of the TOUCH_ constants. */
    public static native void nativeTouch(int phase, int id, float x, float y);

    public static native void nativeBackKey();

    public static native void nativePause();

    public static native void nativeResume();

    public static native void nativeStop();
}
