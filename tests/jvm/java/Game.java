package org.velk.game;

import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.File;
import java.util.function.BooleanSupplier;

/**
 * Drives the game inside this VM: starts it headless on the content pack, steps frames (what the
 * host posted runs first, on this thread, which is the engine thread) and taps widgets.
 */
final class Game {
    static final float FRAME = 1f / 60f;

    private Game() {}

    /** A fresh game on its loading screen; the test host answers as the test has set it. */
    static void start() {
        String[] content = System.getProperty("velk.content", "").split(File.pathSeparator);
        assertTrue(VelkEngine.nativeStart(content, "", 720, 1280), "the game launches");
    }

    /**
     * A fresh game past the entry advertisement, on the level map, after the login reward that a
     * new profile is shown has been closed with the back key and the map's first calls are answered.
     */
    static void startOnLevelMap() {
        start();
        assertTrue(framesUntil(() -> has("SectionScene"), 600), "the level map replaces the loading screen");
        frames(2);
        if (has("SectionScene", "RewardDialog")) VelkEngine.nativeBackKey();
        assertTrue(framesUntil(() -> !has("SectionScene", "RewardDialog"), 60), "the login reward closes");
        frames(2);
    }

    /** Stops the game and puts the test host back as it was. */
    static void stop() {
        VelkEngine.nativeStop();
        TestHost.reset();
    }

    static void frames(int n) {
        for (int i = 0; i < n; i++) {
            TestHost.runPosted();
            VelkEngine.nativeStep(FRAME);
        }
    }

    static void seconds(float seconds) {
        frames(Math.round(seconds / FRAME));
    }

    /** Steps until the condition holds, at most max frames; answers whether it held. */
    static boolean framesUntil(BooleanSupplier condition, int max) {
        for (int i = 0; i < max; i++) {
            if (condition.getAsBoolean()) return true;
            frames(1);
        }
        return condition.getAsBoolean();
    }

    /** Whether the running scene has a direct child of that name. */
    static boolean has(String name) {
        return has("", name);
    }

    /** Whether the running scene's child parent (the scene itself for "") has a child of that name. */
    static boolean has(String parent, String name) {
        for (String child : GameProbe.childrenOf(parent).split(",")) {
            if (child.equals(name)) return true;
        }
        return false;
    }

    /** A player's tap on the centre of a widget, then one frame. */
    static void tap(String owner, String path) {
        float[] point = GameProbe.widgetCentre(owner, path);
        assertNotNull(point, owner + " has no widget " + path);
        VelkEngine.nativeTouch(VelkEngine.TOUCH_BEGAN, 0, point[0], point[1]);
        VelkEngine.nativeTouch(VelkEngine.TOUCH_ENDED, 0, point[0], point[1]);
        frames(1);
    }
}
