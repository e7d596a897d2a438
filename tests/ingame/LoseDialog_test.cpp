/*
 * Checks how the dialog after a lost endless run shows its numbers, charges for a restart and
 * holds that restart back while a gift package is open. The tests prepare the UserData singleton
 * first, because the dialog reads it, then open the dialog, tap its nodes by path and read the
 * outcome from UserData, the started list and the director. Loops reset that shared state and
 * return to the root scene between turns.
 */
#include "game/LoseDialog.h"

#include "IngameTest.h"
#include "dialog/AddLoveDialog.h"
#include "platform/NativeCallbacks.h"
#include "progress/AchvData.h"
#include "progress/UserData.h"

#include "engine/ui/Text.h"

namespace {

class LoseDialogTest : public IngameTest {
protected:
    LoseDialog* open(int stage, int gifts) {
        play();
        LoseDialog* dialog = LoseDialog::create(stage, gifts, 0.0f);
        show(dialog);
        return dialog;
    }

    // Spends the lives already held before adding, so the count ends at exactly the given number.
    // After a turn that left 3, setLives(1) spends 3 and adds 1.
    static void setLives(int lives) {
        UserData* user = UserData::CreateInstance();
        user->useLove(user->getLove());
        user->addLoveWithOutLimit(lives);
    }
};

TEST_F(LoseDialogTest, ShowsTheStageAndTheBestStage) {
    // The stored best, 9, differs from the stage, 7, so a dialog printing one value in both places
    // fails.
    UserData::CreateInstance()->setEndlessBestLv(9);
    LoseDialog* dialog = open(7, 3);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getName(), "LoseDialog");
    EXPECT_EQ(static_cast<velk::Text*>(find(dialog, "bg/level"))->getString(), "Level 7");
    EXPECT_EQ(static_cast<velk::Text*>(find(dialog, "bg/best"))->getString(), "My best 9");
    EXPECT_EQ(AchvData::CreateInstance()->getGiftNum(), 3);
}

TEST_F(LoseDialogTest, RestartCostsTwoLivesOrOpensTheBuyLivesDialog) {
    struct Case {
        int lives;
        bool newRun;
        int livesAfter;
    };
    // Two lives is the boundary: 2 - 2 leaves 0 and 5 - 2 leaves 3, while 1 and 0 are too few and
    // stay untouched.
    for (const Case& c : {Case{2, true, 0}, Case{5, true, 3}, Case{1, false, 1}, Case{0, false, 0}}) {
        SCOPED_TRACE(c.lives);
        started.clear();
        setLives(c.lives);
        LoseDialog* dialog = open(4, 0);
        ASSERT_NE(dialog, nullptr);
        tap(find(dialog, "bg/btn_restart"));
        EXPECT_EQ(UserData::CreateInstance()->getLove(), c.livesAfter);
        ASSERT_EQ(started.size(), c.newRun ? 1u : 0u);
        if (c.newRun) {
            // The new run begins at level 1, although the dialog was opened for stage 4.
            EXPECT_EQ(started[0].level, 1);
            EXPECT_EQ(started[0].mode, MODE_ENDLESS);
            EXPECT_TRUE(started[0].props.empty());
            EXPECT_TRUE(dialog->isClosing());
            EXPECT_EQ(audio().getMusicFile(), "sound/bgsound.mp3");
        } else {
            EXPECT_NE(dynamic_cast<AddLoveDialog*>(child("AddLoveDialog")), nullptr);
            EXPECT_FALSE(dialog->isClosing());
        }
        director().popToRootScene();
        engine.step(1.0f / 60.0f);
    }
}

TEST_F(LoseDialogTest, GiftsBlockTheRestartButNotTheWayHome) {
    // Five lives cover the cost of two, so the gifts alone can stop the restart.
    setLives(5);
    LoseDialog* dialog = open(4, 2);
    ASSERT_NE(dialog, nullptr);
    tap(find(dialog, "bg/btn_restart"));
    EXPECT_TRUE(started.empty());
    engine.stepSeconds(0.1f);
    ASSERT_NE(dialog->getOverlay(), nullptr) << "the package shows 0.5 s after opening";
    tap(dialog->getOverlay());
    engine.stepSeconds(3.0f);
    ASSERT_EQ(dialog->getGiftStep(), GiftPackageDialog::GIFT_REWARD);
    tap(dialog->getOverlay()->getChildByName("btn_collect"));
    // Each gift is worth 20 gold, so two pay 40. The video report that follows was never asked for
    // and adds nothing.
    EXPECT_EQ(UserData::CreateInstance()->getGold(), 40);
    NativeCallbacks::RewardedVideoComplete();
    EXPECT_EQ(UserData::CreateInstance()->getGold(), 40);
    tap(find(dialog, "bg/btn_restart"));
    EXPECT_EQ(started.size(), 1u);
    engine.stepSeconds(1.0f);
    director().popToRootScene();
    engine.step(1.0f / 60.0f);

    // Before the package shows, home works at once.
    play();
    LoseDialog* pending = LoseDialog::create(5, 2, 0.0f);
    show(pending, 0.35f);
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->getOverlay(), nullptr);
    tap(find(pending, "bg/btn_close"));
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(director().getRunningScene(), map);
}

}  // namespace
