/*
 * Plays the desktop host against the game's own advertisement calls on a headless engine clock and
 * checks what comes back: a level request, a scene change, a reward or a banner report. The tests
 * put a DesktopHost behind the bridge with useHost, call AdvUtil or a fake dialog, then step the
 * engine past the one-second advertisement or the two-second video. Whether something is showing
 * is read from the overlay in the running scene, and its outcome from the counters of the fixture
 * and the fakes. useHost has to come before the first AdvUtil call, because until then the
 * fixture's recording host answers.
 */
#include "platform/DesktopHost.h"

#include "PlatformTest.h"
#include "platform/AdvUtil.h"
#include "platform/HostOverlay.h"

#include "engine/services/Device.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Log.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class DesktopHostTest : public PlatformTest {
protected:
    // The settings come by value, so both lengths are overwritten here without changing the
    // caller's copy, and a length set by a test has no effect. The host installed by the fixture
    // is replaced, so host() must not be used after this call.
    void useHost(DesktopHost::Settings settings) {
        settings.adSeconds = 1.0f;
        settings.videoSeconds = 2.0f;
        velk::HostBridge::getInstance().setHost(std::make_unique<DesktopHost>(settings));
    }
    // Null when the running scene has no child of that name or the child is of another type. A
    // scene must be running.
    HostOverlay* overlay() {
        return dynamic_cast<HostOverlay*>(director().getRunningScene()->getChildByName(HostOverlay::kName));
    }
};

TEST_F(DesktopHostTest, EntryAdvertisementShowsAnOverlayThenTheLevelMapReplacesLoading) {
    useHost({});
    runLoadingScene();
    AdvUtil::showEnterfullAdv();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_TRUE(overlay()->isTouchEnabled()) << "the advertisement takes every touch";
    // At 0.9 s the one-second advertisement is still up; the 0.2 s that follow bring the total to
    // 1.1 s and past its end.
    engine.stepSeconds(0.9f);
    EXPECT_EQ(sectionScenesBuilt, 0);

    engine.stepSeconds(0.2f);
    EXPECT_EQ(sectionScenesBuilt, 1);
    // The factory has already built the map, but one more frame is needed before it is the running
    // scene.
    engine.step(kFrame);
    EXPECT_EQ(director().getRunningScene()->getName(), "map");
}

TEST_F(DesktopHostTest, StartInterstitialHandsBackTheLevelAndProps) {
    useHost({});
    ASSERT_TRUE(AdvUtil::isInterstitialAdvLoaded());
    // The props travel as text and have to arrive as numbers: "1,2" becomes {1, 2}.
    AdvUtil::showStartfullAdv(4, "1,2");
    engine.stepSeconds(1.1f);
    ASSERT_EQ(levelRequests.size(), 1u);
    EXPECT_EQ(levelRequests[0].level, 4);
    EXPECT_EQ(levelRequests[0].props, (std::vector<int>{1, 2}));
}

// A dialog opens, asks for a video, is told when one is ready, and shows it.
TEST_F(DesktopHostTest, RewardedVideoIsWatchedSkippedOrUnavailableAsSet) {
    struct Case {
        DesktopHost::VideoMode mode;
        bool tap;  // the player taps the overlay
        bool loads;
        int rewards;
    };
    // The two WATCH rows differ only in the tap, which ends the video early and forfeits the
    // reward. With NONE no video ever loads, so the request shows no overlay at all.
    const Case cases[] = {
        {DesktopHost::VideoMode::WATCH, false, true, 1},
        {DesktopHost::VideoMode::WATCH, true, true, 0},
        {DesktopHost::VideoMode::SKIP, false, true, 0},
        {DesktopHost::VideoMode::NONE, false, false, 0},
    };
    for (const Case& c : cases) {
        // Tens carry the mode and units the tap, which keeps the two WATCH rows apart in a failure
        // message.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + (c.tap ? 1 : 0));
        DesktopHost::Settings settings;
        settings.video = c.mode;
        useHost(settings);
        FakeVideoDialog* dialog = FakeVideoDialog::create();
        addToScene(dialog, "GashaponDialog");

        AdvUtil::loadRewardedVideoAd();
        EXPECT_FALSE(AdvUtil::isRewardVideoLoad()) << "loading takes until a later frame";
        engine.step(kFrame);
        EXPECT_EQ(AdvUtil::isRewardVideoLoad(), c.loads);
        EXPECT_EQ(dialog->loadedReports, c.loads ? 1 : 0);

        dialog->requestRewardVideo();
        EXPECT_EQ(overlay() != nullptr, c.loads);
        if (c.tap) {
            // Half a second is well inside the two-second video, so the tap meets a showing
            // overlay.
            engine.stepSeconds(0.5f);
            engine.tap(velk::Vec2(360, 640));
        }
        // Untapped, 2.1 s outlast the 2.0 s video.
        engine.stepSeconds(2.1f);
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_EQ(dialog->rewards, c.rewards);
        // After a showing the next video loads by itself.
        EXPECT_EQ(AdvUtil::isRewardVideoLoad(), c.loads);
        // The next case adds a dialog of the same name to the same scene, so this one must be gone
        // by then.
        dialog->removeFromParent();
    }
}

TEST_F(DesktopHostTest, BannerReportsItsLoadAndHeightOnLaterFrames) {
    DesktopHost::Settings settings;
    // A height with a fraction shows that the value is not cut to a whole number on its way to the
    // map.
    settings.bannerHeight = 150.7f;
    useHost(settings);
    FakeBannerMap* map = FakeBannerMap::create();
    addToScene(map, "SectionScene");

    AdvUtil::getBannerHeight();  // nothing loaded yet: no answer
    AdvUtil::showBanner();
    engine.stepFrames(2);
    EXPECT_EQ(map->loads, 1);
    // Still empty after two frames: the early question was dropped, not kept until the banner
    // loaded.
    EXPECT_TRUE(map->heights.empty());

    AdvUtil::getBannerHeight();
    AdvUtil::getBannerHeight();  // asked again before the answer: one answer
    engine.stepFrames(2);
    ASSERT_EQ(map->heights.size(), 1u);
    EXPECT_FLOAT_EQ(map->heights[0], 150.7f);

    AdvUtil::hideBanner();
    AdvUtil::showBanner();
    engine.stepFrames(2);
    EXPECT_EQ(map->loads, 1) << "a banner loads once";
}

TEST_F(DesktopHostTest, SettingsAnswerTheHostQueries) {
    DesktopHost::Settings settings;
    settings.appWallCount = 6;
    settings.country = "CN";
    settings.interstitialLoaded = false;
    useHost(settings);
    EXPECT_EQ(AdvUtil::getAppNum(), 6);
    EXPECT_EQ(velk::HostBridge::getInstance().callStaticStringMethod("AppActivity", "getCurrentCountry",
                                                                     "()Ljava/lang/String;"),
              "CN");
    EXPECT_FALSE(AdvUtil::isInterstitialAdvLoaded());

    // A method the host lacks, or asked with another signature, is a failed look-up.
    velk::LogCapture log;
    // The count is set to 6, so the 0 is the answer of a failed look-up and not a real count.
    EXPECT_EQ(velk::HostBridge::getInstance().callStaticIntMethod("AppWall_SDK", "getNum", "(I)I", {1}), 0);
    EXPECT_TRUE(log.contains("static method not found: AppWall_SDK.getNum (I)I"));
}

TEST_F(DesktopHostTest, WithoutACountrySettingTheHostReportsTheDevicesCountry) {
    const char* saved = std::getenv("LC_ALL");
    // The text is copied because setenv may invalidate what getenv returned. Afterwards the old
    // pointer serves only to tell whether the variable was set.
    const std::string before = saved != nullptr ? saved : "";
    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    velk::Device::reset();
    useHost({});
    auto country = [] {
        return velk::HostBridge::getInstance().callStaticStringMethod("AppActivity", "getCurrentCountry",
                                                                      "()Ljava/lang/String;");
    };
    // A mainland locale with "--language zh" reads simplified characters.
    ASSERT_TRUE(velk::Device::setLanguageFromSetting("zh"));
    EXPECT_EQ(country(), "CN");
    // No new host is installed here, so the changed answer shows that the country is worked out at
    // each query and not when the host is made.
    ASSERT_TRUE(velk::Device::setLanguageFromSetting("zh_TW"));
    EXPECT_EQ(country(), "TW");
    DesktopHost::Settings settings;
    // The language is still zh_TW, which alone would give TW; the explicit setting wins.
    settings.country = "HK";
    useHost(settings);
    EXPECT_EQ(country(), "HK");
    // A variable that was unset has to be removed again, since an empty value is not the same as
    // none.
    if (saved != nullptr) ::setenv("LC_ALL", before.c_str(), 1);
    else ::unsetenv("LC_ALL");
    velk::Device::reset();
}

TEST_F(DesktopHostTest, ExitPageLeavesUnlessTappedAndTheExitAdvertisementEndsTheGame) {
    useHost({});
    AdvUtil::showExitRate();
    engine.stepSeconds(0.3f);
    engine.tap(velk::Vec2(360, 640));
    // Long enough for an untapped one-second page to have run out, so the game going on is owed to
    // the tap.
    engine.stepSeconds(1.5f);
    EXPECT_FALSE(director().isEnded()) << "a tap stays in the game";

    AdvUtil::showExitRate();
    // At 1.1 s the page has ended and the advertisement has begun; at 2.2 s both are over.
    engine.stepSeconds(1.1f);  // Gameexit, then the full-screen exit advertisement
    EXPECT_FALSE(director().isEnded());
    engine.stepSeconds(1.1f);
    EXPECT_TRUE(director().isEnded());
}

TEST_F(DesktopHostTest, AnOverlayWhoseSceneLeavesEndsOnTheNextFrameWithoutReward) {
    useHost({});
    // The reference keeps the dialog alive once its scene is replaced, so its counter can still be
    // read.
    velk::RefPtr<FakeVideoDialog> dialog(FakeVideoDialog::create());  // outlives its scene
    addToScene(dialog.get(), "WinDialog");
    AdvUtil::loadRewardedVideoAd();
    engine.step(kFrame);
    dialog->requestRewardVideo();
    ASSERT_NE(overlay(), nullptr);

    engine.runScene(velk::Scene::create());
    // Three frames are far short of the two-second video, so the overlay ended because its scene
    // left and not because its time ran out.
    engine.stepFrames(3);
    EXPECT_EQ(dialog->rewards, 0);
    EXPECT_TRUE(AdvUtil::isRewardVideoLoad()) << "the host is ready for the next video";
}

TEST_F(DesktopHostTest, OptionsSetTheSettingsAndBadValuesAreRefused) {
    struct Case {
        const char* option;
        const char* value;
        bool ok;
    };
    // The wall count takes whole numbers from zero up, while the banner height may have a
    // fraction. The last row is refused for its unknown option, whatever the value.
    const Case cases[] = {
        {"--ads", "watch", true},
        {"--ads", "skip", true},
        {"--ads", "none", true},
        {"--ads", "later", false},
        {"--app-wall", "3", true},
        {"--app-wall", "-1", false},
        {"--app-wall", "2.5", false},
        {"--banner-height", "120.5", true},
        {"--banner-height", "tall", false},
        {"--country", "CN", true},
        {"--interstitial", "off", true},
        {"--interstitial", "maybe", false},
        {"--volume", "3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        DesktopHost::Settings settings;
        velk::LogCapture log;
        EXPECT_EQ(DesktopHost::applyOption(c.option, c.value, settings), c.ok);
        // The option is named in the log exactly when it is refused, so an accepted one passes
        // without mention.
        EXPECT_EQ(log.contains(c.option), !c.ok);
    }
    DesktopHost::Settings settings;
    DesktopHost::applyOption("--ads", "skip", settings);
    DesktopHost::applyOption("--app-wall", "3", settings);
    DesktopHost::applyOption("--banner-height", "120.5", settings);
    // Comes after "skip" on purpose: had the refused value changed or reset the mode, the check
    // below would not find SKIP.
    DesktopHost::applyOption("--ads", "later", settings);
    EXPECT_EQ(settings.video, DesktopHost::VideoMode::SKIP) << "a refused value leaves the setting";
    EXPECT_EQ(settings.appWallCount, 3);
    EXPECT_FLOAT_EQ(settings.bannerHeight, 120.5f);
}

}  // namespace
