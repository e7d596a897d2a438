/*
 * Checks the panel that tells the player what a level asks for. Each test creates the dialog for a
 * level and a mode, puts it on screen with the fixture's show() and then reads widgets by name.
 * Level mode must show a picture with a number, endless mode a target score in its place. The last
 * test compares the position the dialog reports with one worked out from the widget tree.
 */
#include "game/AimDialog.h"

#include "IngameTest.h"
#include "config/getLanguageText.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

using AimDialogTest = IngameTest;

// Levels of the content pack: 3 crush colour 1 (7 balls), 5 clear 2 waves, 6 an 80 s limit,
// 8 32 shots; effect 4 adds 5 shots and effect 5 adds 10 seconds.
TEST_F(AimDialogTest, ShowsTheAimPictureAndNumberOfALevel) {
    struct Case {
        int level;
        std::vector<int> effects;
        const char* picture;
        const char* number;
    };
    // An effect changes the number only where it fits the goal: level 6 goes from 80 to 90 with
    // effect 5 but stays at 80 with effect 4, and level 8 goes from 32 to 37 with effect 4 while
    // effect 6 adds nothing.
    const Case cases[] = {
        {3, {}, "ball1.png", "7"},      {5, {}, "aim13.png", "2"},     {6, {}, "aim11.png", "80"},
        {6, {5}, "aim11.png", "90"},    {6, {4}, "aim11.png", "80"},   {8, {}, "aim12.png", "32"},
        {8, {4, 6}, "aim12.png", "37"}, {1, {4, 5}, "aim0.png", "21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        AimDialog* dialog = AimDialog::create(c.level, MODE_LEVEL, c.effects, 0.0f);
        show(dialog);
        ASSERT_NE(dialog, nullptr);
        auto* aim = dynamic_cast<velk::ImageView*>(dialog->getAimImage());
        ASSERT_NE(aim, nullptr);
        EXPECT_TRUE(aim->isVisible());
        EXPECT_EQ(aim->getTextureName(), c.picture);
        EXPECT_EQ(aim->getChildByName<velk::Text>("num")->getString(), c.number);
        EXPECT_FALSE(find(dialog, "bg/targetscore")->isVisible());
        EXPECT_EQ(static_cast<velk::Text*>(find(dialog, "bg/des"))->getString(), getLanguageText(171));
        dialog->removeFromParent();
    }
}

TEST_F(AimDialogTest, AnEndlessStageShowsItsTargetScoreAndNoAimPicture) {
    AimDialog* dialog = AimDialog::create(1, MODE_ENDLESS, {}, 0.0f);
    show(dialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->getAimImage()->isVisible());
    EXPECT_TRUE(find(dialog, "bg/targetscore")->isVisible());
    EXPECT_EQ(static_cast<velk::Text*>(find(dialog, "bg/targetscore"))->getString(), "500");
}

TEST_F(AimDialogTest, AimPositionIsInWorldSpaceAndTheImageCanBeHidden) {
    AimDialog* dialog = AimDialog::create(3, MODE_LEVEL, {}, 0.0f);
    show(dialog);
    ASSERT_NE(dialog, nullptr);
    velk::Widget* aim = dialog->getAimImage();
    // The widget's own position is relative to its parent, so the parent does the conversion.
    const velk::Vec2 expected = aim->getParent()->convertToWorldSpace(aim->getPosition());
    EXPECT_FLOAT_EQ(dialog->getAimPos().x, expected.x);
    EXPECT_FLOAT_EQ(dialog->getAimPos().y, expected.y);
    // The panel is centred in the window and holds the image left of its middle.
    EXPECT_LT(dialog->getAimPos().x, 360.0f);
    dialog->showAimImg(false);
    EXPECT_FALSE(aim->isVisible());
    dialog->showAimImg(true);
    EXPECT_TRUE(aim->isVisible());
}

}  // namespace
