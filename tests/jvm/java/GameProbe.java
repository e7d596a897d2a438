package org.velk.game;

/** A look inside the game for the tests, and the bridge calls they make as the game would. */
final class GameProbe {
    static {
        // The game's library first: the probe links to it, and the VM must have loaded it itself.
        System.loadLibrary("velkgame");
        System.loadLibrary("velkprobe");
    }

    private GameProbe() {}

    /**
     * The names of the direct children of the running scene's child of that name (of the running
     * scene itself for ""), joined by ",".
     */
    static native String childrenOf(String name);

    static String runningScene() {
        return childrenOf("");
    }

    static native int sceneCount();

    static native boolean inTransition();

    /** {level, mode} of the level in play, or null. */
    static native int[] gameLevel();

    static native int[] gameProps();

    static native int[] gameSkills();

    static native void equipSkills(int first, int second);

    /** "AddGoldDialog", "LevelUpDialog" or "StartDialog" (argument: the level). */
    static native boolean openDialog(String name, int argument);

    /** A widget's centre in design pixels, found by its path below a dialog's or the map's root. */
    static native float[] widgetCentre(String owner, String path);

    static native boolean widgetEnabled(String owner, String path);

    static native int gold();

    /** The height the level map keeps free for the banner; -1 without a level map. */
    static native float bannerSpace();

    static native int mapAppNum();

    static native void captureLog(boolean on);

    static native String[] capturedLog();

    static native void quietLog(boolean quiet);

    static native void setLanguage(String code);

    static native String languageText(int id);

    /** Sends the text to the host's log as the game does; answers the UTF-8 bytes it received. */
    static native byte[] echoToHostLog(String text);

    /** The UTF-8 bytes of the country the host reported. */
    static native byte[] hostCountryBytes();

    static native void askStartAdvertisement(int level, String props);

    static native void askReplayAdvertisement(int level, String props);

    /** {interstitial loaded (1/0), video loaded (1/0), app-wall count} as the bridge answered them. */
    static native int[] hostAnswers();

    /** The leaderboard calls and the next-level interstitial; answers islogin. */
    static native boolean callsWithoutScreens(String leaderboard);

    static native int appNumFromNativeThread();

    /** n bridge calls in one native frame; what grew over them, in bytes: {Java heap, malloc in use}. */
    static native long[] bridgeLoop(int n);

    /** The bytes the process holds from malloc. */
    static native long mallocInUse();
}
