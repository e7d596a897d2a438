// Misuse of the engine API is answered with a log line and ignored, never with a crash or a
// corrupted tree.

#include "tests/support/EngineTest.h"

#include "engine/core/EaseSineIn.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Repeat.h"
#include "engine/core/RepeatForever.h"
#include "engine/services/Log.h"

#include <functional>

namespace velk {
namespace {

using EngineMisuseTest = EngineTest;

// Two small trees are set up: scene, parent and child on stage, and loose with looseChild off it.
// Each bad call then runs against them, and the checks after the loop compare the tree and the
// settings with what they were before.
TEST_F(EngineMisuseTest, BadCallsAreLoggedAndIgnored) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    Node* loose = Node::create();
    Node* looseChild = Node::create();
    loose->addChild(looseChild);
    EventListenerKeyboard* listener = EventListenerKeyboard::create();
    director().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);

    struct Case {
        const char* name;
        std::function<void()> call;
        const char* expectedLog;
    };
    // The lambdas only capture here. Each one runs inside the loop below, while that case's log
    // capture is alive.
    const Case cases[] = {
        {"null child", [&] { parent->addChild(nullptr); }, "null child"},
        {"child with a parent", [&] { scene->addChild(child); }, "already has a parent"},
        {"own ancestor as child", [&] { looseChild->addChild(loose); }, "own descendant"},
        {"null action", [&] { parent->runAction(nullptr); }, "null action"},
        {"null scene", [&] { director().pushScene(nullptr); }, "null scene"},
        {"zero frame size", [&] { director().setFrameSize(0, 100); }, "not a size"},
        {"negative design size",
         [&] { director().setDesignResolutionSize(-1, 100, ResolutionPolicy::FIXED_WIDTH); }, "not a size"},
        {"zero frame interval", [&] { director().setAnimationInterval(0); }, "not an interval"},
        {"ease of nothing", [&] { EXPECT_EQ(EaseSineIn::create(nullptr), nullptr); }, "null action"},
        {"repeat of nothing", [&] { EXPECT_EQ(Repeat::create(nullptr, 2), nullptr); }, "null action"},
        {"forever of nothing", [&] { EXPECT_EQ(RepeatForever::create(nullptr), nullptr); }, "null action"},
        {"listener twice",
         [&] { director().getEventDispatcher().addEventListenerWithFixedPriority(listener, 2); },
         "registered twice"},
    };
    // Every case gets its own LogCapture. Four cases expect "null action", so with one shared
    // capture the first message would satisfy the other three even if they logged nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        c.call();
        // The first captured line is printed when the check fails. The empty test keeps the
        // message from indexing a list without lines.
        EXPECT_TRUE(log.contains(c.expectedLog)) << (log.lines().empty() ? "" : log.lines()[0]);
    }
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(parent->getParent(), scene);
    // Had looseChild accepted its own ancestor, loose would now have a parent and the two nodes
    // would form a cycle.
    EXPECT_EQ(loose->getParent(), nullptr);
    EXPECT_EQ(director().getVisibleSize(), Size(720, 1280));
    EXPECT_FLOAT_EQ(director().getAnimationInterval(), 1.0f / 60.0f);
    // Frames run after the bad calls, so a null scene that had been queued instead of refused
    // would get its chance to replace the running one.
    engine.stepFrames(2);
    EXPECT_EQ(director().getRunningScene(), scene);
}

}  // namespace
}  // namespace velk
