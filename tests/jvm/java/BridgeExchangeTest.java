package org.velk.game;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.charset.StandardCharsets;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * The exchanges between the game and its host, played in this VM through the game's own library:
 * the host's static methods found by class, name and signature, the host's natives bound by their
 * exported names, and texts converted both ways.
 */
class BridgeExchangeTest {
    private static final String ENGINE_THREAD = Thread.currentThread().getName();
    private static final String START = "AdvertisementFactory._showStartfullAdv";
    private static final String CCLOG = "AppActivity.cclog";

    @AfterEach
    void stopTheGame() {
        Game.stop();
    }

    @Test
    void theEntryAdvertisementEndsStartUp() {
        TestHost.replies = false;
        Game.start();
        Game.seconds(3.4f);
        assertEquals(0, TestHost.count("AdvertisementFactory._showEnterfullAdv"), "asked after 3.5 s, not before");
        Game.seconds(0.2f);
        Game.seconds(2f);
        List<TestHost.Call> asked = TestHost.calls("AdvertisementFactory._showEnterfullAdv");
        assertEquals(1, asked.size(), "asked once");
        assertEquals(ENGINE_THREAD, asked.get(0).thread());
        assertEquals("LoadingScene", GameProbe.runningScene(), "start-up waits for the host");

        AdvertisementFactory.EnterAdvShowCompelete();
        assertTrue(Game.framesUntil(() -> Game.has("SectionScene"), 3), "the level map comes within frames");
        assertFalse(Game.has("LoadingScene"));
        for (String call : List.of("AppActivity._showBanner", "AppActivity._loadRewardedVideoAd", "AppWall_SDK.getNum")) {
            assertTrue(TestHost.count(call) >= 1, "the level map calls " + call);
        }
    }

    @ParameterizedTest
    @CsvSource({"'2,5', 2, 5", "'', , "})
    void theStartInterstitialStartsTheLevelWithItsProps(String props, Integer first, Integer second) {
        Game.startOnLevelMap();
        GameProbe.equipSkills(1, 3);
        GameProbe.askStartAdvertisement(12, props);
        assertEquals(List.of(12, props), TestHost.lastArgs(START));
        Game.frames(2);
        assertTrue(GameProbe.inTransition(), "pushed with a fade");
        assertEquals(2, GameProbe.sceneCount(), "over the level map");
        Game.seconds(0.6f);
        assertArrayEquals(new int[] {12, 0}, GameProbe.gameLevel(), "level 12 in level mode");
        int[] expected = first == null ? new int[0] : new int[] {first, second};
        assertArrayEquals(expected, GameProbe.gameProps());
        assertArrayEquals(new int[] {1, 3}, GameProbe.gameSkills(), "with the equipped skills");
        assertEquals(1, TestHost.count("AppActivity._hideBanner"), "the covered level map hides the banner");
    }

    @ParameterizedTest
    @ValueSource(booleans = {true, false})
    void theStartDialogShowsAnInterstitialOnlyWhenOneIsLoaded(boolean ready) {
        TestHost.interstitialReady = ready;
        Game.startOnLevelMap();
        assertTrue(GameProbe.openDialog("StartDialog", 1));
        Game.seconds(0.5f);
        Game.tap("StartDialog", "bg/btn_play");
        assertEquals(ready ? 1 : 0, TestHost.count(START));
        if (ready) assertEquals(List.of(1, ""), TestHost.lastArgs(START));
        Game.seconds(0.7f);
        assertArrayEquals(new int[] {1, 0}, GameProbe.gameLevel(), "level 1 starts either way");
    }

    @Test
    void theReplayInterstitialReplacesTheLevelWithoutAFade() {
        Game.startOnLevelMap();
        GameProbe.askStartAdvertisement(12, "");
        Game.seconds(0.7f);
        assertEquals(2, GameProbe.sceneCount());

        GameProbe.askReplayAdvertisement(12, "2,5");
        assertEquals(List.of(12, "2,5"), TestHost.lastArgs("AdvertisementFactory._showReplayfullAdv"));
        Game.frames(2);
        assertFalse(GameProbe.inTransition(), "no fade");
        assertEquals(2, GameProbe.sceneCount(), "replaced, not pushed");
        assertArrayEquals(new int[] {12, 0}, GameProbe.gameLevel());
        assertArrayEquals(new int[] {2, 5}, GameProbe.gameProps());
    }

    @ParameterizedTest
    @CsvSource({"WATCHED, 500", "SKIPPED, 0"})
    void aRewardedVideoPaysOnceAndOnlyTheDialogThatAsked(TestHost.Video outcome, int paid) {
        TestHost.video = outcome;
        Game.startOnLevelMap();
        // The level-up dialog comes first in the reports' search order but does not ask.
        assertTrue(GameProbe.openDialog("LevelUpDialog", 2));
        assertTrue(GameProbe.openDialog("AddGoldDialog", 0));
        Game.seconds(0.5f);
        assertTrue(GameProbe.widgetEnabled("AddGoldDialog", "bg/btn_video"), "the video the map asked for is loaded");
        int before = GameProbe.gold();

        Game.tap("AddGoldDialog", "bg/btn_video");
        assertEquals(1, TestHost.count("AppActivity._showRewardAdv"));
        Game.frames(2);
        assertEquals(before + paid, GameProbe.gold());
        if (outcome == TestHost.Video.WATCHED) {
            AppActivity.RewardedVideoComplete();
            Game.frames(2);
            assertEquals(before + paid, GameProbe.gold(), "a repeated report pays nothing");
        }
    }

    @Test
    void aVideoLoadedLaterEnablesTheVideoButtonOfTheDialogShown() {
        TestHost.videoAvailable = false;
        Game.startOnLevelMap();
        assertTrue(GameProbe.openDialog("AddGoldDialog", 0));
        Game.seconds(0.5f);
        assertFalse(GameProbe.widgetEnabled("AddGoldDialog", "bg/btn_video"), "no video yet");
        AppActivity.videoArrives();
        assertTrue(GameProbe.widgetEnabled("AddGoldDialog", "bg/btn_video"), "the loaded report re-checks at once");
    }

    @Test
    void aNativeCallFromAnotherThreadIsHandedToTheEngineThread() throws InterruptedException {
        Game.startOnLevelMap();
        assertTrue(GameProbe.openDialog("AddGoldDialog", 0));
        Game.seconds(0.5f);
        TestHost.replies = false;
        Game.tap("AddGoldDialog", "bg/btn_video");
        assertEquals(1, TestHost.count("AppActivity._showRewardAdv"));
        int before = GameProbe.gold();

        Thread host = new Thread(AppActivity::RewardedVideoComplete, "host-thread");
        host.start();
        host.join();
        assertEquals(before, GameProbe.gold(), "nothing happens on the host's thread");
        Game.frames(1);
        assertEquals(before + 500, GameProbe.gold(), "paid on the engine thread's next frame");
    }

    @Test
    void theBannerHeightReachesTheMapAndItsLogLineAsAWholeNumber() {
        TestHost.bannerHeight = 150.7f;
        Game.startOnLevelMap();
        assertTrue(Game.framesUntil(() -> TestHost.count(CCLOG) > 0, 10), "the banner report is logged");
        Game.frames(10);
        // The map asks each frame until the answer arrives, so more than one may come.
        String line = exportedName("AppActivity", "BannerShow") + "-".repeat(22) + "150";
        for (TestHost.Call logged : TestHost.calls(CCLOG)) assertEquals(List.of(line), logged.args());
        assertEquals(150.7f, GameProbe.bannerSpace(), 1e-3f, "the map makes room for 150.7");
        int asked = TestHost.count("AppActivity._getBannerHeight");
        Game.frames(10);
        assertEquals(asked, TestHost.count("AppActivity._getBannerHeight"), "the map stops asking once it knows");
    }

    @Test
    void theBackKeyAsksForTheExitPageAndGameexitForTheExitAdvertisement() {
        Game.startOnLevelMap();
        VelkEngine.nativeBackKey();
        assertEquals(1, TestHost.count("AdvertisementFactory._showExitAdv"));
        AdvertisementFactory.Gameexit();
        assertEquals(1, TestHost.count("AdvertisementFactory._showExitFullAdv"), "at once");

        String scene = GameProbe.runningScene();
        AdvertisementFactory.NextAdvShowComplete();
        Game.frames(3);
        assertEquals(scene, GameProbe.runningScene(), "the next-level completion changes nothing");
    }

    @Test
    void theAppWallCountIsAskedOnTheMapAndAgainInTheForeground() {
        TestHost.appWallCount = 3;
        Game.startOnLevelMap();
        assertEquals(3, GameProbe.mapAppNum());
        TestHost.appWallCount = 7;
        VelkEngine.nativePause();
        VelkEngine.nativeResume();
        assertEquals(7, GameProbe.mapAppNum());
        Game.seconds(1.6f);
        Game.tap("SectionScene", "btn_app");
        assertEquals(1, TestHost.count("AppWall_SDK.IntentActivity"));
    }

    @Test
    void textCrossesBothWaysUnchanged() {
        Game.start();
        for (String text : List.of("关卡目标", "關卡目標 Ünïcode", "\uD840\uDC00\uD83D\uDE00 above U+FFFF", "a\u0000b", "")) {
            byte[] received = GameProbe.echoToHostLog(text);
            assertArrayEquals(text.getBytes(StandardCharsets.UTF_8), received, "standard UTF-8 in the game: " + text);
            assertEquals(List.of(text), TestHost.lastArgs(CCLOG), "and the same text back in Java");
        }
        TestHost.country = "中國\uD840\uDC00";
        assertArrayEquals(TestHost.country.getBytes(StandardCharsets.UTF_8), GameProbe.hostCountryBytes());
    }

    @ParameterizedTest
    @CsvSource({"zh, CN, 关卡目标", "zh, TW, 關卡目標", "zh, cn, 關卡目標", "en, CN, Goal"})
    void theCountryPicksTheChineseText(String language, String country, String expected) {
        Game.start();
        TestHost.country = country;
        GameProbe.setLanguage(language);
        assertEquals(expected, GameProbe.languageText(100));
        assertEquals(language.equals("zh") ? 1 : 0, TestHost.count("AppActivity.getCurrentCountry"));
    }

    @Test
    void aThreadTheVmDoesNotKnowIsAttachedForItsCallAndDetachedAfter() {
        Game.start();
        TestHost.appWallCount = 4;
        assertEquals(4, GameProbe.appNumFromNativeThread());
        List<TestHost.Call> asked = TestHost.calls("AppWall_SDK.getNum");
        assertEquals("velk-native", asked.get(asked.size() - 1).thread());
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            assertFalse(thread.getName().equals("velk-native"), "detached when it ended");
        }
    }

    @Test
    void callsWithoutAScreenReachTheHost() {
        Game.start();
        TestHost.signedIn = true;
        TestHost.clearCalls();
        assertTrue(GameProbe.callsWithoutScreens("board-1"), "islogin's answer crosses");
        assertEquals(List.of("RankGoogleServer.islogin", "RankGoogleServer.login", "RankGoogleServer.getAllLeaderboards",
                        "RankGoogleServer.getMyScore", "RankGoogleServer.getPlayerCenterScore",
                        "RankGoogleServer.getAllPlayerScore", "RankGoogleServer.commit", "RankGoogleServer.commit",
                        "RankGoogleServer.disconnect", "AdvertisementFactory._showNextfullAdv"),
                TestHost.methods());
        List<TestHost.Call> commits = TestHost.calls("RankGoogleServer.commit");
        assertEquals(List.of("board-1", 1200), commits.get(0).args());
        assertEquals(List.of("board-1", 1300, true), commits.get(1).args());
        assertEquals(List.of("board-1"), TestHost.lastArgs("RankGoogleServer.getAllPlayerScore"));
        assertEquals(List.of(13, "1"), TestHost.lastArgs("AdvertisementFactory._showNextfullAdv"));
    }

    @Test
    void everyCallTheGameMadeCameOnTheEngineThread() {
        TestHost.bannerHeight = 90f;
        Game.startOnLevelMap();
        assertTrue(GameProbe.openDialog("AddGoldDialog", 0));
        Game.seconds(1f);
        assertNotNull(TestHost.lastArgs("AppActivity.isRewardAdvLoad"));
        for (String method : TestHost.methods()) {
            for (TestHost.Call call : TestHost.calls(method)) assertEquals(ENGINE_THREAD, call.thread(), method);
        }
    }

    /** The JNI name of a native of a class in the host's package. */
    static String exportedName(String className, String method) {
        String pkg = AppActivity.class.getPackageName().replace("_", "_1").replace('.', '_');
        return "Java_" + pkg + "_" + className + "_" + method;
    }
}
