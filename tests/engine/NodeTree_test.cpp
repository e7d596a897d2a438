// The node tree: draw order and z re-sort, lookups, coordinate conversions through rotated
// and scaled parents, opacity, stage hooks, and clean-up on removal.

#include "tests/support/EngineTest.h"

#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Layer.h"
#include "engine/core/Renderer.h"
#include "engine/core/Sequence.h"

#include <string>
#include <vector>

namespace velk {
namespace {

// Records who draws, in order, and with which opacity.
class DrawLog : public Renderer {
public:
    Rect getViewRect() const override { return {0, 0, 720, 1280}; }
    void drawTexturedQuad(const Texture2D&, const Rect&, const Rect&, const AffineTransform&, const Color4B&,
                          bool, bool, BlendMode) override {}
    void drawTriangles(const Texture2D*, const RenderVertex*, int, const AffineTransform&,
                       BlendMode) override {}
    void drawSolidQuad(const Rect&, const AffineTransform&, const Color4B& color) override {
        quads.push_back(color);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}

    std::vector<std::string> names;
    std::vector<int> opacities;
    std::vector<Vec2> origins;
    std::vector<Color4B> quads;
};

// A node that draws nothing itself. It writes its name, effective opacity and transformed origin
// into the DrawLog, and its stage hooks into a vector that several probes can share, so that their
// relative order can be checked.
class Probe : public Node {
public:
    // The events vector is borrowed, so it has to outlive the last stage hook of the probe. With
    // null, the default, no hooks are recorded.
    static Probe* create(const std::string& name, std::vector<std::string>* events = nullptr) {
        Probe* probe = createWithInit<Probe>();
        probe->setName(name);
        probe->events = events;
        return probe;
    }
    void draw(Renderer& renderer, const DrawState& state) const override {
        // The cast is unchecked, so a tree that holds a Probe may be visited only with a DrawLog.
        auto& log = static_cast<DrawLog&>(renderer);
        log.names.push_back(getName());
        log.opacities.push_back(state.opacity);
        // The node's own (0, 0) corner after the transforms handed down by the visit, which is
        // where a camera shift becomes visible.
        log.origins.push_back(state.transform.apply(Vec2::ZERO));
    }
    // The line is written before the base call, because the base call also enters the children;
    // written afterwards, a child's line would come before its parent's.
    void onEnter() override {
        if (events) events->push_back("enter " + getName());
        Node::onEnter();
    }
    void onExit() override {
        if (events) events->push_back("exit " + getName());
        Node::onExit();
    }
    // Here the line follows the base call, so it marks a node that has already been paused.
    void pause() override {
        Node::pause();
        if (events) events->push_back("pause " + getName());
    }
    void resume() override {
        Node::resume();
        if (events) events->push_back("resume " + getName());
    }
    // Takes a float only to fit the scheduler's callback signature; the count alone matters.
    void tick(float) { ++ticks; }

    std::vector<std::string>* events = nullptr;
    int ticks = 0;
};

using NodeTreeTest = EngineTest;

// Visits from root with a default DrawState, so the result depends on the subtree alone and not on
// the scene or its camera. The DrawLog is new on each call because it only ever appends.
std::vector<std::string> drawOrder(const Node* root) {
    DrawLog log;
    root->visit(log, DrawState{});
    return log.names;
}

TEST_F(NodeTreeTest, DrawOrderIsZThenArrivalAndResortsAtOnce) {
    Probe* root = Probe::create("root");
    scene->addChild(root);
    root->addChild(Probe::create("a"), 500);
    root->addChild(Probe::create("overlap5"), 5);
    root->addChild(Probe::create("b"), 500);
    root->addChild(Probe::create("under"), -4);
    root->addChild(Probe::create("c"), 500);
    // A child with a negative z (-4) is drawn before its own parent, the others after it. The
    // three at 500 share a z and keep the order in which they were added, although 5 and -4 were
    // added in between.
    EXPECT_EQ(drawOrder(root), (std::vector<std::string>{"under", "root", "overlap5", "a", "b", "c"}));

    // A covered ball moves under the overlap; coming back keeps its original arrival.
    root->getChildByName("b")->setLocalZOrder(4);
    // At z 4 the node falls between its parent and the child at 5. No frame is stepped between the
    // change and the visit, so the sorting may not wait for the next frame.
    EXPECT_EQ(drawOrder(root), (std::vector<std::string>{"under", "root", "b", "overlap5", "a", "c"}));
    root->getChildByName("b")->setLocalZOrder(500);
    EXPECT_EQ(drawOrder(root), (std::vector<std::string>{"under", "root", "overlap5", "a", "b", "c"}));

    // Invisible subtrees are skipped, parents draw before children.
    Probe* holder = Probe::create("holder");
    holder->addChild(Probe::create("inner"));
    root->addChild(holder, 600);
    // The holder's 600 beats the 500 of "c", and the child is drawn after the holder, so it comes
    // last.
    EXPECT_EQ(drawOrder(root).back(), "inner");
    holder->setVisible(false);
    EXPECT_EQ(drawOrder(root).back(), "c");
}

TEST_F(NodeTreeTest, LookupsAreDirectChildrenOnlyAndTagsDefaultToMinusOne) {
    Node* root = Node::create();
    Node* des = Node::create();
    Node* aims = Node::create();
    Node* innerDes = Node::create();
    des->setName("des");
    aims->setName("aims");
    innerDes->setName("des");
    // The same name now exists twice: once directly under root and once below "aims". The lookups
    // that follow show which of the two each method reaches.
    aims->addChild(innerDes);
    root->addChild(aims);
    root->addChild(des);
    EXPECT_EQ(root->getTag(), Node::kInvalidTag);
    // An untagged node carries -1, so asking for -1 finds the untagged child that was added first.
    // The result is a real node, not null, which callers must not mistake for "not found".
    EXPECT_EQ(root->getChildByTag(-1), aims);
    EXPECT_EQ(root->getChildByName("des"), des);
    EXPECT_EQ(root->getChildByPath("aims/des"), innerDes);
    EXPECT_EQ(root->getChildByPath("aims/missing"), nullptr);
    // An empty path names no node; it gives null rather than the node it was asked on.
    EXPECT_EQ(root->getChildByPath(""), nullptr);
    // Zero is an ordinary tag and is not treated as "no tag".
    aims->setTag(0);
    EXPECT_EQ(root->getChildByTag(0), aims);
    root->addChild(Node::create(), 0, 5);
    EXPECT_NE(root->getChildByTag(5), nullptr);
    root->removeChildByTag(5);
    root->removeChildByName("des");
    EXPECT_EQ(root->getChildByName("des"), nullptr);
    // With the direct child gone, only the search through all levels still finds the name, one
    // level further down.
    EXPECT_EQ(root->findDescendantByName("des"), innerDes);
    scene->addChild(root);
}

TEST_F(NodeTreeTest, CoordinateConversionsThroughRotatedAndScaledParents) {
    struct Case {
        const char* name;
        Vec2 parentPosition;
        Vec2 parentAnchor;
        Size parentSize;
        float parentRotation;
        float parentScaleX;
        float parentScaleY;
        Vec2 localPoint;
        Vec2 expectedWorld;
    };
    // Positive rotation is clockwise with y pointing up, so (10, 0) turned by 90 becomes (0, -10).
    // The point is taken relative to the anchor first, then scaled, rotated and moved. In the
    // corner case (20, 20) minus the anchor at (10, 10) is (10, 10), doubled (20, 20), turned by
    // 180 (-20, -20), and with the position added (80, 80).
    const Case cases[] = {
        {"plain offset", {100, 50}, {0, 0}, {0, 0}, 0, 1, 1, {10, 20}, {110, 70}},
        {"centred anchor", {360, 640}, {0.5f, 0.5f}, {200, 100}, 0, 1, 1, {0, 0}, {260, 590}},
        {"clockwise 90", {0, 0}, {0, 0}, {0, 0}, 90, 1, 1, {10, 0}, {0, -10}},
        {"clockwise 90 of +y", {0, 0}, {0, 0}, {0, 0}, 90, 1, 1, {0, 10}, {10, 0}},
        {"uniform scale", {5, 5}, {0, 0}, {0, 0}, 0, 2, 2, {10, 10}, {25, 25}},
        {"x scale only", {0, 0}, {0, 0}, {0, 0}, 0, 3, 1, {10, 10}, {30, 10}},
        {"rotated, scaled and anchored", {100, 100}, {0.5f, 0.5f}, {20, 20}, 180, 2, 2, {10, 10}, {100, 100}},
        {"rotated, scaled, corner", {100, 100}, {0.5f, 0.5f}, {20, 20}, 180, 2, 2, {20, 20}, {80, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        parent->setPosition(c.parentPosition);
        parent->setAnchorPoint(c.parentAnchor);
        parent->setContentSize(c.parentSize);
        parent->setRotation(c.parentRotation);
        parent->setScale(c.parentScaleX, c.parentScaleY);
        scene->addChild(parent);
        Vec2 world = parent->convertToWorldSpace(c.localPoint);
        EXPECT_NEAR(world.x, c.expectedWorld.x, 1e-3f);
        EXPECT_NEAR(world.y, c.expectedWorld.y, 1e-3f);
        // The way back must undo the whole chain, so each case also checks the inverse transform.
        // The tolerance absorbs the float rounding of the rotation.
        Vec2 back = parent->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, c.localPoint.x, 1e-3f);
        EXPECT_NEAR(back.y, c.localPoint.y, 1e-3f);
        parent->removeFromParent();
    }
}

TEST_F(NodeTreeTest, NestedConversionsAndWorldPositions) {
    // A track image centred in "bg", a ball on the track in picture pixels.
    Node* bg = Node::create();
    bg->setPosition(0, 100);
    bg->setScale(0.5f);
    Node* track = Node::create();
    track->setContentSize(Size(400, 200));
    // The anchor lies at pixel (200, 100) of the 400 by 200 track, and the rotation turns around
    // it.
    track->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    track->setPosition(360, 640);
    track->setRotation(90);
    Node* ball = Node::create();
    ball->setPosition(400, 100);
    scene->addChild(bg);
    bg->addChild(track);
    track->addChild(ball);
    // (400, 100) is 200 px right of the track centre; rotated clockwise 90 it points down,
    // then bg halves everything.
    Vec2 world = ball->getWorldPosition();
    // In bg the ball is at (360, 640 - 200) = (360, 440). Halved that is (180, 220), and bg's own
    // offset of 100 in y makes it (180, 320) in the world.
    EXPECT_NEAR(world.x, 180.0f, 1e-3f);
    EXPECT_NEAR(world.y, 100.0f + (640.0f - 200.0f) * 0.5f, 1e-3f);
    Vec2 inBg = bg->convertToNodeSpace(world);
    EXPECT_NEAR(inBg.x, 360.0f, 1e-3f);
    EXPECT_NEAR(inBg.y, 440.0f, 1e-3f);
    // The AR variants measure from the anchor instead of the bottom left corner, so zero maps to
    // the track's own position: 360 halved is 180.
    EXPECT_NEAR(track->convertToWorldSpaceAR(Vec2::ZERO).x, 180.0f, 1e-3f);
    EXPECT_NEAR(track->convertToNodeSpaceAR(track->getWorldPosition()).length(), 0.0f, 1e-3f);
    // Hit testing uses the transformed box; a node scaled to zero has no area.
    EXPECT_TRUE(track->hitTest(Vec2(180, 420)));
    // Turned by 90 and halved, the 400 by 200 track covers 100 by 200 around (180, 420), so x runs
    // from 130 to 230 and 300 lies outside.
    EXPECT_FALSE(track->hitTest(Vec2(300, 420)));
    track->setScale(0.0f);
    EXPECT_FALSE(track->hitTest(Vec2(180, 420)));
    // Depth is kept and changes nothing on screen.
    ball->setPosition3D(Vec3(400, 100, 200));
    EXPECT_EQ(ball->getPositionZ(), 200.0f);
    EXPECT_EQ(ball->getPosition(), Vec2(400, 100));
}

TEST_F(NodeTreeTest, OpacityCascadesOnlyWhenSwitchedOn) {
    Probe* parent = Probe::create("parent");
    Probe* child = Probe::create("child");
    parent->addChild(child);
    scene->addChild(parent);
    parent->setOpacity(128);
    DrawLog log;
    parent->visit(log, DrawState{});
    // Without the cascade a half transparent parent leaves its child fully opaque, both when drawn
    // and when asked.
    EXPECT_EQ(log.opacities, (std::vector<int>{128, 255}));
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    // A second log is needed, as the first still holds the two values of the earlier visit.
    DrawLog cascaded;
    parent->visit(cascaded, DrawState{});
    // The two opacities multiply on the 0 to 255 scale: 128 * 128 / 255 = 64.25, kept as 64.
    EXPECT_EQ(cascaded.opacities, (std::vector<int>{128, 64}));
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

TEST_F(NodeTreeTest, StageHooksRunOnAddAndRemove) {
    std::vector<std::string> events;
    // The reference held here keeps the parent alive after it leaves the scene, so its child can
    // still be looked at.
    RefPtr<Probe> parent = Probe::create("parent", &events);
    parent->addChild(Probe::create("child", &events));
    // Adding to a parent that is not on stage runs no hook; both nodes enter later, when the
    // parent joins the scene.
    EXPECT_TRUE(events.empty());
    scene->addChild(parent);
    EXPECT_EQ(events,
              (std::vector<std::string>{"enter parent", "resume parent", "enter child", "resume child"}));
    EXPECT_TRUE(parent->isRunning());
    events.clear();
    parent->removeFromParentAndCleanup(false);
    // Entering goes from the parent down, and each node resumes before its children enter. On the
    // way out the children are finished first, so the parent is the last to pause.
    EXPECT_EQ(events, (std::vector<std::string>{"exit parent", "exit child", "pause child", "pause parent"}));
    // The child is still attached, since only the link to the scene was cut, but it no longer
    // runs.
    EXPECT_FALSE(parent->getChildren()[0]->isRunning());
}

TEST_F(NodeTreeTest, RemovalWithCleanupStopsTheWholeSubtree) {
    Probe* parent = Probe::create("parent");
    Probe* child = Probe::create("child");
    parent->addChild(child);
    scene->addChild(parent);
    int calls = 0;
    // Left alone, both would fire within the 30 frames (0.5 s) below: the timer in every frame and
    // the action after 0.1 s. The clean-up is asked for on the parent only and has to reach the
    // child.
    child->schedule(&Probe::tick, 0.0f);
    child->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }), nullptr));
    // Without this reference the child would die with its parent, and the counters read below
    // would be gone.
    RefPtr<Probe> keepChild(child);
    parent->removeFromParent();
    engine.stepFrames(30);
    EXPECT_EQ(child->ticks, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled(&Probe::tick));
}

TEST_F(NodeTreeTest, DestroyedNodesGetNoMoreCallbacks) {
    int calls = 0;
    {
        Probe* doomed = Probe::create("doomed");
        scene->addChild(doomed);
        doomed->schedule(&Probe::tick, 0.0f);
        doomed->runAction(
            Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; }), nullptr));
        // These frames also drain the autorelease pool, which leaves the scene as the only owner.
        engine.stepFrames(2);
        // This drops the last reference, so the pointer must not be used from here on. The action
        // was due at 0.5 s, well inside the 60 frames that follow.
        scene->removeChild(doomed);
    }
    engine.stepFrames(60);
    EXPECT_EQ(calls, 0);
    // Both counts cover the whole director, so an entry left behind by the destroyed node would
    // show up here.
    EXPECT_EQ(director().getScheduler().getTimerCount(), 0u);
    EXPECT_EQ(director().getActionManager().getTargetCount(), 0u);
}

TEST_F(NodeTreeTest, AutoreleaseFreesWhatNobodyKept) {
    RefPtr<Node> kept = Node::create();
    Node* dropped = Node::create();
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(dropped));
    // One reference belongs to the RefPtr and one to the pool, which gives its own up when the
    // frame is stepped.
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    engine.step(0.01f);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    // The dropped node no longer exists at this point, so the pool is asked and not the node.
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

TEST_F(NodeTreeTest, ReparentingRequiresAHeldReference) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    Node* moving = Node::create();
    a->addChild(moving);
    engine.step(0.01f);  // the pool's reference is gone; the parent holds the only one
    {
        // The parent owns the only reference, so removing the node without this one would destroy
        // it before the new parent could take it.
        RefPtr<Node> hold(moving);
        moving->removeFromParentAndCleanup(false);
        b->addChild(moving);
    }
    EXPECT_EQ(moving->getParent(), b);
    EXPECT_EQ(moving->getReferenceCount(), 1u);
    // Adding a node that has a parent is refused with a log line, never corrupts the tree.
    a->addChild(moving);
    EXPECT_EQ(moving->getParent(), b);
}

TEST_F(NodeTreeTest, LayersAndScenesFillTheVisibleSize) {
    Layer* layer = Layer::create();
    // The size is there right after create, before the layer is added to anything.
    EXPECT_EQ(layer->getContentSize(), Size(720, 1280));
    EXPECT_EQ(layer->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(scene->getContentSize(), Size(720, 1280));
    scene->addChild(layer);
    EXPECT_EQ(layer->getScene(), scene);
}

TEST_F(NodeTreeTest, TheDefaultCameraShiftsTheViewOnly) {
    Probe* probe = Probe::create("probe");
    probe->setPosition(100, 100);
    scene->addChild(probe);
    scene->getDefaultCamera()->setPosition(5, 5);
    DrawLog log;
    director().drawScene(log);
    ASSERT_EQ(log.origins.size(), 1u);
    // A camera at (5, 5) moves everything drawn by (-5, -5), so 100 becomes 95, while the node's
    // world position stays as it was.
    EXPECT_EQ(log.origins[0], Vec2(95, 95));
    EXPECT_EQ(probe->getWorldPosition(), Vec2(100, 100));
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // the camera is not a child
}

}  // namespace
}  // namespace velk
