/*
 * Checks the dialog after a won level: its stars and totals, the gift package with its plain or
 * video reward, the buttons that lead back to the map, and its turn behind a level-up notice. A
 * test opens the dialog over a played level, steps the engine through the timed parts and taps
 * nodes by path. With gifts, the next and replay buttons stay blocked until the package is
 * collected or its video is reported complete. Gold and the map's reopenRequest live in UserData,
 * so tests that loop over them reset both.
 */
#include "game/WinDialog.h"

#include "IngameTest.h"
#include "config/getLanguageText.h"
#include "context/GameContext.h"
#include "dialog/LevelUpDialog.h"
#include "platform/NativeCallbacks.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/SkillData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/core/Scene.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/Text.h"

#include <set>

namespace {

class WinDialogTest : public IngameTest {
protected:
    // Fixes the score at 1000 and the base experience at 100, which the expected texts in the
    // tests rely on.
    WinDialog* open(int level, int stars, int gold, int gifts, const std::vector<int>& effects = {}) {
        play();
        WinDialog* dialog = WinDialog::create(level, stars, 1000, gold, 100, gifts, effects, 0.0f);
        show(dialog);
        return dialog;
    }

    // Runs to the shown reward: the overlay opens, is tapped, and the package opens.
    void openPackage(WinDialog* dialog) {
        engine.stepSeconds(WinDialog::kGiftDelay);
        ASSERT_NE(dialog->getOverlay(), nullptr);
        tap(dialog->getOverlay());
        engine.stepSeconds(3.0f);
        ASSERT_EQ(dialog->getGiftStep(), GiftPackageDialog::GIFT_REWARD);
    }

    // Answers null when no overlay is up, which is the normal state before the package shows and
    // after its reward is taken.
    static velk::Node* overlayChild(WinDialog* dialog, const char* name) {
        return dialog->getOverlay() != nullptr ? dialog->getOverlay()->getChildByName(name) : nullptr;
    }

    int gold() const { return UserData::CreateInstance()->getGold(); }
    // A tap may only queue the scene change, so a pending change counts as leaving even before a
    // step has carried it out.
    bool leftForMap() { return director().getRunningScene() == map || director().hasPendingSceneChanges(); }
};

TEST_F(WinDialogTest, StarsPopInHalfASecondApartWithTheirSounds) {
    play();
    WinDialog* dialog = WinDialog::create(1, 2, 500, 0, 100, 0, {}, 0.0f);
    ASSERT_NE(dialog, nullptr);
    show(dialog, 0.0f);
    auto star = [&](int i) { return find(dialog, "bg/head/star" + std::to_string(i) + "/star"); };
    ASSERT_NE(star(3), nullptr);
    // The checks bracket the first star's 0.5 s: hidden at 0.47 s, visible at 0.47 + 0.06 = 0.53
    // s. Another 0.5 s gives 1.03 s, just past the second star's 1.0 s.
    engine.stepSeconds(0.47f);
    EXPECT_FALSE(star(1)->isVisible());
    engine.stepSeconds(0.06f);
    EXPECT_TRUE(star(1)->isVisible());
    EXPECT_EQ(sounds("sound/star01.mp3"), 1u);
    EXPECT_FALSE(star(2)->isVisible());
    EXPECT_EQ(sounds("sound/star02.mp3"), 0u);
    engine.stepSeconds(0.5f);
    EXPECT_TRUE(star(2)->isVisible());
    EXPECT_EQ(sounds("sound/star02.mp3"), 1u);
    // By 2.03 s a third star would have had its turn at 1.5 s, but the result has two stars.
    engine.stepSeconds(1.0f);
    EXPECT_FALSE(star(3)->isVisible());
    EXPECT_EQ(sounds("sound/star03.mp3"), 0u);
    // Once the pop has ended, the stars must rest at full size and without any tilt.
    EXPECT_FLOAT_EQ(star(1)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(star(2)->getRotation(), 0.0f);
    EXPECT_EQ(star(2)->getTag(), 2);
}

// The result is saved before the dialog opens (LevelResult); the dialog shows it and writes
// nothing of it again.
TEST_F(WinDialogTest, ShowsTheSavedResultAndWritesNothingOfIt) {
    // A stored count of 2 makes a reset by the dialog visible; starting from 0, it would go
    // unnoticed.
    UserData::CreateInstance()->addFailTime(2);
    WinDialog* dialog = open(4, 3, 150, 2, {1});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(UserData::CreateInstance()->getFailTime(), 2);
    EXPECT_EQ(TaskData::CreateInstance()->getCompleteTimes(), 0);
    EXPECT_EQ(AchvData::CreateInstance()->getGiftNum(), 0);
    EXPECT_EQ(dialog->getExpShown(), 150) << "effect 1 adds its strength of 50";
    EXPECT_EQ(static_cast<velk::Text*>(find(dialog, "bg/rewardback/gold"))->getString(), "+150");
    // The base 100 plus the effect's 50 gives 150. It equals the gold text by coincidence, as the
    // gold of 150 is passed in as it is.
    EXPECT_EQ(static_cast<velk::Text*>(find(dialog, "bg/rewardback/exp"))->getString(), "+150");
    EXPECT_EQ(static_cast<velk::Text*>(find(dialog, "bg/score"))->getString(), "1000");
}

TEST_F(WinDialogTest, MarksANewOrEqualBestScore) {
    for (int stored : {1000, 1500}) {
        SCOPED_TRACE(stored);
        SectionData::CreateInstance()->setSectionUnlock(9, 0, 0);
        SectionData::CreateInstance()->setSectionPassScore(9, stored);
        WinDialog* dialog = open(9, 1, 0, 0);
        ASSERT_NE(dialog, nullptr);
        // The dialog's score is 1000. As the result is saved beforehand, a new best already equals
        // the stored score, so equality is what earns the mark; a stored 1500 shows none.
        EXPECT_EQ(find(dialog, "bg/score")->getChildByName("highhistory") != nullptr, stored == 1000);
        EXPECT_EQ(static_cast<velk::Text*>(find(dialog, "bg/best"))->getString(), std::to_string(stored));
        director().popToRootScene();
        engine.step(1.0f / 60.0f);
    }
}

TEST_F(WinDialogTest, GiftGoldFollowsTheChoiceAndTheButtonsWaitForIt) {
    struct Case {
        const char* name;
        int choice;  // 0 "Collect", 1 a video watched to the end, 2 a skipped video
        // Four gifts at 20 each make 80, and a completed video triples that to 240. A skipped
        // video pays nothing.
        int gold;
        // Whether the choice settles the package, which both enables the buttons and removes the
        // overlay.
        bool buttons;
    };
    for (const Case& c :
         {Case{"collect", 0, 80, true}, Case{"video", 1, 240, true}, Case{"skipped", 2, 0, false}}) {
        SCOPED_TRACE(c.name);
        // Spends all gold left by the previous case, so the expected amounts can be compared as
        // totals instead of differences.
        UserData::CreateInstance()->useGold(static_cast<unsigned>(gold()));
        setVideoLoaded(true);
        WinDialog* dialog = open(12, 1, 0, 4);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->areButtonsEnabled());
        // Both ways out are tried while the package is still to come, and neither may leave the
        // dialog.
        tap(find(dialog, "bg/btn_next"));
        tap(find(dialog, "bg/btn_replay"));
        EXPECT_FALSE(leftForMap()) << "blocked while the package waits";
        EXPECT_EQ(dialog->getOverlay(), nullptr) << "the package shows after 2.5 s";
        openPackage(dialog);
        if (c.choice == 0) {
            tap(overlayChild(dialog, "btn_collect"));
        } else {
            tap(overlayChild(dialog, "btn_video"));
            EXPECT_EQ(hostCalls("AppActivity", "_showRewardAdv"), 1u);
            // The host's record of calls adds up across cases, so it is emptied to let the next
            // case expect exactly one call again.
            host->clearCalls();
            // A skipped video is simply one whose completion is never reported.
            if (c.choice == 1) NativeCallbacks::RewardedVideoComplete();
        }
        engine.stepSeconds(0.1f);
        EXPECT_EQ(gold(), c.gold);
        // After a skipped video the overlay stays and the buttons remain blocked, so the reward is
        // still to be chosen.
        EXPECT_EQ(dialog->areButtonsEnabled(), c.buttons);
        EXPECT_EQ(dialog->getOverlay() == nullptr, c.buttons);
        EXPECT_EQ(analytics->count(velk::AnalyticsEvent::Kind::Event, "videofinish", "WinDialog"),
                  c.choice == 1 ? 1u : 0u);
        analytics->clear();
        if (c.buttons) {
            tap(find(dialog, "bg/btn_next"));
            EXPECT_TRUE(leftForMap());
            // Next asks the map for the level after the one played, 12 + 1 = 13.
            EXPECT_EQ(UserData::CreateInstance()->reopenRequest, 13);
        }
        director().popToRootScene();
        engine.step(1.0f / 60.0f);
        UserData::CreateInstance()->reopenRequest = 0;
    }
}

TEST_F(WinDialogTest, AVideoRewardIsPaidOnceAndNeverAfterCollect) {
    setVideoLoaded(true);
    WinDialog* dialog = open(12, 1, 0, 4);
    ASSERT_NE(dialog, nullptr);
    // Completion reports come from outside the dialog, so they can arrive at any moment. One pays
    // only if this dialog has asked for a video, whether or not the package is already open.
    NativeCallbacks::RewardedVideoComplete();  // nobody asked yet
    openPackage(dialog);
    NativeCallbacks::RewardedVideoComplete();  // still nobody asked
    EXPECT_EQ(gold(), 0);
    tap(overlayChild(dialog, "btn_video"));
    // The first report uses up the request, so the second finds nothing to pay: the gold is 240
    // and not 480.
    NativeCallbacks::RewardedVideoComplete();
    NativeCallbacks::RewardedVideoComplete();
    EXPECT_EQ(gold(), 240);

    // Asked for a video, then took the plain 80: the late report pays nothing more.
    WinDialog* second = open(12, 1, 0, 4);
    ASSERT_NE(second, nullptr);
    openPackage(second);
    tap(overlayChild(second, "btn_video"));
    // The overlay stays up while the video is awaited, so the plain reward can still be taken.
    // Doing so cancels the request.
    tap(overlayChild(second, "btn_collect"));
    NativeCallbacks::RewardedVideoComplete();
    engine.stepSeconds(0.1f);
    // The first dialog's 240 plus this one's plain 80.
    EXPECT_EQ(gold(), 320);
}

TEST_F(WinDialogTest, TheVideoGoesToTheDialogThatAskedWhateverTheSearchOrder) {
    setVideoLoaded(true);
    WinDialog* dialog = open(12, 1, 0, 4);
    ASSERT_NE(dialog, nullptr);
    openPackage(dialog);
    tap(overlayChild(dialog, "btn_video"));
    // A level-up notice comes first in the reports' search order but asked for nothing.
    LevelUpDialog* levelUp = LevelUpDialog::create(2, nullptr);
    ASSERT_NE(levelUp, nullptr);
    // The notice joins the same scene while the win dialog's request is open, so both dialogs
    // could receive the report.
    director().getRunningScene()->addChild(levelUp);
    const int before = gold();
    NativeCallbacks::RewardedVideoComplete();
    EXPECT_EQ(gold(), before + 240);
    // Payment alone would not show who took the report; the notice must also remain unrewarded.
    EXPECT_FALSE(levelUp->isRewarded());
    EXPECT_TRUE(dialog->areButtonsEnabled());
}

TEST_F(WinDialogTest, VideoButtonWaitsForALoadedVideo) {
    // No video is marked as loaded here, so the button has to start out disabled and dimmed.
    WinDialog* dialog = open(12, 1, 0, 4);
    ASSERT_NE(dialog, nullptr);
    openPackage(dialog);
    auto* video = dynamic_cast<velk::Widget*>(overlayChild(dialog, "btn_video"));
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->isEnabled());
    EXPECT_FALSE(video->isBright());
    // A tap on the disabled button must not reach the host.
    tap(video);
    EXPECT_EQ(hostCalls("AppActivity", "_showRewardAdv"), 0u);
    // The loaded report is no proof by itself. The dialog asks the host again and enables the
    // button only when the host confirms a video.
    NativeCallbacks::RewardedVideoAdvLoaded();
    EXPECT_FALSE(video->isEnabled()) << "the host still has no video";
    setVideoLoaded(true);
    NativeCallbacks::RewardedVideoAdvLoaded();
    EXPECT_TRUE(video->isEnabled());
    EXPECT_TRUE(video->isBright());
}

TEST_F(WinDialogTest, WithoutThePackageAnimationTheRewardShowsAtOnce) {
    // Has to happen before the dialog is opened, so that no animation data is left when the
    // package is built.
    velk::ArmatureDataManager::getInstance().clear();
    WinDialog* dialog = open(12, 1, 0, 3);
    ASSERT_NE(dialog, nullptr);
    engine.stepSeconds(WinDialog::kGiftDelay);
    ASSERT_NE(dialog->getOverlay(), nullptr);
    EXPECT_EQ(overlayChild(dialog, "giftAnime"), nullptr);
    tap(dialog->getOverlay());
    // No time is stepped after the tap, so the reward must appear within the tap itself instead of
    // waiting for an animation to finish.
    EXPECT_EQ(dialog->getGiftStep(), GiftPackageDialog::GIFT_REWARD);
    tap(overlayChild(dialog, "btn_collect"));
    // Three gifts at 20 gold each.
    EXPECT_EQ(gold(), 60);
    EXPECT_TRUE(dialog->areButtonsEnabled());
}

TEST_F(WinDialogTest, WithoutGiftsNoPackageAndTheButtonsWorkAtOnce) {
    WinDialog* dialog = open(7, 2, 0, 0);
    ASSERT_NE(dialog, nullptr);
    // Runs past the 2.5 s at which a package would have shown.
    engine.stepSeconds(3.0f);
    EXPECT_EQ(dialog->getOverlay(), nullptr);
    tap(find(dialog, "bg/btn_replay"));
    EXPECT_TRUE(leftForMap());
    // Replay asks for the level just played, where next would ask for 8.
    EXPECT_EQ(UserData::CreateInstance()->reopenRequest, 7);
}

TEST_F(WinDialogTest, NextOnTheLastLevelAsksTheMapForNothing) {
    // Level 180 has no successor, so next returns to the map and leaves the request at 0 instead
    // of asking for 181.
    WinDialog* dialog = open(180, 1, 0, 0);
    ASSERT_NE(dialog, nullptr);
    tap(find(dialog, "bg/btn_next"));
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(director().getRunningScene(), map);
    EXPECT_EQ(UserData::CreateInstance()->reopenRequest, 0);
}

TEST_F(WinDialogTest, TipNamesTheNextFeatureEarlyAndAGeneralTipLater) {
    std::set<std::string> general;
    // Any of the nine texts 200 to 208 is a valid general tip, so the test checks membership and
    // not one fixed text.
    for (int id = 200; id <= 208; ++id) general.insert(getLanguageText(id));
    WinDialog* late = open(20, 1, 0, 0);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(general.count(static_cast<velk::Text*>(find(late, "bg/desback/des"))->getString()), 1u);
    director().popToRootScene();
    engine.step(1.0f / 60.0f);

    WinDialog* early = open(3, 1, 0, 0);
    ASSERT_NE(early, nullptr);
    const std::string tip = static_cast<velk::Text*>(find(early, "bg/desback/des"))->getString();
    EXPECT_EQ(general.count(tip), 0u);
    EXPECT_NE(tip.find("Level "), std::string::npos) << tip;
    // The content size does not include the node's own scale, so the product is the width as
    // drawn. It must fit the limit even for a long feature tip.
    EXPECT_LE(
        find(early, "bg/desback/des")->getContentSize().width * find(early, "bg/desback/des")->getScale(),
        490.5f);
}

}  // namespace

TEST_F(WinDialogTest, AWinThatRaisesThePlayerLevelShowsTheLevelUpBeforeTheWinDialog) {
    struct Case {
        const char* what;
        // Given one call at a time. In the second case 100 reaches level 2 and 50 counts towards
        // level 3, leaving the win to supply the rest.
        std::vector<int> expBefore;  // experience given before the level is played
        int newLevel;
        int goldReward;
        bool unlockNotice;  // the new level's unlock value is a module
    };
    const Case cases[] = {
        {"level 2, no unlock", {}, 2, 100, false},
        {"level 3 unlocks module 2", {100, 50}, 3, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh profile for each case: player level 1, 100 experience short of level 2.
        freshProfile();
        UserData* user = UserData::CreateInstance();
        for (int exp : c.expBefore) user->addExp(exp);
        velk::Scene* level = GameScene::createScene(1, MODE_LEVEL, {}, {0, 0});
        ASSERT_NE(level, nullptr);
        director().pushScene(level);
        engine.step(1.0f / 60.0f);
        auto* game = dynamic_cast<GameScene*>(child("GameScene"));
        ASSERT_NE(game, nullptr);
        // The level needs some time before it accepts play. The limit of 600 frames, ten seconds,
        // turns a level that never starts into a failure instead of an endless loop.
        for (int i = 0; i < 600 && game->getState() != STATE_PLAYING; ++i) engine.step(1.0f / 60.0f);
        ASSERT_EQ(game->getState(), STATE_PLAYING);

        game->win();
        // Ends the win sequence by hand. The experience is booked by now, and the level-up notice
        // takes the place where the win dialog would otherwise open.
        game->notifyWinEnd();
        EXPECT_EQ(user->getLevel(), c.newLevel);
        auto* levelUp = dynamic_cast<LevelUpDialog*>(child("LevelUpDialog"));
        ASSERT_NE(levelUp, nullptr);
        // The tally waits for the level-up reward however long the player takes.
        engine.stepSeconds(5.0f);
        EXPECT_EQ(child("WinDialog"), nullptr);
        // Comparing the pointer shows that the same notice is still waiting, not a second one.
        ASSERT_EQ(child("LevelUpDialog"), levelUp);

        // Read after the win, so gold from the level itself does not count towards the level-up
        // reward.
        const int gold = user->getGold();
        tap(levelUp->getRoot()->getChildByName("btn_recive"));
        EXPECT_EQ(user->getGold(), gold + c.goldReward);
        EXPECT_EQ(child("WinDialog"), nullptr) << "the win dialog waits for the gold rain to end";
        // The reward is already paid at the tap, but the notice stays until its gold effect is
        // over, so its removal is awaited frame by frame.
        for (int i = 0; i < 600 && child("LevelUpDialog") != nullptr; ++i) engine.step(1.0f / 60.0f);
        ASSERT_EQ(child("LevelUpDialog"), nullptr);
        if (c.unlockNotice) {
            // The unlock notice must be there as soon as the level-up notice is gone, leaving no
            // gap in which the win dialog could open.
            velk::Node* notice = child("UnlockDialog");
            ASSERT_NE(notice, nullptr);
            engine.stepSeconds(3.0f);
            EXPECT_EQ(child("WinDialog"), nullptr) << "nor does it open over the unlock notice";
            tap(find(notice, "bg/btn_ok"));
            engine.stepSeconds(0.4f);
            EXPECT_EQ(child("UnlockDialog"), nullptr);
        }
        // With the notices gone the win dialog may still take a few frames to appear, so it is
        // awaited within the same limit.
        for (int i = 0; i < 600 && child("WinDialog") == nullptr; ++i) engine.step(1.0f / 60.0f);
        EXPECT_NE(child("WinDialog"), nullptr);
        director().popToRootScene();
        engine.stepSeconds(0.1f);
    }
}
