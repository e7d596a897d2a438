package org.velk.game;

/**
 * The test host's interstitial advertisements. Each shown advertisement sends its completion
 * with the values it was given (see TestHost.replies); the exit-and-rate page sends nothing, as a
 * player who stays in the game would.
 */
public final class AdvertisementFactory {
    private AdvertisementFactory() {}

    public static void _showEnterfullAdv() {
        TestHost.record("AdvertisementFactory._showEnterfullAdv");
        TestHost.post(AdvertisementFactory::EnterAdvShowCompelete);
    }

    public static void _showStartfullAdv(int level, String props) {
        TestHost.record("AdvertisementFactory._showStartfullAdv", level, props);
        TestHost.post(() -> StartAdvShowComplete(level, props));
    }

    public static void _showReplayfullAdv(int level, String props) {
        TestHost.record("AdvertisementFactory._showReplayfullAdv", level, props);
        TestHost.post(() -> ReplayAdvShowComplete(level, props));
    }

    public static void _showNextfullAdv(int level, String props) {
        TestHost.record("AdvertisementFactory._showNextfullAdv", level, props);
        TestHost.post(AdvertisementFactory::NextAdvShowComplete);
    }

    // The host that tests a missing method is built without what lies between the markers.
    // lacking:begin
    public static boolean isInterstitialAdvLoaded() {
        TestHost.record("AdvertisementFactory.isInterstitialAdvLoaded");
        return TestHost.interstitialReady;
    }
    // lacking:end

    public static void _showExitAdv() {
        TestHost.record("AdvertisementFactory._showExitAdv");
    }

    public static void _showExitFullAdv() {
        TestHost.record("AdvertisementFactory._showExitFullAdv");
    }

    public static native void EnterAdvShowCompelete();

    public static native void StartAdvShowComplete(int level, String props);

    public static native void ReplayAdvShowComplete(int level, String props);

    public static native void NextAdvShowComplete();

    public static native void Gameexit();
}
