package org.velk.game;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.function.Supplier;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * A long run of bridge calls must leave the VM's local references and the process's memory as
 * they were: a reference the bridge does not delete keeps its object on the Java heap (and makes
 * -Xcheck:jni warn that the frame's capacity is exceeded, which fails the run); a text it does not
 * release stays in malloc's hands.
 */
class BridgeLoadTest {
    private static final int CALLS = 100_000;
    private static final int ROUNDS = 3;
    // Flat runs stay within a few tens of kilobytes; one reference or text kept per call of the
    // kind that makes one is at least a megabyte.
    private static final long HEAP_LIMIT = 256 << 10;
    private static final long MEMORY_LIMIT = 256 << 10;

    @BeforeEach
    void startQuietly() {
        Game.start();
        // Counted only, and nothing posted back: the host itself must not fill the heap.
        TestHost.keepCalls = false;
        TestHost.replies = false;
        GameProbe.quietLog(true);
    }

    @AfterEach
    void stopTheGame() {
        GameProbe.quietLog(false);
        Game.stop();
    }

    @Test
    void callsIntoTheHostInOneNativeFrameKeepMemoryFlat() {
        long calls = TestHost.callCount();
        long[] grown = least(() -> GameProbe.bridgeLoop(CALLS));
        assertEquals(calls + ROUNDS * (CALLS + CALLS / 10), TestHost.callCount(), "every call reached the host");
        System.out.printf("%,d calls into the host in one native frame: Java heap kept %,d bytes, malloc in use "
                + "grew %,d bytes%n", CALLS, grown[0], grown[1]);
        assertTrue(grown[0] < HEAP_LIMIT, "local references keep " + grown[0] + " bytes of heap");
        assertTrue(grown[1] < MEMORY_LIMIT, "malloc in use grew by " + grown[1] + " bytes");
    }

    @Test
    void callsFromTheHostKeepMemoryFlat() {
        long[] grown = least(() -> {
            runNatives(CALLS / 10);
            long before = mallocInUse();
            runNatives(CALLS);
            return new long[] {mallocInUse() - before};
        });
        System.out.printf("%,d native calls from the host: malloc in use grew %,d bytes%n", CALLS, grown[0]);
        assertTrue(grown[0] < MEMORY_LIMIT, "malloc in use grew by " + grown[0] + " bytes");
    }

    // The VM's own threads (the compilers, the collector) allocate now and then; a leak grows in
    // every round, so the least growth of a few rounds is what the calls themselves kept.
    private static long[] least(Supplier<long[]> round) {
        long[] least = round.get();
        for (int i = 1; i < ROUNDS; i++) {
            long[] grown = round.get();
            for (int k = 0; k < least.length; k++) least[k] = Math.min(least[k], grown[k]);
        }
        return least;
    }

    // Natives with and without texts; none is awaited, so the game only reads and drops them.
    private static void runNatives(int n) {
        for (int i = 0; i < n; i++) {
            switch (i % 4) {
                case 0 -> AdvertisementFactory.StartAdvShowComplete(12, "道具 2,5 \uD840\uDC00");
                case 1 -> AdvertisementFactory.ReplayAdvShowComplete(i, "1,3");
                case 2 -> AppActivity.RewardedVideoAdvLoaded();
                default -> AdvertisementFactory.NextAdvShowComplete();
            }
        }
    }

    private static long mallocInUse() {
        for (int i = 0; i < 3; i++) System.gc();
        return GameProbe.mallocInUse();
    }
}
