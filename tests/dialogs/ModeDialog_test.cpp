/*
 * Drives the endless panel of ModeDialog through its widgets and checks what it shows and what a
 * tap on play leads to. The fixture opens the dialog on the DialogTest harness, finds the play
 * button by its path and seeds the life balance in the shared UserData object. The tests set that
 * shared state before opening the dialog, then read back the recorded starts, the remaining lives
 * and the children still on screen.
 */
#include "screens/ModeDialog.h"

#include "DialogTest.h"
#include "dialog/AddLoveDialog.h"
#include "progress/SkillData.h"
#include "progress/UserData.h"

#include "engine/services/AudioRecorder.h"
#include "engine/ui/Text.h"

namespace {

class ModeDialogTest : public DialogTest {
protected:
    ModeDialog* open() {
        ModeDialog* dialog = ModeDialog::create(0.0f);
        show(dialog);
        return dialog;
    }

    static velk::Widget* play(ModeDialog* dialog) {
        return dialog->getPanel()->getChildByPath<velk::Widget>("endlessback/btn_play");
    }

    // Spends the whole balance first, so that adding n leaves exactly n whatever the previous case
    // left behind.
    static void setLives(int n) {
        UserData* user = UserData::CreateInstance();
        user->useLove(user->getLove());
        user->addLoveWithOutLimit(n);
    }
};

TEST_F(ModeDialogTest, ShowsTheBestEndlessStage) {
    UserData::CreateInstance()->setEndlessBestLv(7);
    ModeDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getPanel()->getChildByPath<velk::Text>("endlessback/mybest")->getString(),
              "My best: Lv 7");
    EXPECT_EQ(dialog->getPanel()->getChildByPath<velk::Text>("title")->getFontName(), "ARLRDBD_0.TTF");
}

TEST_F(ModeDialogTest, PlayStartsARunWithTwoLivesAndOtherwiseSellsLives) {
    SkillData::CreateInstance()->setSkill1ID(3);
    struct Case {
        int lives;
        bool starts;
        int livesAfter;
    };
    // The threshold is two lives: 2 and 3 start a run and pay 2, while 1 and 0 are refused and
    // keep their balance.
    for (const Case c : {Case{2, true, 0}, Case{3, true, 1}, Case{1, false, 1}, Case{0, false, 0}}) {
        SCOPED_TRACE("lives " + std::to_string(c.lives));
        started.clear();
        setLives(c.lives);
        ModeDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        tap(play(dialog));
        tap(play(dialog));  // a second tap while it closes changes nothing
        EXPECT_EQ(UserData::CreateInstance()->getLove(), c.livesAfter);
        EXPECT_TRUE(dialog->isClosing());
        if (c.starts) {
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0].level, 1);
            EXPECT_EQ(started[0].mode, MODE_ENDLESS);
            EXPECT_TRUE(started[0].props.empty());
            EXPECT_EQ(started[0].skills, std::vector<int>({3, 0}));
            EXPECT_EQ(child("AddLoveDialog"), nullptr);
            engine.stepSeconds(1.0f);
            velk::Director::getInstance()->popToRootScene();
            // Scene changes wait for a frame, so this empty step brings the root scene back before
            // the next case.
            engine.step(0.0f);
        } else {
            EXPECT_TRUE(started.empty());
            ASSERT_NE(child("AddLoveDialog"), nullptr);
            child("AddLoveDialog")->removeFromParent();
        }
        engine.stepSeconds(0.5f);
        EXPECT_EQ(child("ModeDialog"), nullptr);
    }
}

}  // namespace
