package org.velk.game;

/** The test host's leaderboard: records each call; islogin answers TestHost.signedIn. */
public final class RankGoogleServer {
    private RankGoogleServer() {}

    public static boolean islogin() {
        TestHost.record("RankGoogleServer.islogin");
        return TestHost.signedIn;
    }

    public static void login() {
        TestHost.record("RankGoogleServer.login");
    }

    public static void disconnect() {
        TestHost.record("RankGoogleServer.disconnect");
    }

    public static void getAllLeaderboards() {
        TestHost.record("RankGoogleServer.getAllLeaderboards");
    }

    public static void getMyScore(String leaderboard) {
        TestHost.record("RankGoogleServer.getMyScore", leaderboard);
    }

    public static void getPlayerCenterScore(String leaderboard) {
        TestHost.record("RankGoogleServer.getPlayerCenterScore", leaderboard);
    }

    public static void getAllPlayerScore(String leaderboard) {
        TestHost.record("RankGoogleServer.getAllPlayerScore", leaderboard);
    }

    public static void commit(String leaderboard, int score) {
        TestHost.record("RankGoogleServer.commit", leaderboard, score);
    }

    public static void commit(String leaderboard, int score, boolean flag) {
        TestHost.record("RankGoogleServer.commit", leaderboard, score, flag);
    }
}
