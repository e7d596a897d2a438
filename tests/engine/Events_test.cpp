// Touch and key dispatch: priority as reverse draw order, swallowing (a swallowed touch never
// reaches the multi-touch listener), ended versus cancelled, silence off stage and while
// paused, listeners removed during dispatch, and input raised inside a frame held for the next.

#include "tests/support/EngineTest.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/HeldTouches.h"
#include "engine/core/InputObserver.h"
#include "engine/core/Layer.h"

#include <string>
#include <vector>

namespace velk {
namespace {

// Builds a scene with one layer whose multi-touch listener writes to the log, and gives tests
// buttons that write to the same log. Tests compare the log with an exact list, so it shows who
// heard a touch, in what order, and also who did not hear it.
class EventsTest : public EngineTest {
protected:
    EventsTest() {
        layer = Layer::create();
        scene->addChild(layer);
        // No onTouchesCancelled is set, so a cancelled touch leaves no line from this listener.
        // The test of held touches adds a second listener to see those.
        auto* aim = EventListenerTouchAllAtOnce::create();
        aim->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event*) {
            for (Touch* t : touches) log.push_back("layer began " + std::to_string(t->getId()));
        };
        aim->onTouchesMoved = [this](const std::vector<Touch*>& touches, Event*) {
            for (Touch* t : touches) log.push_back("layer moved " + std::to_string(t->getId()));
        };
        aim->onTouchesEnded = [this](const std::vector<Touch*>& touches, Event*) {
            for (Touch* t : touches) log.push_back("layer ended " + std::to_string(t->getId()));
        };
        director().getEventDispatcher().addEventListenerWithSceneGraphPriority(aim, layer);
    }

    // A widget-like node: claims touches that begin inside its box while visible.
    Node* addButton(Node* parent, const std::string& name, const Rect& box, int z = 0, bool swallow = true) {
        Node* button = Node::create();
        button->setName(name);
        button->setPosition(box.origin);
        button->setContentSize(box.size);
        parent->addChild(button, z);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, button](Touch* touch, Event*) {
            // Returning false declines the touch: this button then gets no moved or ended call for
            // it, and the touch goes on to listeners below. Returning true claims it, and with
            // swallowing on nobody below hears it.
            if (!button->isVisibleInHierarchy() || !button->hitTest(touch->getLocation())) return false;
            log.push_back(button->getName() + " began");
            return true;
        };
        listener->onTouchMoved = [this, button](Touch*, Event*) {
            log.push_back(button->getName() + " moved");
        };
        listener->onTouchEnded = [this, button](Touch* touch, Event*) {
            // The release point decides the word, and both words come from the ended callback.
            // With a box of 100 by 100 at the origin, a release at (60, 60) logs "ended" and one
            // at (400, 400) logs "cancelled".
            bool inside = button->hitTest(touch->getLocation());
            log.push_back(button->getName() + (inside ? " ended" : " cancelled"));
        };
        // Tying the listener to the button makes its priority follow the button's place in the
        // draw order, and takes the listener out of play when the button leaves the stage.
        director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, button);
        return button;
    }

    Layer* layer = nullptr;
    // One record shared by layer, buttons and test listeners, so that the order between them can
    // be checked. Tests clear it between steps to compare only the newest input.
    std::vector<std::string> log;
};

// Touch 0 begins inside the button and is swallowed, so its move and end stay hidden from the
// layer as well. Touch 1 begins at (500, 500), outside the box, is declined by the button and
// reaches the layer.
TEST_F(EventsTest, SwallowedTouchesNeverReachTheLayer) {
    addButton(layer, "back", Rect(0, 0, 100, 100));
    engine.touchBegan(0, Vec2(50, 50));
    engine.touchMoved(0, Vec2(60, 60));
    engine.touchEnded(0, Vec2(60, 60));
    engine.touchBegan(1, Vec2(500, 500));
    engine.touchEnded(1, Vec2(500, 500));
    EXPECT_EQ(log, (std::vector<std::string>{"back began", "back moved", "back ended", "layer began 1",
                                             "layer ended 1"}));
}

TEST_F(EventsTest, PriorityIsReverseDrawOrder) {
    struct Case {
        const char* name;
        int zFirst;
        int zSecond;
        const char* expectedWinner;
    };
    // Both buttons cover the tapped point, so only the draw order separates them. With z 5 and 0
    // the first button is drawn last and wins although it was added earlier; with equal z the
    // later one is on top.
    const Case cases[] = {
        {"equal z: later arrival first", 0, 0, "second"},
        {"higher z first", 5, 0, "first"},
        {"negative z below", 0, -1, "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Node* holder = Node::create();
        layer->addChild(holder);
        addButton(holder, "first", Rect(0, 0, 100, 100), c.zFirst);
        addButton(holder, "second", Rect(0, 0, 100, 100), c.zSecond);
        engine.tap(Vec2(10, 10));
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0], std::string(c.expectedWinner) + " began");
        // Two lines are the winner's began and ended. A third would mean that the losing button or
        // the layer heard the swallowed touch too.
        EXPECT_EQ(log.size(), 2u);
        // Takes both buttons off the stage, so the next case competes only with its own pair.
        holder->removeFromParent();
    }

    // A child hears before its parent; a dialog added later above the earlier one.
    log.clear();
    // The child is drawn after its panel and so hears first where the two overlap. The dialog
    // hangs from the scene, added after the layer, so it is drawn over everything in the layer and
    // takes the same tap from both.
    Node* panel = addButton(layer, "panel", Rect(0, 0, 300, 300));
    addButton(panel, "child", Rect(0, 0, 50, 50));
    engine.tap(Vec2(10, 10));
    EXPECT_EQ(log[0], "child began");
    log.clear();
    Node* dialog = Node::create();
    scene->addChild(dialog);
    addButton(dialog, "dialog", Rect(0, 0, 720, 1280));
    engine.tap(Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"dialog began", "dialog ended"}));
}

// A fully transparent dialog still claims the tap. Hiding the layer leaves the dialog's own flag
// alone, but isVisibleInHierarchy also looks at the ancestors, so the dialog declines and the
// touch passes to the layer's listener.
TEST_F(EventsTest, HitTestsIgnoreOpacityButNotVisibility) {
    Node* dialog = addButton(layer, "dialog", Rect(0, 0, 720, 1280));
    dialog->setOpacity(0);
    engine.tap(Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"dialog began", "dialog ended"}));
    log.clear();
    layer->setVisible(false);
    engine.tap(Vec2(10, 10));
    // The layer's own multi-touch listener still hears: visibility gates widgets' hit tests.
    EXPECT_EQ(log, (std::vector<std::string>{"layer began 0", "layer ended 0"}));
}

// The button claimed the touch, so it gets the end even though the finger is at (400, 400) by
// then. It hears no move because none was sent.
TEST_F(EventsTest, DraggedOffEndsAsCancelled) {
    addButton(layer, "btn", Rect(0, 0, 100, 100));
    engine.touchBegan(0, Vec2(50, 50));
    engine.touchEnded(0, Vec2(400, 400));
    EXPECT_EQ(log, (std::vector<std::string>{"btn began", "btn cancelled"}));
}

// In each phase the button hears before the layer's multi-touch listener. The release at (50, 80)
// is still inside the box, which is why the button logs "ended" and not "cancelled".
TEST_F(EventsTest, NonSwallowingButtonsLetTheLayerHear) {
    addButton(layer, "level", Rect(0, 0, 100, 100), 0, false);
    engine.touchBegan(0, Vec2(50, 50));
    engine.touchMoved(0, Vec2(50, 80));
    engine.touchEnded(0, Vec2(50, 80));
    EXPECT_EQ(log, (std::vector<std::string>{"level began", "layer began 0", "level moved", "layer moved 0",
                                             "level ended", "layer ended 0"}));
}

TEST_F(EventsTest, AScrollTakingOverCancelsTheButton) {
    // A non-swallowing button over a scrolling column: once the drag scrolls, the column keeps
    // the touch and the button ends as cancelled instead of firing.
    Node* column = Node::create();
    // The column lies below its button in draw order, so the button hears each phase first.
    // Neither button listener swallows, which is what lets the scroll listener claim the same
    // touch.
    column->setContentSize(Size(720, 1280));
    layer->addChild(column);
    auto* scroll = EventListenerTouchOneByOne::create();
    scroll->onTouchBegan = [](Touch*, Event*) { return true; };
    // The callback captures its own listener so that it can name itself as the claim to keep. The
    // move from (50, 50) to (50, 90) covers 40, more than the threshold of 10, so the first move
    // already takes the touch over.
    scroll->onTouchMoved = [this, scroll](Touch* touch, Event*) {
        if (touch->getLocation().distance(touch->getStartLocation()) > 10) {
            log.push_back("scrolling");
            // The other claims on this touch are cancelled during the call, so "level cancelled"
            // follows "scrolling" directly. The later end then goes to the scroll listener alone,
            // and the button never logs "ended".
            director().getEventDispatcher().cancelOtherClaims(touch->getId(), scroll);
        }
    };
    scroll->onTouchEnded = [this](Touch*, Event*) { log.push_back("scroll ended"); };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(scroll, column);
    Node* button = addButton(column, "level", Rect(0, 0, 100, 100), 0, false);
    // A second listener on the same button, because the one from addButton has no cancelled
    // callback and would lose its claim without a trace in the log.
    auto* buttonListener = EventListenerTouchOneByOne::create();
    buttonListener->onTouchBegan = [](Touch*, Event*) { return true; };
    buttonListener->setSwallowTouches(false);
    buttonListener->onTouchCancelled = [this](Touch*, Event*) { log.push_back("level cancelled"); };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(buttonListener, button);
    engine.touchBegan(0, Vec2(50, 50));
    engine.touchMoved(0, Vec2(50, 90));
    engine.touchEnded(0, Vec2(50, 90));
    // There is no layer line here: the scroll listener keeps its default of swallowing, so the
    // layer's multi-touch listener below it is never reached.
    EXPECT_EQ(log, (std::vector<std::string>{"level began", "level moved", "scrolling", "level cancelled",
                                             "scroll ended"}));
}

// Two fingers are down together and lifted in the opposite order, so the ids in the log show that
// each event carries its own touch rather than the latest one.
TEST_F(EventsTest, MultiTouchCarriesIdsAndStaysSilentOffStageOrPaused) {
    engine.touchBegan(0, Vec2(1, 1));
    engine.touchBegan(1, Vec2(2, 2));
    engine.touchEnded(1, Vec2(2, 2));
    engine.touchEnded(0, Vec2(1, 1));
    EXPECT_EQ(log,
              (std::vector<std::string>{"layer began 0", "layer began 1", "layer ended 1", "layer ended 0"}));

    log.clear();
    layer->pause();
    engine.tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
    layer->resume();
    // The scene's reference goes away with the removal. This one keeps the layer alive while it is
    // off stage, so that it can be added back below.
    RefPtr<Layer> keep(layer);
    // Passing false skips the cleanup, so the layer's listener stays registered and only falls
    // silent. Once the layer is back on stage the same listener hears the tap, with its two lines.
    layer->removeFromParentAndCleanup(false);
    engine.tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
    scene->addChild(layer);
    engine.tap(Vec2(1, 1));
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(EventsTest, HeldTouchesEndAsCancelledWhenTheBackendLetsGo) {
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesCancelled = [this](const std::vector<Touch*>& touches, Event*) {
        for (Touch* t : touches) log.push_back("cancelled " + std::to_string(t->getId()));
    };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
    // HeldTouches forwards each event to the dispatcher and remembers which ids are down. Touch 0
    // has ended by the time of the check, so only touch 3 is left for cancelAll.
    HeldTouches held;
    held.dispatch(EventTouch::EventCode::BEGAN, 0, Vec2(1, 1));
    held.dispatch(EventTouch::EventCode::BEGAN, 3, Vec2(2, 2));
    held.dispatch(EventTouch::EventCode::MOVED, 3, Vec2(4, 4));
    held.dispatch(EventTouch::EventCode::ENDED, 0, Vec2(1, 1));
    EXPECT_FALSE(held.isHeld(0));
    EXPECT_TRUE(held.isHeld(3));
    // Drops the layer's lines from the touches above, so the comparison sees only what cancelAll
    // produces.
    log.clear();
    held.cancelAll();
    held.cancelAll();  // nothing is held any more
    EXPECT_EQ(log, (std::vector<std::string>{"cancelled 3"}));
    EXPECT_FALSE(held.isHeld(3));
}

// Pausing the layer silences the listener tied to the layer itself but not those tied to its
// children. Once the panel is hidden it declines the tap, and with the layer still paused nobody
// is left to log anything.
TEST_F(EventsTest, PausedLayerKeepsChildWidgetsWorking) {
    Node* panel = addButton(layer, "panel", Rect(0, 0, 720, 1280));
    layer->pause();
    engine.tap(Vec2(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"panel began", "panel ended"}));
    panel->setVisible(false);
    log.clear();
    engine.tap(Vec2(5, 5));
    EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, ListenersRemovedDuringDispatchAreSafe) {
    // A dialog removes itself (and its listener) from its own handler; the next listener below
    // must not hear the swallowed touch and nothing is freed too early.
    Node* dialog = Node::create();
    dialog->setContentSize(Size(720, 1280));
    scene->addChild(dialog);
    // Its begin callback claims the touch and, with swallowing as the default, hides it from the
    // layer. The second tap reaches the layer, which shows that the listener went away together
    // with its dialog.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this, dialog](Touch*, Event*) {
        // The handler keeps using dialog after this call. That works only because the node is kept
        // alive until the callback has returned.
        dialog->removeFromParent();
        // Still alive until the handler returns.
        log.push_back("closed " + std::to_string(dialog->getChildrenCount()));
    };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, dialog);
    engine.tap(Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"closed 0"}));
    log.clear();
    engine.tap(Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"layer began 0", "layer ended 0"}));

    // A listener that removes another one later in the order.
    auto* first = EventListenerKeyboard::create();
    auto* second = EventListenerKeyboard::create();
    first->onKeyReleased = [&](KeyCode, Event*) {
        log.push_back("first");
        director().getEventDispatcher().removeEventListener(second);
    };
    second->onKeyReleased = [&](KeyCode, Event*) { log.push_back("second"); };
    // Lower numbers hear first, so first at -1 runs before second at 1 and removes it while the
    // same key is still being dispatched. A dispatcher that walked a plain copy of its list would
    // still call second.
    director().getEventDispatcher().addEventListenerWithFixedPriority(first, -1);
    director().getEventDispatcher().addEventListenerWithFixedPriority(second, 1);
    log.clear();
    engine.keyReleased(KeyCode::KEY_BACK);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

// Being on stage decides whether a key is heard. The layer's scene stays in existence under the
// pushed one, yet its listener must not react until that scene runs again.
TEST_F(EventsTest, KeysReachEveryActiveListenerOnlyOnStage) {
    auto* map = EventListenerKeyboard::create();
    map->onKeyReleased = [this](KeyCode key, Event*) {
        if (key == KeyCode::KEY_BACK) log.push_back("layer back");
    };
    map->onKeyPressed = [this](KeyCode, Event*) { log.push_back("layer pressed"); };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(map, layer);
    engine.keyPressed(KeyCode::KEY_BACK);
    engine.keyReleased(KeyCode::KEY_BACK);
    EXPECT_EQ(log, (std::vector<std::string>{"layer pressed", "layer back"}));

    // A scene pushed over the map: the map's listener is silent.
    log.clear();
    director().pushScene(Scene::create());
    // The scene change takes effect with a step, so one is run after the push and another after
    // the pop before the next key is sent.
    engine.step(0.01f);
    engine.keyReleased(KeyCode::KEY_BACK);
    EXPECT_TRUE(log.empty());
    director().popScene();
    engine.step(0.01f);
    engine.keyReleased(KeyCode::KEY_BACK);
    EXPECT_EQ(log, (std::vector<std::string>{"layer back"}));
}

TEST_F(EventsTest, TouchesBeginningDuringAFadeAreIgnored) {
    Scene* next = Scene::create();
    director().pushSceneWithFade(next, 0.5f);
    // One short step starts the fade. The button is added before the tap, so the empty log below
    // comes from the transition and not from a lack of something to hit.
    engine.step(0.01f);
    EXPECT_TRUE(director().isInTransition());
    Layer* nextLayer = Layer::create();
    next->addChild(nextLayer);
    addButton(nextLayer, "play", Rect(0, 0, 720, 1280));
    engine.tap(Vec2(10, 10));
    EXPECT_TRUE(log.empty());
    // At 1/60 of a second a frame, 31 frames are about 0.517 seconds, enough to finish the fade of
    // 0.5 seconds. The same tap then reaches the button.
    engine.stepFrames(31);
    EXPECT_FALSE(director().isInTransition());
    engine.tap(Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"play began", "play ended"}));
}

// Raises a tap and a key from its own update, as an automatic player does.
class TappingNode : public Node {
public:
    static TappingNode* create(std::vector<std::string>& log) {
        auto* node = new TappingNode(log);
        node->init();
        node->autorelease();
        // Updates are scheduled before the node has a parent; they begin to arrive once the test
        // has added it to the running layer.
        node->scheduleUpdate();
        return node;
    }
    void update(float) override {
        _log.push_back("update");
        // Input is raised by the first update only. Later updates just log their line, which marks
        // where the frame's updates fall among the delivered events.
        if (_tapped) return;
        _tapped = true;
        // These calls are made while a frame is running, so the dispatcher holds all three back.
        // Called between frames, the same functions deliver at once.
        EventDispatcher& events = Director::getInstance()->getEventDispatcher();
        events.dispatchTouch(EventTouch::EventCode::BEGAN, 5, Vec2(1, 1));
        events.dispatchTouch(EventTouch::EventCode::ENDED, 5, Vec2(1, 1));
        events.dispatchKey(KeyCode::KEY_BACK, false);
    }

private:
    explicit TappingNode(std::vector<std::string>& log) : _log(log) {}
    // A reference to the test's own log, which has to outlive the node, since each update writes
    // to it.
    std::vector<std::string>& _log;
    bool _tapped = false;
};

// Notes input at the moment it is delivered, with the number of frames run so far. That count is
// what tells delivery in the next frame apart from delivery at the time of the call.
class ObserverLog : public InputObserver {
public:
    void touchesDelivered(EventTouch::EventCode code,
                          const std::vector<std::pair<int, Vec2>>& touches) override {
        // Only the first touch of a batch is noted, so the list must not be empty. The code is
        // written as its number: 0 for began and 2 for ended in the expected lines.
        heard.push_back("touch " + std::to_string(static_cast<int>(code)) + " " +
                        std::to_string(touches[0].first) + " before frame " +
                        std::to_string(Director::getInstance()->getTotalFrames()));
    }
    void keyDelivered(KeyCode, bool pressed) override { heard.push_back(pressed ? "key down" : "key up"); }
    void wheelDelivered(const Vec2&, float) override { heard.push_back("wheel"); }
    void applicationHidden() override {}
    void applicationShown() override {}
    std::vector<std::string> heard;
};

TEST_F(EventsTest, InputRaisedInsideAFrameArrivesBeforeTheNextOneAndIsObservedOnce) {
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode, Event*) { log.push_back("key"); };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, layer);
    ObserverLog observer;
    // The dispatcher gets the address of a local object, so the registration has to be undone
    // before this test returns.
    director().getEventDispatcher().setInputObserver(&observer);
    layer->addChild(TappingNode::create(log));
    engine.step(0.01f);
    // Raised during the first frame's update: nothing is heard within that frame.
    EXPECT_EQ(log, (std::vector<std::string>{"update"}));
    EXPECT_TRUE(observer.heard.empty());
    engine.step(0.01f);
    // Delivered first thing in the next frame, before its updates, in the order raised.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "layer began 5", "layer ended 5", "key", "update"}));
    // One entry for each of the three inputs: none is reported a second time for having been held.
    // The count is 1 because the first frame is complete when they are delivered.
    EXPECT_EQ(observer.heard,
              (std::vector<std::string>{"touch 0 5 before frame 1", "touch 2 5 before frame 1", "key up"}));
    // Input between frames goes straight through.
    engine.tap(Vec2(2, 2), 6);
    EXPECT_EQ(log.back(), "layer ended 6");
    // Unregisters the observer before it goes out of scope; later input would otherwise be
    // reported to an object that no longer exists.
    director().getEventDispatcher().setInputObserver(nullptr);
}

}  // namespace
}  // namespace velk
