/*
 * Checks the pause menu's two ways on: restarting, which costs one life in level mode and two in
 * endless mode, and resuming, which costs none. A level restart goes back to the map and leaves a
 * request in UserData's reopenRequest, whereas an endless one starts its new run directly. That
 * request, the started list and the analytics log outlive a single dialog, so the table-driven
 * test clears them before each case.
 */
#include "game/RestartDialog.h"

#include "IngameTest.h"
#include "config/formatTableText.h"
#include "config/getLanguageText.h"
#include "dialog/AddLoveDialog.h"
#include "platform/AudioUtil.h"
#include "progress/UserData.h"

#include "engine/ui/Text.h"

namespace {

class RestartDialogTest : public IngameTest {
protected:
    RestartDialog* open(int level, Game_Mode mode) {
        play();
        RestartDialog* dialog = RestartDialog::create(level, mode, 0.0f);
        show(dialog);
        return dialog;
    }

    // Emptying the lives first makes the result the given count, whatever the previous case left
    // behind.
    static void setLives(int lives) {
        UserData* user = UserData::CreateInstance();
        user->useLove(user->getLove());
        user->addLoveWithOutLimit(lives);
    }
};

TEST_F(RestartDialogTest, ShowsWhatARestartCostsInEachMode) {
    for (Game_Mode mode : {MODE_LEVEL, MODE_ENDLESS}) {
        SCOPED_TRACE(mode);
        RestartDialog* dialog = open(3, mode);
        ASSERT_NE(dialog, nullptr);
        // The same cost must appear in two places, as "-1" or "-2" beside the heart and inside the
        // formatted text 170.
        const int cost = mode == MODE_LEVEL ? 1 : 2;
        EXPECT_EQ(static_cast<velk::Text*>(find(dialog, "bg/loveicon/num"))->getString(),
                  "-" + std::to_string(cost));
        EXPECT_EQ(static_cast<velk::Text*>(find(dialog, "bg/des"))->getString(),
                  formatTableText(getLanguageText(170), {cost}));
        director().popToRootScene();
        engine.step(1.0f / 60.0f);
    }
}

TEST_F(RestartDialogTest, RestartLeavesTheLevelAndPaysItsLives) {
    struct Case {
        const char* name;
        Game_Mode mode;
        int lives;
        int livesAfter;
        // The level the map is asked to open again; 0 means no request.
        int reopen;
        // How many runs the dialog starts itself, without going through the map.
        size_t games;
        bool buyLives;
    };
    // Both modes are tried at the exact price, where the count falls to 0. The last row has one
    // life against a price of two: nothing is paid and the purchase dialog appears.
    const Case cases[] = {
        {"level", MODE_LEVEL, 3, 2, 6, 0, false},
        {"level, last life", MODE_LEVEL, 1, 0, 6, 0, false},
        {"endless, two lives", MODE_ENDLESS, 2, 0, 0, 1, false},
        {"endless, one life", MODE_ENDLESS, 1, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        started.clear();
        analytics->clear();
        setLives(c.lives);
        // The request stays in the singleton, so the 6 from a level case would otherwise fail the
        // endless cases, which expect 0.
        UserData::CreateInstance()->reopenRequest = 0;
        RestartDialog* dialog = open(6, c.mode);
        ASSERT_NE(dialog, nullptr);
        // The first tap may take the dialog out of its scene. These references keep the button and
        // the dialog alive for the second tap.
        velk::RefPtr<velk::Node> restart(find(dialog, "bg/btn_restart"));
        velk::RefPtr<RestartDialog> keep(dialog);
        tap(restart);
        tap(restart);  // a second tap before the map is back does nothing more
        engine.stepSeconds(0.1f);
        EXPECT_EQ(UserData::CreateInstance()->getLove(), c.livesAfter);
        EXPECT_EQ(UserData::CreateInstance()->reopenRequest, c.reopen);
        EXPECT_EQ(sounds("sound/ev_button_click.mp3") > 0, true);
        EXPECT_EQ(analytics->count(velk::AnalyticsEvent::Kind::FailLevel, "failLevel"),
                  c.mode == MODE_LEVEL ? 1u : 0u);
        // This must stop the test on a mismatch, since started[0] is read below.
        ASSERT_EQ(started.size(), c.games);
        if (c.games == 1) {
            EXPECT_EQ(started[0].level, 1);
            EXPECT_EQ(started[0].mode, MODE_ENDLESS);
            EXPECT_EQ(director().getSceneCount(), 2u) << "the map and the new run";
            EXPECT_EQ(audio().getMusicFile(), "sound/bgsound.mp3");
        } else {
            EXPECT_EQ(director().getRunningScene(), map);
        }
        EXPECT_EQ(dynamic_cast<AddLoveDialog*>(map->getChildByName("AddLoveDialog")) != nullptr, c.buyLives)
            << "the buy-lives dialog opens over the map";
        // The purchase dialog is a child of the map, which survives the return to the root scene,
        // so it has to be removed by hand before the next case.
        if (velk::Node* buy = map->getChildByName("AddLoveDialog")) buy->removeFromParent();
        director().popToRootScene();
        engine.step(1.0f / 60.0f);
    }
}

TEST_F(RestartDialogTest, ResumeClosesAndGoesOnPlaying) {
    RestartDialog* dialog = open(6, MODE_LEVEL);
    ASSERT_NE(dialog, nullptr);
    auto* game = dynamic_cast<GameScene*>(child("GameScene"));
    ASSERT_NE(game, nullptr);
    // The game and the music are both paused first, so the checks after the tap can pass only if
    // resuming restarts them.
    game->_pause();
    AudioUtil::getInstance()->playSoundBackground("sound/bgsound.mp3", true);
    AudioUtil::getInstance()->pauseBackgroundMusic();
    tap(find(dialog, "bg/btn_resume"));
    EXPECT_TRUE(dialog->isClosing());
    EXPECT_TRUE(audio().isMusicSounding());
    EXPECT_FALSE(game->isGamePaused());
    engine.stepSeconds(0.5f);
    EXPECT_EQ(child("RestartDialog"), nullptr);
    EXPECT_NE(child("GameScene"), nullptr);
    EXPECT_EQ(UserData::CreateInstance()->getLove(), 5);
}

}  // namespace
