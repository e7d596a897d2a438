/*
 * Sends simulated touches through the engine and checks which widgets claim them, which phases
 * they report and whether anything below still hears them. A widget that claims a touch keeps it
 * until release, and the release point decides between ended and cancelled. Tests that loop over
 * cases remove their nodes at the end of each round, since all rounds share one scene and a
 * leftover widget could take the next tap.
 */
#include "tests/support/EngineTest.h"
#include "tests/widgets/WidgetTestSupport.h"

#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

#include <string>
#include <vector>

namespace velk {
namespace {

using Type = Widget::TouchEventType;

class WidgetTouchTest : public EngineTest {
protected:
    // Records the phases a widget reports, as "began", "moved", "ended", "cancelled".
    void record(Widget* widget, std::vector<std::string>& phases) {
        widget->addTouchEventListener([&phases](Ref*, Type type) {
            // The phase is used as an index, so this order has to match the enum's values, and a
            // new phase needs a name here as well.
            static const char* names[] = {"began", "moved", "ended", "cancelled"};
            phases.push_back(names[static_cast<int>(type)]);
        });
    }
};

// The rows below fill these fields by position, so a new field or another order means changing
// every row.
struct HitCase {
    const char* what;
    bool hiddenParent;
    bool hiddenSelf;
    float scale;
    uint8_t opacity;
    bool touchEnabled;
    bool clippedOut;  // the touch point lies outside a clipping panel around the widget
    bool claims;
};

TEST_F(WidgetTouchTest, ClaimsOnlyVisibleEnabledBoxesInsideClipping) {
    const HitCase cases[] = {
        {"plain", false, false, 1, 255, true, false, true},
        {"opacity 0 still takes touches", false, false, 1, 0, true, false, true},
        {"hidden ancestor", true, false, 1, 255, true, false, false},
        {"hidden itself", false, true, 1, 255, true, false, false},
        {"scaled to zero has no area", false, false, 0, 255, true, false, false},
        {"touch disabled", false, false, 1, 255, false, false, false},
        {"outside a clipping panel", false, false, 1, 255, true, true, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        Layout* panel = Layout::create();
        panel->setContentSize(Size(200, 200));
        panel->setPosition(100, 100);
        panel->setClippingEnabled(c.clippedOut);
        panel->setVisible(!c.hiddenParent);
        scene->addChild(panel);
        // The box reaches beyond the panel's right edge; the tap lands there when clipped.
        Widget* box = testing::touchBox(150, 50, 100, 100);
        // Each case spoils at most one condition of an otherwise touchable box, so a wrong result
        // points to a single rule.
        box->setVisible(!c.hiddenSelf);
        box->setScale(c.scale);
        box->setOpacity(c.opacity);
        box->setTouchEnabled(c.touchEnabled);
        panel->addChild(box);
        std::vector<std::string> phases;
        record(box, phases);

        // The box covers x 250..350 in the world and the panel ends at 300. A tap at 330 thus hits
        // the box outside the panel, while 260 lies inside both.
        engine.tap(c.clippedOut ? Vec2(330, 200) : Vec2(260, 200));
        EXPECT_EQ(!phases.empty(), c.claims);
        // Takes the box away before its phases vector, which the listener refers to, goes out of
        // scope.
        panel->removeFromParent();
    }
}

TEST_F(WidgetTouchTest, EndedOnlyWhenReleasedInsideOtherwiseCancelled) {
    Widget* box = testing::touchBox(0, 0, 100, 100);
    scene->addChild(box);
    int clicks = 0;
    box->addClickEventListener([&clicks](Ref*) { ++clicks; });
    std::vector<std::string> phases;
    record(box, phases);

    engine.touchBegan(0, Vec2(50, 50));
    engine.touchMoved(0, Vec2(60, 60));
    engine.touchEnded(0, Vec2(60, 60));
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_EQ(clicks, 1);

    phases.clear();
    // A second touch with another id checks that the first one left no state behind.
    engine.touchBegan(1, Vec2(50, 50));
    engine.touchMoved(1, Vec2(300, 300));
    engine.touchEnded(1, Vec2(300, 300));
    // The move to 300, 300 is still reported although it is outside the box, and only the release
    // turns into a cancel, without a click.
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved", "cancelled"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouchTest, SwallowingDecidesWhetherTheLayerBelowHearsTheTouch) {
    for (bool swallow : {true, false}) {
        SCOPED_TRACE(swallow ? "swallowing" : "passing through");
        Layer* layer = Layer::create();
        scene->addChild(layer);
        int layerTouches = 0;
        auto* listener = EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [&layerTouches](const std::vector<Touch*>&, Event*) { ++layerTouches; };
        // The listener takes its priority from the layer's place in the scene, so the dialog at
        // order 10 is asked first.
        director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);

        // A dialog-like panel above the layer, its button inside.
        Layout* dialog = Layout::create();
        // The dialog covers the whole area but is not touch-enabled, so only the button's setting
        // decides what reaches the layer.
        dialog->setContentSize(Size(720, 1280));
        scene->addChild(dialog, 10);
        Widget* button = testing::touchBox(300, 600, 120, 60);
        button->setSwallowTouches(swallow);
        dialog->addChild(button);
        int buttonTouches = 0;
        button->addTouchEventListener([&buttonTouches](Ref*, Type type) {
            if (type == Type::ENDED) ++buttonTouches;
        });

        engine.tap(Vec2(350, 620));
        EXPECT_EQ(buttonTouches, 1);
        EXPECT_EQ(layerTouches, swallow ? 0 : 1);
        dialog->removeFromParent();
        layer->removeFromParent();
    }
}

TEST_F(WidgetTouchTest, TouchEnabledPanelMakesADialogModal) {
    Widget* below = testing::touchBox(0, 0, 720, 1280);
    scene->addChild(below);
    int belowTouches = 0;
    below->addTouchEventListener([&belowTouches](Ref*, Type) { ++belowTouches; });
    Layout* backdrop = Layout::create();
    backdrop->setContentSize(Size(720, 1280));
    backdrop->setTouchEnabled(true);
    // Being fully transparent must not matter: the backdrop has no listener and draws nothing
    // visible, yet it still takes the touch.
    backdrop->setOpacity(0);
    scene->addChild(backdrop, 5);

    engine.tap(Vec2(10, 10));
    EXPECT_EQ(belowTouches, 0);
}

TEST_F(WidgetTouchTest, HandlerMayRemoveItsOwnWidget) {
    Layout* dialog = Layout::create();
    dialog->setContentSize(Size(400, 400));
    scene->addChild(dialog);
    Button* close = Button::create();
    close->setContentSize(Size(100, 100));
    close->setPosition(200, 200);
    dialog->addChild(close);
    bool handled = false;
    close->addTouchEventListener([&](Ref* sender, Type type) {
        if (type != Type::ENDED) return;
        dialog->removeFromParent();  // drops the last reference to the whole dialog
        // Writing to the sender after the removal checks that it stays alive until its handler
        // returns.
        static_cast<Widget*>(sender)->setName("still alive");
        handled = true;
    });
    engine.tap(Vec2(200, 200));
    EXPECT_TRUE(handled);
    // Runs one more frame, so that anything still pointing to the removed dialog would be used
    // now.
    engine.stepFrames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(WidgetTouchTest, ReaddedWidgetTakesTouchesAgain) {
    // Keeps the box alive between its removal and the second addChild.
    RefPtr<Widget> box(testing::touchBox(0, 0, 100, 100));
    scene->addChild(box.get());
    box->removeFromParent();  // clean-up drops its listener
    scene->addChild(box.get());
    int ended = 0;
    box->addTouchEventListener([&ended](Ref*, Type type) { ended += type == Type::ENDED; });
    engine.tap(Vec2(50, 50));
    // Exactly one: none would mean that the box no longer listens after being added again, two
    // that it listens twice.
    EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace velk
