/*
 * Steps dialogs through opening, closing, button taps and the back key, and checks what shows and
 * which touches get through. Small dialog classes vary the layout, the way of closing and the
 * result of init. The fixture lays a touch counter over the whole scene before a dialog is added,
 * so a rise in touchesBelow means that a touch got past it. The timelines move only as the engine
 * is stepped, so time is stepped before scale or opacity is compared. Tests that look at a dialog
 * after it has left the scene hold it in a RefPtr.
 */
#include "dialog/BaseDialog.h"

#include "progress/UserData.h"
#include "tests/support/FreshGameTest.h"

#include "engine/assets/LayoutReader.h"
#include "engine/core/Director.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/AudioRecorder.h"
#include "engine/services/Log.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const velk::Vec2 kCentre(360, 640);

// A layout root with a "bg" panel holding a close button at the centre.
velk::Node* handMadeRoot() {
    velk::Node* root = velk::Node::create();
    root->setAnchorPoint(velk::Vec2::ANCHOR_MIDDLE);
    root->setContentSize(velk::Size(720, 1280));
    velk::Widget* bg = velk::Widget::create();
    bg->setName("bg");
    bg->setContentSize(velk::Size(600, 500));
    bg->setPosition(360, 640);
    root->addChild(bg);
    velk::Widget* close = velk::Widget::create();
    close->setName("btn_close");
    close->setContentSize(velk::Size(100, 100));
    // Half of the panel's 600 by 500, so the button sits in its middle. With the panel at 360, 640
    // that is kCentre on screen, the point the tests tap.
    close->setPosition(300, 250);
    close->setTouchEnabled(true);
    bg->addChild(close);
    return root;
}

// A dialog in the house pattern, with or without its layout.
class TestDialog : public BaseDialog {
public:
    static TestDialog* create(bool withLayout, float delay) {
        return createDialog<TestDialog>(withLayout, delay);
    }
    bool init(bool withLayout, float delay) {
        // The base is set up first, and a failure there ends init before any layout is attached.
        if (!BaseDialog::init(delay)) return false;
        setName("TestDialog");
        // The layout has to be in place before the button is looked up by its path below. Without
        // one the lookup finds no button, yet init still succeeds and the dialog can be closed
        // from code.
        if (withLayout) {
            setRoot(handMadeRoot());
        } else {
            loadRoot("UI/NoSuchDialog.csb");
        }
        onButtonEnded(findByPath<velk::Widget>("bg/btn_close"), [this] {
            // Counted before closing, so a test can tell a tap on the button from a close asked
            // for in another way.
            ++closeTaps;
            closeDialog();
        });
        return true;
    }
    int closeTaps = 0;
};

// Its own slide-out replaces the pop-out, as the info dialog's does.
class SlidingDialog : public BaseDialog {
public:
    static SlidingDialog* create(float delay) { return createDialog<SlidingDialog>(delay); }
    // Does not call the base version, so isClosing stays false and the dialog stays in the scene;
    // only the count shows that a close was asked for.
    void closeDialog() override { ++slides; }
    int slides = 0;
};

// A dialog given a layout tree built elsewhere.
class LoadedDialog : public BaseDialog {
public:
    static LoadedDialog* create(velk::Node* layout) { return createDialog<LoadedDialog>(layout); }
    bool init(velk::Node* layout) {
        if (!BaseDialog::init(0.0f)) return false;
        setRoot(layout);
        return true;
    }
};

class FailingDialog : public BaseDialog {
public:
    static FailingDialog* create(float delay) { return createDialog<FailingDialog>(delay); }
    // Lets the base set itself up and then reports failure all the same, so create has a half-made
    // dialog to give up and must return null.
    bool init(float delay) override { return BaseDialog::init(delay) && false; }
};

class BaseDialogTest : public FreshGameTest {
protected:
    BaseDialogTest() {
        // Something below the dialogs that counts the touches it gets.
        below = velk::Widget::create();
        // Anchored at its bottom left corner and left at the origin, the widget covers 0, 0 to
        // 720, 1280, and with it each point the tests touch.
        below->setAnchorPoint(velk::Vec2::ANCHOR_BOTTOM_LEFT);
        below->setContentSize(velk::Size(720, 1280));
        below->setTouchEnabled(true);
        // Only the end of a touch is counted, so one tap adds one.
        below->addTouchEventListener([this](velk::Ref*, velk::Widget::TouchEventType type) {
            if (type == velk::Widget::TouchEventType::ENDED) ++touchesBelow;
        });
        scene->addChild(below);
    }

    // Adds the dialog after the touch counter, so it lies above it, and returns it with its own
    // type for use in one expression.
    template <class T>
    T* open(T* dialog) {
        scene->addChild(dialog);
        return dialog;
    }
    static velk::AudioRecorder& recorder() { return *velk::AudioEngine::getInstance().getRecorder(); }

    velk::Widget* below = nullptr;
    int touchesBelow = 0;
};

TEST_F(BaseDialogTest, OpeningTimelineSwallowsTouchesBeforeAnythingShows) {
    TestDialog* dialog = open(TestDialog::create(true, 0.5f));
    ASSERT_NE(dialog, nullptr);
    velk::Node* panel = dialog->getPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(dialog->getContentSize(), director().getVisibleSize());
    EXPECT_EQ(dialog->getRoot()->getPosition(), velk::Vec2(360, 640));
    EXPECT_EQ(dialog->getBackGroundColor(), velk::Color3B(0, 0, 0));
    // The backdrop's colour is fully opaque; how dark it looks comes from the dialog's own
    // opacity, which runs from 0 to kBackdropOpacity.
    EXPECT_EQ(dialog->getBackGroundColorOpacity(), 255);

    engine.stepSeconds(0.1f);
    // The panel spans 60 to 660 across and 390 to 890 up, so 50, 50 lies outside it and tests the
    // backdrop alone.
    engine.tap(velk::Vec2(50, 50));
    EXPECT_EQ(touchesBelow, 0) << "modal while still invisible";
    EXPECT_EQ(dialog->getOpacity(), 0);
    EXPECT_FLOAT_EQ(panel->getScale(), 0.0f);

    // 0.1 and 0.35 seconds make 0.45, just short of the 0.5 second delay, so nothing may show yet.
    engine.stepSeconds(0.35f);
    EXPECT_EQ(dialog->getOpacity(), 0);
    EXPECT_FLOAT_EQ(panel->getScale(), 0.0f);

    float largest = 0.0f;
    // Runs to the end of the delay and of the 0.3 second pop-in, with a little over one frame to
    // spare. Going frame by frame catches the overshoot, which a single long step would jump over.
    while (engine.getElapsedTime() < 0.5 + 0.3 + 0.02) {
        engine.step(kFrame);
        largest = std::max(largest, panel->getScale());
    }
    EXPECT_EQ(dialog->getOpacity(), BaseDialog::kBackdropOpacity);
    EXPECT_GT(largest, 1.0f) << "the pop-in overshoots";
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
}

TEST_F(BaseDialogTest, ClosingPopsOutKeepsSwallowingAndThenRemovesTheDialog) {
    velk::RefPtr<TestDialog> dialog(open(TestDialog::create(true, 0.0f)));
    engine.stepSeconds(0.5f);
    dialog->closeDialog();
    dialog->closeDialog();  // a second close changes nothing
    // Part of the way through the pop-out: the dialog is already fading but has not left the
    // scene.
    engine.stepSeconds(0.15f);
    EXPECT_TRUE(dialog->isClosing());
    EXPECT_NE(dialog->getParent(), nullptr);
    EXPECT_LT(dialog->getOpacity(), BaseDialog::kBackdropOpacity);
    engine.tap(velk::Vec2(50, 50));
    EXPECT_EQ(touchesBelow, 0) << "a closing dialog still blocks";

    // 0.35 seconds after the close the pop-out is over. The same tap as before now reaches the
    // widget below, so it was the dialog that held it back.
    engine.stepSeconds(0.2f);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FLOAT_EQ(dialog->getPanel()->getScale(), 0.0f);
    engine.tap(velk::Vec2(50, 50));
    EXPECT_EQ(touchesBelow, 1);
}

TEST_F(BaseDialogTest, ClosingDuringTheDelayNeverBrightensTheBackdrop) {
    velk::RefPtr<TestDialog> dialog(open(TestDialog::create(true, 0.2f)));
    engine.stepSeconds(0.1f);
    // Closes halfway through the 0.2 second delay. An opening still waiting to run would raise the
    // opacity later on, so each frame up to the removal is checked.
    dialog->closeDialog();
    uint8_t brightest = 0;
    // The time limit ends the loop when the dialog never leaves; the check after it then fails
    // instead of the test hanging.
    while (dialog->getParent() != nullptr && engine.getElapsedTime() < 1.0) {
        engine.step(kFrame);
        brightest = std::max(brightest, dialog->getOpacity());
    }
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(brightest, 0);
    // Closed at 0.1, the dialog has to be gone within another 0.35 seconds.
    EXPECT_LT(engine.getElapsedTime(), 0.45);
}

TEST_F(BaseDialogTest, WithoutItsLayoutTheDialogIsABackdropThatStillCloses) {
    // Has to exist before the dialog is made, because both messages are logged while init runs.
    velk::LogCapture log;
    velk::RefPtr<TestDialog> dialog(open(TestDialog::create(false, 0.0f)));
    ASSERT_NE(dialog.get(), nullptr);
    EXPECT_EQ(dialog->getPanel(), nullptr);
    EXPECT_TRUE(log.contains("UI/NoSuchDialog.csb"));
    EXPECT_TRUE(log.contains("bg/btn_close"));

    engine.stepSeconds(0.3f);
    EXPECT_EQ(dialog->getOpacity(), BaseDialog::kBackdropOpacity);
    dialog->closeDialog();
    engine.stepSeconds(0.32f);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(BaseDialogTest, ButtonsActOnTouchEndedAfterTheClickSound) {
    TestDialog* dialog = open(TestDialog::create(true, 0.0f));
    engine.stepSeconds(0.4f);
    const velk::Vec2 button = kCentre;  // the close button sits at the panel's centre

    // Pressed, then dragged off: cancelled, nothing happens.
    engine.touchBegan(0, button);
    // The button reaches 50 units from its centre on each side, so 100, 100 is well outside it
    // when the touch ends.
    engine.touchMoved(0, velk::Vec2(100, 100));
    engine.touchEnded(0, velk::Vec2(100, 100));
    EXPECT_EQ(dialog->closeTaps, 0);
    EXPECT_EQ(recorder().count("playEffect", BaseDialog::kClickSound), 0u);

    engine.tap(button);
    EXPECT_EQ(dialog->closeTaps, 1);
    // Exactly one sound in the whole test, so the cancelled press above added none.
    EXPECT_EQ(recorder().count("playEffect", BaseDialog::kClickSound), 1u);
    EXPECT_TRUE(dialog->isClosing());
    EXPECT_EQ(touchesBelow, 0);
}

TEST_F(BaseDialogTest, ClickSoundFollowsTheSoundSwitch) {
    UserData::CreateInstance()->setSoundSwitch(false);
    TestDialog* dialog = open(TestDialog::create(true, 0.0f));
    engine.stepSeconds(0.4f);
    engine.tap(kCentre);
    EXPECT_EQ(dialog->closeTaps, 1) << "the button works without sound";
    // Counted without a file name, so that any effect at all would fail the check.
    EXPECT_EQ(recorder().count("playEffect"), 0u);
}

TEST_F(BaseDialogTest, BackKeyGoesThroughTheDialogsOwnClose) {
    velk::RefPtr<SlidingDialog> sliding(open(SlidingDialog::create(0.0f)));
    sliding->keyBackTouch();
    // Longer than the pop-out takes, so a dialog that had run it would be gone from the scene by
    // now.
    engine.stepSeconds(0.5f);
    EXPECT_EQ(sliding->slides, 1);
    EXPECT_FALSE(sliding->isClosing()) << "the base pop-out did not run";
    EXPECT_NE(sliding->getParent(), nullptr);

    velk::RefPtr<TestDialog> plain(open(TestDialog::create(true, 0.0f)));
    plain->keyBackTouch();
    engine.stepSeconds(0.35f);
    EXPECT_EQ(plain->getParent(), nullptr);
}

TEST_F(BaseDialogTest, AFailedInitGivesNoDialog) {
    EXPECT_EQ(FailingDialog::create(0.0f), nullptr);
    BaseDialog* plain = BaseDialog::create(0.25f);
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->getDelay(), 0.25f);
    EXPECT_EQ(plain->getParent(), nullptr);  // never added: the frame's pool frees it
    engine.step(kFrame);
}

TEST_F(BaseDialogTest, ALoadedLayoutIsCentredAndItsBgPops) {
    velk::Node* root = velk::LayoutReader::loadFromString(
        R"({ "version": 1, "root": { "kind": "node", "name": "root", "anchor": [0.5, 0.5], "size": [720, 1280],
             "children": [ { "kind": "panel", "name": "bg", "size": [620, 560], "position": [360, 640],
                             "anchor": [0.5, 0.5] } ] } })",
        "test dialog");
    ASSERT_NE(root, nullptr);
    LoadedDialog* dialog = LoadedDialog::create(root);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getRoot(), root);
    EXPECT_EQ(dialog->getPanel(), root->getChildByName("bg"));
    EXPECT_EQ(root->getParent(), dialog);
    // The layout text gives the root no position, so this one comes from setRoot, which centres
    // the root in the dialog.
    EXPECT_EQ(root->getPosition(), velk::Vec2(360, 640));
}

TEST_F(BaseDialogTest, OpenDialogsAreFoundByNameAmongTheRunningScenesChildren) {
    TestDialog* dialog = open(TestDialog::create(true, 0.0f));
    // Matches the name that TestDialog sets in its init. A name that no child of the scene carries
    // gives null.
    EXPECT_EQ(BaseDialog::findInRunningScene("TestDialog"), dialog);
    EXPECT_EQ(BaseDialog::findInRunningScene("SectionScene"), nullptr);
}

}  // namespace
