package org.velk.game;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.reflect.Method;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/**
 * Run against a host whose AdvertisementFactory, AppWall_SDK and AppActivity each lack one method:
 * the bridge logs the class, method and signature, answers false, 0 or an empty text, and the
 * game goes on.
 */
class MissingMethodTest {
    @BeforeAll
    static void theHostLacksTheMethods() {
        assertFalse(declares(AdvertisementFactory.class, "isInterstitialAdvLoaded"));
        assertFalse(declares(AppWall_SDK.class, "getNum"));
        assertFalse(declares(AppActivity.class, "getCurrentCountry"));
    }

    @AfterEach
    void stopTheGame() {
        GameProbe.captureLog(false);
        Game.stop();
    }

    @Test
    void eachMissingMethodIsLoggedAndAnsweredFalseZeroOrEmpty() {
        TestHost.appWallCount = 5;
        TestHost.country = "CN";
        Game.startOnLevelMap();
        GameProbe.captureLog(true);
        int[] answers = GameProbe.hostAnswers();
        assertEquals(0, answers[0], "no interstitial");
        assertEquals(0, answers[2], "no app-wall entries");
        GameProbe.setLanguage("zh");
        assertEquals("關卡目標", GameProbe.languageText(100), "no country, so not CN: the traditional text");

        List<String> log = Arrays.asList(GameProbe.capturedLog());
        for (String named : List.of("AdvertisementFactory.isInterstitialAdvLoaded ()Z", "AppWall_SDK.getNum ()I",
                     "AppActivity.getCurrentCountry ()Ljava/lang/String;")) {
            assertTrue(log.stream().anyMatch(line -> line.contains(named)), named + " is logged: " + log);
        }
        assertEquals(0, GameProbe.mapAppNum(), "the map was told 0");
    }

    @Test
    void theGameGoesOnWithoutThem() {
        Game.startOnLevelMap();
        assertTrue(GameProbe.openDialog("StartDialog", 1));
        Game.seconds(0.5f);
        Game.tap("StartDialog", "bg/btn_play");
        Game.seconds(0.7f);
        assertEquals(0, TestHost.count("AdvertisementFactory._showStartfullAdv"), "no interstitial asked for");
        assertArrayEquals(new int[] {1, 0}, GameProbe.gameLevel(), "the dialog started level 1 itself");
        Game.seconds(1f);
        assertTrue(Game.has("GameScene"), "and it plays on");
    }

    private static boolean declares(Class<?> type, String name) {
        for (Method method : type.getDeclaredMethods()) {
            if (method.getName().equals(name)) return true;
        }
        return false;
    }
}
