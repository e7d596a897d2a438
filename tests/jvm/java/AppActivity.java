package org.velk.game;

/**
 * The test host's activity: banner, rewarded videos, the log and the country. A video loads when
 * asked (reported a frame later), is watched or skipped as TestHost.video says, and the next one
 * loads after each showing; the banner reports itself loaded when first shown and answers each
 * height request once.
 */
public final class AppActivity {
    private static boolean videoLoading;
    private static boolean videoLoaded;
    private static boolean bannerLoaded;
    private static boolean heightAsked;

    private AppActivity() {}

    static synchronized void forgetState() {
        videoLoading = false;
        videoLoaded = false;
        bannerLoaded = false;
        heightAsked = false;
    }

    public static synchronized void _showBanner() {
        TestHost.record("AppActivity._showBanner");
        if (bannerLoaded || TestHost.bannerHeight <= 0) return;
        bannerLoaded = true;
        TestHost.post(AppActivity::BannerLoad);
    }

    public static void _hideBanner() {
        TestHost.record("AppActivity._hideBanner");
    }

    public static synchronized void _getBannerHeight() {
        TestHost.record("AppActivity._getBannerHeight");
        if (!bannerLoaded || heightAsked) return;
        heightAsked = true;
        TestHost.post(() -> {
            synchronized (AppActivity.class) {
                heightAsked = false;
            }
            BannerShow(TestHost.bannerHeight);
        });
    }

    public static void _loadRewardedVideoAd() {
        TestHost.record("AppActivity._loadRewardedVideoAd");
        loadVideo();
    }

    public static synchronized boolean isRewardAdvLoad() {
        TestHost.record("AppActivity.isRewardAdvLoad");
        return videoLoaded;
    }

    public static synchronized void _showRewardAdv() {
        TestHost.record("AppActivity._showRewardAdv");
        if (!videoLoaded) return;
        videoLoaded = false;
        final boolean watched = TestHost.video == TestHost.Video.WATCHED;
        TestHost.post(() -> {
            if (watched) RewardedVideoComplete();
            loadVideo();
        });
    }

    public static void cclog(String message) {
        TestHost.record("AppActivity.cclog", message);
    }

    // The host that tests a missing method is built without what lies between the markers.
    // lacking:begin
    public static String getCurrentCountry() {
        TestHost.record("AppActivity.getCurrentCountry");
        return TestHost.country;
    }
    // lacking:end

    /** A video has loaded: the host reports it at once. */
    static void videoArrives() {
        synchronized (AppActivity.class) {
            videoLoading = false;
            videoLoaded = true;
        }
        RewardedVideoAdvLoaded();
    }

    private static synchronized void loadVideo() {
        if (!TestHost.videoAvailable || videoLoaded || videoLoading) return;
        videoLoading = true;
        TestHost.post(AppActivity::videoArrives);
    }

    public static native void RewardedVideoComplete();

    public static native void RewardedVideoAdvLoaded();

    public static native void BannerLoad();

    public static native void BannerShow(float height);
}
