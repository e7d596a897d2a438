/*
 * Drives check boxes and cloned widgets through a headless engine, with simulated touches and
 * solid-colour frames in place of real art. The check box tests record each reported event and
 * compare the record with the box's state, separating changes made by code from changes made by a
 * tap. The clone tests build a widget, copy it, then change the copy and look at the original to
 * show that the two share no state except the touch handler. Widgets that are to be tapped must
 * first be added to the scene.
 */
#include "tests/support/EngineTest.h"
#include "tests/widgets/WidgetTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

#include <vector>

namespace velk {
namespace {

using Type = Widget::TouchEventType;

class CheckBoxTest : public EngineTest {
protected:
    // Builds a box at the point the tests tap and puts it in the scene, which it needs to receive
    // touches. The listener captures the fixture, so the box must not report after the fixture is
    // gone.
    CheckBox* makeBox() {
        CheckBox* box = CheckBox::create(testing::solidFrame("box.png", 50, 50),
                                         testing::solidFrame("tick.png", 50, 50), TextureResType::PLIST);
        box->setPosition(100, 100);
        scene->addChild(box);
        box->addEventListener([this](Ref*, CheckBox::EventType type) { events.push_back(type); });
        return box;
    }
    // Events in the order they arrived. The test framework makes a new fixture for each test, so
    // the record starts empty.
    std::vector<CheckBox::EventType> events;
};

// The calls end on true, unlike the box's first state, so the test also shows that setSelected
// took effect while staying silent.
TEST_F(CheckBoxTest, StateSetByCodeFiresNoEvent) {
    CheckBox* box = makeBox();
    box->setSelected(true);
    box->setSelected(false);
    box->setSelected(true);
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(events.empty());
}

TEST_F(CheckBoxTest, TapTogglesThenReportsTheNewState) {
    CheckBox* box = makeBox();
    engine.tap(Vec2(100, 100));
    EXPECT_TRUE(box->isSelected());
    engine.tap(Vec2(100, 100));
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(events, (std::vector<CheckBox::EventType>{CheckBox::EventType::SELECTED,
                                                        CheckBox::EventType::UNSELECTED}));
    // A press dragged off the box neither toggles nor reports.
    engine.touchBegan(0, Vec2(100, 100));
    // The point (400, 400) is far outside a box 50 wide placed at (100, 100), so the release does
    // not count as a tap.
    engine.touchMoved(0, Vec2(400, 400));
    engine.touchEnded(0, Vec2(400, 400));
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(CheckBoxTest, DisabledBoxIgnoresTaps) {
    CheckBox* box = makeBox();
    box->setTouchEnabled(false);
    engine.tap(Vec2(100, 100));
    EXPECT_FALSE(box->isSelected());
    EXPECT_TRUE(events.empty());
}

class CloneTest : public EngineTest {};

// Tag 7, order 3 and the hidden star differ from a new node's -1, 0 and visible, so these checks
// pass only if clone carries the values over, for children as well as for the widget itself.
TEST_F(CloneTest, DeepCopyIsIndependentAndCarriesHandlers) {
    Button* item = Button::create(testing::solidFrame("item.png", 120, 80), "", "", TextureResType::PLIST);
    item->setName("item");
    item->setTag(7);
    item->setSwallowTouches(false);
    item->setPosition(100, 100);
    Text* label = Text::create("12", "ARLRDBD_0.TTF", 28);
    label->setName("lv");
    item->addChild(label);
    ImageView* star = ImageView::create(testing::solidFrame("star_a.png", 20, 20), TextureResType::PLIST);
    star->setName("star1");
    star->setVisible(false);
    item->addChild(star, 3);
    // The handler holds this counter by reference, and so does the copy's handler. Only ENDED
    // counts, so one whole tap adds exactly one.
    int taps = 0;
    item->addTouchEventListener([&taps](Ref*, Type type) { taps += type == Type::ENDED; });

    // The copy has no parent yet, so this reference is what keeps it alive until it joins the
    // scene.
    RefPtr<Widget> copy(item->clone());
    ASSERT_TRUE(copy);
    ASSERT_NE(copy.get(), item);
    EXPECT_EQ(copy->getName(), "item");
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_FALSE(copy->isSwallowTouches());
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_EQ(copy->getContentSize().width, 120);
    auto* copiedLabel = copy->getChildByName<Text>("lv");
    auto* copiedStar = copy->getChildByName<ImageView>("star1");
    ASSERT_TRUE(copiedLabel);
    ASSERT_TRUE(copiedStar);
    EXPECT_NE(copiedLabel, label);
    EXPECT_EQ(copiedLabel->getString(), "12");
    EXPECT_EQ(copiedLabel->getFontName(), "ARLRDBD_0.TTF");
    EXPECT_FALSE(copiedStar->isVisible());
    EXPECT_EQ(copiedStar->getLocalZOrder(), 3);
    EXPECT_EQ(copiedStar->getTextureName(), "star_a.png");

    // Changing the copy leaves the original alone.
    copiedLabel->setString("99");
    copiedStar->setVisible(true);
    static_cast<Button*>(copy.get())->setBright(false);
    EXPECT_EQ(label->getString(), "12");
    EXPECT_FALSE(star->isVisible());
    EXPECT_TRUE(item->isBright());

    // The copy carries the handler: a tap on it reaches the same code.
    scene->addChild(item);
    // The copy moves away from the original, which is 120 x 80 at (100, 100). Each tap then
    // reaches one button, and a total of 2 means one tap each.
    copy->setPosition(400, 400);
    scene->addChild(copy.get());
    engine.tap(Vec2(400, 400));
    engine.tap(Vec2(100, 100));
    EXPECT_EQ(taps, 2);
}

TEST_F(CloneTest, CheckBoxCloneKeepsItsOwnState) {
    CheckBox* box = CheckBox::create(testing::solidFrame("box2.png", 40, 40),
                                     testing::solidFrame("tick2.png", 40, 40), TextureResType::PLIST);
    RefPtr<Widget> copy(box->clone());
    // clone returns a plain Widget pointer; the cast shows that the object behind it is a real
    // CheckBox with its own selected flag.
    auto* copiedBox = dynamic_cast<CheckBox*>(copy.get());
    ASSERT_TRUE(copiedBox);
    copiedBox->setSelected(true);
    EXPECT_FALSE(box->isSelected());
}

}  // namespace
}  // namespace velk
