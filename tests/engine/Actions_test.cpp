// Action timing arithmetic: sequences hand leftover time on, spawns last as long as their
// longest member, position actions add up, and stopping from inside is safe.

#include "tests/support/EngineTest.h"

#include "engine/core/CallFunc.h"
#include "engine/core/CallFuncN.h"
#include "engine/core/DelayTime.h"
#include "engine/core/EaseBackIn.h"
#include "engine/core/EaseBackOut.h"
#include "engine/core/EaseBounceOut.h"
#include "engine/core/EaseOut.h"
#include "engine/core/EaseSineIn.h"
#include "engine/core/EaseSineOut.h"
#include "engine/core/Easing.h"
#include "engine/core/FadeIn.h"
#include "engine/core/FadeOut.h"
#include "engine/core/FadeTo.h"
#include "engine/core/Hide.h"
#include "engine/core/JumpBy.h"
#include "engine/core/MoveBy.h"
#include "engine/core/MoveTo.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/Repeat.h"
#include "engine/core/RepeatForever.h"
#include "engine/core/RotateTo.h"
#include "engine/core/ScaleTo.h"
#include "engine/core/Sequence.h"
#include "engine/core/Show.h"
#include "engine/core/Spawn.h"

#include <cmath>
#include <string>
#include <vector>

namespace velk {
namespace {

// Gives each test one plain node that is already on the running scene, so an action run on it
// advances with the engine's steps.
class ActionsTest : public EngineTest {
protected:
    ActionsTest() {
        node = Node::create();
        scene->addChild(node);
    }

    // Frames of 1/60 s until the flag is set; -1 when it never is.
    int framesUntil(const bool& flag, int limit = 1000) {
        // Steps before it looks, so the result counts the frames stepped since this call: a flag
        // set in the very first step gives 1. The count does not include frames that the test ran
        // earlier.
        for (int frame = 1; frame <= limit; ++frame) {
            engine.step(1.0f / 60.0f);
            if (flag) return frame;
        }
        return -1;
    }

    // A plain pointer: the scene's child list keeps the node alive. A test that takes the node off
    // its parent needs its own reference for that time.
    Node* node = nullptr;
};

TEST_F(ActionsTest, SequenceTimingSumsLandOnTheExpectedFrame) {
    struct Case {
        const char* name;
        std::vector<float> delays;
        int expectedFrame;
    };
    // The expected frame is the sum of the delays times 60: 1.4 s gives 84 and 1.45 s gives 87.
    // Ten steps of 0.1 s must still land on 60, so float rounding in the sum may not push the call
    // into frame 61.
    const Case cases[] = {
        {"one second", {1.0f}, 60},
        {"zero delay completes in the first frame", {0.0f}, 1},
        {"1.0 + 0.4 is 1.4 s", {1.0f, 0.4f}, 84},
        {"0.8 + 0.05 * 3 + 0.5", {0.8f, 0.15f, 0.5f}, 87},
        {"many short steps", {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool called = false;
        std::vector<FiniteTimeAction*> steps;
        for (float d : c.delays) steps.push_back(DelayTime::create(d));
        // The call is the last step, so the flag is set in the frame in which the whole sum of
        // delays has passed.
        steps.push_back(CallFunc::create([&] { called = true; }));
        node->runAction(Sequence::createWithVector(steps));
        EXPECT_EQ(framesUntil(called), c.expectedFrame);
        // The callback refers to a local of this iteration, so a sequence that did not finish must
        // not live on into the next case.
        node->stopAllActions();
    }
}

TEST_F(ActionsTest, TimeCountsFromWhenAnActionWasRun) {
    // A scene made and pushed from a handler, whose layer queues a 1.0 s start in init; the
    // start queues 0.4 s more. Also an action run from a per-frame update and from an enter
    // hook: each waits for the next frame, so no time before it was run counts.
    int frame = 0;
    int startedAt = 0;
    int closedAt = 0;
    int fromUpdateAt = 0;
    Scene* game = Scene::create();
    Node* layer = Node::create();
    game->addChild(layer);
    layer->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([&] {
                                          startedAt = frame;
                                          layer->runAction(Sequence::create(
                                              DelayTime::create(0.4f),
                                              CallFunc::create([&] { closedAt = frame; }), nullptr));
                                      }),
                                      nullptr));
    bool queued = false;
    // An interval of 0 calls this in each frame; the flag lets only the first call start the
    // action.
    layer->schedule(
        [&](float) {
            if (queued) return;
            queued = true;
            layer->runAction(Sequence::create(DelayTime::create(0.5f),
                                              CallFunc::create([&] { fromUpdateAt = frame; }), nullptr));
        },
        0.0f, "update");
    // The push takes effect in frame 1, and that whole frame counts for the 1.0 s delay queued
    // before it, which is why the start falls on frame 60 and not 61.
    director().pushScene(game);
    for (frame = 1; frame <= 120; ++frame) engine.step(1.0f / 60.0f);
    EXPECT_EQ(startedAt, 60);
    // Queued during frame 60, the 0.4 s begins to count in frame 61 and takes 24 frames: 60 + 24 =
    // 84.
    EXPECT_EQ(closedAt, 84);
    // The update queues it in frame 1, so its 30 frames are 2 to 31.
    EXPECT_EQ(fromUpdateAt, 31);
}

TEST_F(ActionsTest, SequenceHandsLeftoverTimeToTheNextStepInTheSameFrame) {
    node->setPosition(0, 0);
    // One 0.3 s frame: 0.1 s of delay, then 0.2 s of a 0.4 s move to x = 100.
    node->runAction(Sequence::create(DelayTime::create(0.1f), MoveTo::create(0.4f, Vec2(100, 0)), nullptr));
    engine.step(0.3f);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
    // Half of the 0.4 s move is left, and this frame is exactly that long. The finished sequence
    // must then drop off the node without needing another frame.
    engine.step(0.2f);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, InstantStepsRunInTheFrameTheirTimeIsReached) {
    std::vector<std::string> log;
    node->runAction(Sequence::create(CallFunc::create([&] { log.push_back("a"); }), DelayTime::create(0.0f),
                                     CallFunc::create([&] { log.push_back("b"); }), DelayTime::create(0.5f),
                                     CallFunc::create([&] { log.push_back("c"); }), nullptr));
    // A zero delay uses up no time, so the sequence passes through it and reaches "b" in the same
    // frame as "a". It then stops at the 0.5 s delay.
    engine.step(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    // The 0.01 s of the first frame already went into the 0.5 s delay, so 0.49 s completes it and
    // "c" runs at once.
    engine.step(0.49f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

// The spawn must hold back the step after it until the slower member is done. When the fade ends
// at 0.25 s the move has covered 110 * 0.25 / 0.6, about 45.8.
TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestMember) {
    node->setOpacity(0);
    bool done = false;
    // The popup: a move over 0.6 s with a fade over 0.25 s, then the call.
    node->runAction(
        Sequence::create(Spawn::create(MoveBy::create(0.6f, Vec2(0, 110)), FadeIn::create(0.25f), nullptr),
                         CallFunc::create([&] { done = true; }), nullptr));
    engine.stepFrames(15);  // 0.25 s: fade over, move still going
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_FALSE(done);
    EXPECT_NEAR(node->getPositionY(), 110.0f * 0.25f / 0.6f, 1e-2f);
    // The helper starts its count at this call: 15 frames have run, so 21 more make 36.
    EXPECT_EQ(framesUntil(done), 21);  // 0.6 s = frame 36 in all
    EXPECT_NEAR(node->getPositionY(), 110.0f, 1e-3f);
}

// Each position action has to add its own change to where the node is now. If it wrote an absolute
// position worked out from its own start, the last one updated in a frame would wipe out the
// others.
TEST_F(ActionsTest, SimultaneousPositionActionsAddUp) {
    node->setPosition(0, 0);
    // A move-to and a zero-delta jump at once: the arc rises above the straight path.
    node->runAction(
        Spawn::create(MoveTo::create(1.0f, Vec2(100, 0)), JumpBy::create(1.0f, Vec2::ZERO, 200, 1), nullptr));
    // Halfway, the move has reached x = 50 and the single jump is at its peak of 200. The jump has
    // no net movement, so y is back at 0 when both end.
    engine.stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-2f);
    EXPECT_NEAR(node->getPositionY(), 200.0f, 1e-2f);
    engine.stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-2f);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-2f);

    // Two separately run moves add up as well.
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    node->runAction(MoveBy::create(1.0f, Vec2(0, 20)));
    engine.stepFrames(60);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 20.0f, 1e-3f);
}

// Runs four actions on different properties at once and checks them at half time and at the end,
// where the values must be the targets themselves and not the sum of many small steps.
TEST_F(ActionsTest, IntervalActionsReachTheirEndValues) {
    node->setPosition(10, 10);
    node->setRotation(350);
    node->setOpacity(100);
    node->setScale(0.4f);
    node->runAction(MoveBy::create(0.5f, Vec2(5, -5)));
    node->runAction(RotateTo::create(0.5f, 10));
    node->runAction(FadeTo::create(0.5f, 180));
    node->runAction(ScaleTo::create(0.5f, 1.0f));
    // At 0.25 of 0.5 s the opacity is 100 + 80 / 2 = 140 and the scale is 0.4 + 0.6 / 2 = 0.7.
    engine.stepFrames(15);
    // Rotate-to goes the shorter way: 350 -> 360 (10), not back down through 180.
    EXPECT_NEAR(node->getRotation(), 360.0f, 1e-3f);
    EXPECT_EQ(node->getOpacity(), 140);
    EXPECT_NEAR(node->getScale(), 0.7f, 1e-4f);
    engine.stepFrames(15);
    EXPECT_EQ(node->getPosition(), Vec2(15, 5));
    // Turning 20 degrees on from 350 would give 370; at the end the node must read the requested
    // 10 instead.
    EXPECT_FLOAT_EQ(node->getRotation(), 10.0f);
    EXPECT_EQ(node->getOpacity(), 180);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, FadesStartFromTheCurrentOpacity) {
    node->setOpacity(0);
    node->runAction(FadeIn::create(0.2f));
    engine.stepFrames(6);
    // Half of 255 is 127.5, which has to round to 128; cutting off the fraction would give 127.
    EXPECT_EQ(node->getOpacity(), 128);
    engine.stepFrames(6);
    EXPECT_EQ(node->getOpacity(), 255);
    node->setOpacity(200);
    node->runAction(FadeOut::create(0.2f));
    // Half of the fade-out from 200 leaves 100. A fade that assumed full opacity at its start
    // would stand near 128 here and make the node jump brighter in its first frame.
    engine.stepFrames(6);
    EXPECT_EQ(node->getOpacity(), 100);
}

TEST_F(ActionsTest, EasingCurves) {
    struct Case {
        const char* name;
        float (*curve)(float);
        float at;
        float expected;
    };
    // The back curves are t * t * (2.70158 * t - 1.70158) and its mirror image. At 0.2 the first
    // gives about -0.046; at 0.8 the second uses t - 1 = -0.2 and gives about 1.046. The bounce at
    // 0.2 is still in its first parabola, 7.5625 * 0.04 = 0.3025.
    const Case cases[] = {
        {"sine in", easing::sineIn, 0.5f, 1.0f - std::cos(kPi / 4)},
        {"sine out", easing::sineOut, 0.5f, std::sin(kPi / 4)},
        {"back in dips below zero", easing::backIn, 0.2f, 0.04f * (2.70158f * 0.2f - 1.70158f)},
        {"back out overshoots", easing::backOut, 0.8f, 0.04f * (2.70158f * -0.2f + 1.70158f) + 1.0f},
        {"bounce out first arc", easing::bounceOut, 0.2f, 7.5625f * 0.04f},
        {"bounce out ends at one", easing::bounceOut, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve(c.at), c.expected, 1e-5f);
        // Each curve must map 0 to 0 and 1 to 1, or an eased action would jump at its start or
        // miss its target at the end.
        EXPECT_NEAR(c.curve(0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(c.curve(1.0f), 1.0f, 1e-5f);
    }
    // This curve takes a rate as well, so it does not fit the function pointer in the table. With
    // rate 2 it is the square root: 0.25 gives 0.5.
    EXPECT_NEAR(easing::easeOut(0.25f, 2.0f), 0.5f, 1e-6f);
    EXPECT_GT(easing::backOut(0.8f), 1.0f);
    EXPECT_LT(easing::backIn(0.2f), 0.0f);
}

TEST_F(ActionsTest, EaseWrapsMovesAndSpawns) {
    node->setPosition(0, 0);
    node->runAction(EaseSineIn::create(MoveTo::create(1.0f, Vec2(100, 0))));
    // Time runs evenly and only the progress is bent: after half the second the move stands at
    // sineIn(0.5), about 29 of 100, rather than at 50.
    engine.stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 100.0f * easing::sineIn(0.5f), 1e-2f);
    engine.stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);

    // An eased spawn: rotate to 0 while scaling to 1 with a back-out ease overshoots.
    node->setRotation(90);
    node->setScale(4.0f);
    node->runAction(
        EaseBackOut::create(Spawn::create(RotateTo::create(0.5f, 0), ScaleTo::create(0.5f, 1.0f), nullptr)));
    engine.stepFrames(24);  // t = 0.8, back-out above 1: scale below the target
    // Back-out at 0.8 is about 1.046, so the scale is 4 - 3 * 1.046, about 0.86. This works only
    // if the spawn hands progress above 1 on to its members without clamping it.
    EXPECT_LT(node->getScale(), 1.0f);
    engine.stepFrames(6);
    EXPECT_NEAR(node->getScale(), 1.0f, 1e-4f);
    EXPECT_NEAR(node->getRotation(), 0.0f, 1e-4f);

    node->runAction(EaseOut::create(MoveBy::create(1.0f, Vec2(-100, 0)), 2.0f));
    // A quarter of the time at rate 2 is half of the way, so the node has gone 50 of its 100 units
    // back.
    engine.stepFrames(15);
    EXPECT_NEAR(node->getPositionX(), 100.0f - 50.0f, 1e-2f);
    engine.stepFrames(45);
    node->runAction(EaseBounceOut::create(MoveTo::create(1.5f, Vec2(0, 0))));
    node->runAction(EaseSineOut::create(ScaleTo::create(0.15f, 2.0f)));
    node->runAction(EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)));
    // 90 frames are the 1.5 s of the longest of the three, so all of them must be finished and
    // removed by then.
    engine.stepFrames(90);
    EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatAndRepeatForever) {
    // The camera shake: twice (by (5,5), back, by (-5,-5), back) in 0.01 s steps.
    node->setPosition(0, 0);
    MoveBy* up = MoveBy::create(0.01f, Vec2(5, 5));
    MoveBy* down = MoveBy::create(0.01f, Vec2(-5, -5));
    // One round is four steps, 0.04 s, and each move is followed by its reverse, so a round ends
    // where it began. The two rounds take 0.08 s, with x going 5, 0, -5, 0 in each.
    node->runAction(Repeat::create(Sequence::create(up, up->reverse(), down, down->reverse(), nullptr), 2));
    engine.step(0.01f);
    EXPECT_NEAR(node->getPositionX(), 5.0f, 1e-4f);
    // This one frame finishes the last three steps of round one and runs three steps of round two,
    // so the repeat must carry leftover time across the end of a round.
    engine.step(0.06f);
    EXPECT_NEAR(node->getPositionX(), -5.0f, 1e-4f);  // 0.07 s: round two, third step done
    engine.step(0.01f);
    EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-4f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    int ticks = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++ticks; }), nullptr)));
    // Each round is 6 frames long, so 60 frames give 10 ticks. Time lost at the start of a round
    // would show up here as a missing tick.
    engine.stepFrames(60);
    EXPECT_EQ(ticks, 10);
    engine.step(0.35f);  // overshoot carries: 3 more rounds inside one long frame
    EXPECT_EQ(ticks, 13);
    // The repeat has no end of its own and its callback refers to a local counter, so it is
    // stopped here; the frames after it show that no further tick comes.
    node->stopAllActions();
    engine.stepFrames(30);
    EXPECT_EQ(ticks, 13);
}

TEST_F(ActionsTest, StoppingAllActionsFromInsideOneIsSafe) {
    // The tally repeats forever; a result step in another sequence stops every action of the
    // node, and neither the tally nor the steps queued after the result may run again.
    int tally = 0;
    int afterResult = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++tally; }), nullptr)));
    node->runAction(Sequence::create(DelayTime::create(0.5f),
                                     CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { ++afterResult; }), nullptr));
    engine.stepFrames(120);
    // Both sequences are due in the frame that reaches 0.5 s. The tally was run first and has its
    // turn first, so its fifth tick still counts before the stop.
    EXPECT_EQ(tally, 5);
    // The step after the stop is instant and would run in the same frame, so the sequence has to
    // notice that it was stopped before it moves on.
    EXPECT_EQ(afterResult, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // Stopping from inside the repeating body itself.
    int rounds = 0;
    // The third round stops the repeat while the repeat is still inside its own update. It may not
    // start a fourth round afterwards, and the objects in use must stay alive until that update
    // returns.
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                                               if (++rounds == 3) node->stopAllActions();
                                                           }),
                                                           nullptr)));
    engine.stepFrames(60);
    EXPECT_EQ(rounds, 3);

    // The stopping action runs before the others of the node in the same frame, and the
    // stopping callback starts a fresh action, which runs from the next frame on.
    int later = 0;
    int fresh = 0;
    node->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] {
                                         node->stopAllActions();
                                         // Started after the stop, so the stop must not take it
                                         // along, even though both happen in one callback during
                                         // the same frame.
                                         node->runAction(Sequence::create(DelayTime::create(0.0f),
                                                                          CallFunc::create([&] { ++fresh; }),
                                                                          nullptr));
                                     }),
                                     nullptr));
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++later; }), nullptr)));
    // Adds another action behind the one that stops them all, so the manager's walk over this
    // node's actions loses more than one entry that it has not reached yet.
    node->runAction(RepeatForever::create(DelayTime::create(1.0f)));
    engine.stepFrames(60);
    EXPECT_EQ(later, 1);  // at 0.1 s; stopped in the frame that reached 0.2 s, before its turn
    EXPECT_EQ(fresh, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RemoveSelfEndsTheSequenceAndFreesTheNode) {
    // The test keeps its own reference, since the node leaves its parent during the run and is
    // still read afterwards.
    RefPtr<Node> watched = Node::create();
    scene->addChild(watched);
    int before = 0;
    int after = 0;
    watched->runAction(Sequence::create(FadeOut::create(0.2f), CallFunc::create([&] { ++before; }),
                                        RemoveSelf::create(), CallFunc::create([&] { ++after; }), nullptr));
    engine.stepFrames(12);
    EXPECT_EQ(before, 1);
    // Removing the node also ends its actions, so the sequence stops at the removal and the call
    // queued behind it does not run.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(watched->getParent(), nullptr);
    EXPECT_EQ(watched->getNumberOfRunningActions(), 0u);
    // The one reference left is the test's own. A higher count would mean that the scene or the
    // actions still hold the removed node.
    EXPECT_EQ(watched->getReferenceCount(), 1u);
}

TEST_F(ActionsTest, RemovingAParentFreesChildrenWhoseActionsComeLaterInTheFrame) {
    Node* parent = Node::create();
    scene->addChild(parent);
    // Run before the children's moves, so in frame 6 it removes the parent while the children's
    // actions are still waiting for their turn in that same frame.
    parent->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), nullptr));
    for (int i = 0; i < 3; ++i) {
        Node* child = Node::create();
        parent->addChild(child);
        child->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    }
    engine.stepFrames(30);
    // What remains is the fixture's node, which has no actions, so the action manager must have no
    // targets left either.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(director().getActionManager().getTargetCount(), 0u);
}

TEST_F(ActionsTest, ReparentingInsideOwnCallbackKeepsTheSequenceRunning) {
    Node* other = Node::create();
    scene->addChild(other);
    other->setPosition(100, 0);
    int landed = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([&](Node* self) {
                                         // Leaving the old parent gives up that parent's
                                         // reference. This one keeps the node alive until the new
                                         // parent takes it.
                                         RefPtr<Node> hold(self);
                                         // Without cleanup the node keeps its actions. A removal
                                         // with cleanup would end the very sequence that is
                                         // running this callback, and the second delay would not
                                         // follow.
                                         self->removeFromParentAndCleanup(false);
                                         other->addChild(self);
                                     }),
                                     DelayTime::create(0.1f), CallFunc::create([&] { ++landed; }), nullptr));
    // 12 frames are exactly the two delays of 0.1 s, so the change of parent may not cost the
    // sequence a single frame.
    engine.stepFrames(12);
    EXPECT_EQ(node->getParent(), other);
    EXPECT_EQ(landed, 1);
}

TEST_F(ActionsTest, ActionsWaitUntilTheNodeIsOnStageAndStopWhilePaused) {
    // Without a parent, nothing but this reference is sure to keep the node alive while it waits
    // off stage.
    RefPtr<Node> offStage = Node::create();
    bool fired = false;
    offStage->runAction(
        Sequence::create(DelayTime::create(1.0f), CallFunc::create([&] { fired = true; }), nullptr));
    engine.stepFrames(120);
    EXPECT_FALSE(fired);
    // The 1.0 s starts to count here. 30 frames on stage use up half of it, the 120 paused frames
    // use none, and the other 30 follow after the resume.
    scene->addChild(offStage);
    engine.stepFrames(30);
    offStage->pause();
    engine.stepFrames(120);
    EXPECT_FALSE(fired);
    offStage->resume();
    EXPECT_EQ(framesUntil(fired), 30);
}

TEST_F(ActionsTest, ClonesRunIndependentlyAndTagsFindActions) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    RefPtr<MoveBy> move = MoveBy::create(1.0f, Vec2(10, 0));
    // Each node gets its own clone and the original is not run, so neither node's progress can
    // disturb the other's.
    a->runAction(move->clone());
    b->runAction(move->clone());
    engine.stepFrames(60);
    EXPECT_NEAR(a->getPositionX(), 10.0f, 1e-4f);
    EXPECT_NEAR(b->getPositionX(), 10.0f, 1e-4f);

    // One object run on two nodes is not shared: the second gets its own copy.
    MoveBy* shared = MoveBy::create(1.0f, Vec2(0, 10));
    // An action holds one target and one progress, so the first node gets the object itself and
    // the second call must return a different object, the copy.
    EXPECT_EQ(a->runAction(shared), shared);
    Action* second = b->runAction(shared);
    EXPECT_NE(second, shared);
    engine.stepFrames(60);
    EXPECT_NEAR(a->getPositionY(), 10.0f, 1e-4f);
    EXPECT_NEAR(b->getPositionY(), 10.0f, 1e-4f);

    Action* tagged = a->runAction(DelayTime::create(5));
    // The tag goes on the object that runAction returned, which is the one really running and may
    // be a copy of the one passed in.
    tagged->setTag(7);
    EXPECT_EQ(a->getActionByTag(7), tagged);
    // Stopping by tag takes effect at once: both checks below pass without a frame in between.
    a->stopActionByTag(7);
    EXPECT_EQ(a->getActionByTag(7), nullptr);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ShowAndHideInsideSequences) {
    node->setVisible(false);
    node->runAction(Sequence::create(DelayTime::create(0.1f), Show::create(), DelayTime::create(0.1f),
                                     Hide::create(), nullptr));
    // Each delay is 6 frames, and the instant step behind it acts in the frame that completes the
    // delay: shown in frame 6, hidden in frame 12.
    engine.stepFrames(6);
    EXPECT_TRUE(node->isVisible());
    engine.stepFrames(6);
    EXPECT_FALSE(node->isVisible());
}

}  // namespace
}  // namespace velk
