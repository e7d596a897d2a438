// Scheduler: intervals (with catch-up below a frame), never twice, unscheduling from inside
// a callback, per-node pause that is not recursive, and suspension off stage.

#include "engine/core/Scheduler.h"

#include "tests/support/EngineTest.h"

#include <string>
#include <thread>
#include <vector>

namespace velk {
namespace {

// A node that counts its callbacks and can unschedule tick while the scheduler is running, either
// from tick itself (stopAfter) or from a second callback (stopTick).
class Ticker : public Node {
public:
    static Ticker* create() { return createWithInit<Ticker>(); }

    void tick(float dt) {
        ++ticks;
        lastDt = dt;
        // Zero means no limit. The test comes after the increment, so a limit of 2 lets exactly
        // two calls through.
        if (stopAfter > 0 && ticks >= stopAfter) unschedule(&Ticker::tick);
    }
    void other(float) {
        ++others;
        if (stopTick) unschedule(&Ticker::tick);
    }
    // Runs through scheduleUpdate, apart from the timers of tick and other, so the two kinds can
    // be counted separately.
    void update(float dt) override {
        ++updates;
        updateTime += dt;
    }

    int ticks = 0;
    int others = 0;
    int updates = 0;
    int stopAfter = 0;
    bool stopTick = false;
    float lastDt = 0.0f;
    double updateTime = 0.0;
};

class SchedulerTest : public EngineTest {
protected:
    SchedulerTest() {
        ticker = Ticker::create();
        // The scene keeps the ticker alive, so the raw pointer stays valid between frames. It also
        // puts the node on stage, without which its timers would not run.
        scene->addChild(ticker);
    }

    Ticker* ticker = nullptr;
};

TEST_F(SchedulerTest, IntervalCallbacksCountWholeIntervals) {
    struct Case {
        const char* name;
        float interval;
        float frame;
        int frames;
        int expectedTicks;
        float expectedDt;
    };
    // Except at interval 0, the callback is handed the interval and not the frame time. The calls
    // are the whole intervals in the elapsed second: 1 / 0.12 = 8.33 gives 8, and 1 / 0.04 gives
    // 25, the last falling right on the final frame.
    const Case cases[] = {
        {"every frame gets the frame's dt", 0.0f, 1.0f / 60.0f, 30, 30, 1.0f / 60.0f},
        {"0.04 s at 60 fps", 0.04f, 1.0f / 60.0f, 60, 25, 0.04f},
        {"0.12 s at 60 fps", 0.12f, 1.0f / 60.0f, 60, 8, 0.12f},
        // Shorter than a frame: catches up, 2 or 3 calls per frame, 1 s / 0.007 s = 142.
        {"0.007 s catches up", 0.007f, 1.0f / 60.0f, 60, 142, 0.007f},
        {"interval equal to the frame", 0.02f, 0.02f, 50, 50, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ticker->ticks = 0;
        ticker->schedule(&Ticker::tick, c.interval);
        engine.stepFrames(c.frames, c.frame);
        EXPECT_EQ(ticker->ticks, c.expectedTicks);
        EXPECT_FLOAT_EQ(ticker->lastDt, c.expectedDt);
        // Scheduling a callback that is still scheduled only changes its interval, so it is taken
        // out here and the next case starts counting from zero.
        ticker->unschedule(&Ticker::tick);
    }
}

TEST_F(SchedulerTest, DelayAndRepeatCountRuns) {
    // First run after the delay, then repeat more runs at the interval, then gone.
    ticker->schedule(&Ticker::tick, 0.1f, 2, 0.5f);
    // The delay of 0.5 s is 30 frames, so 29 are one too few. The two repeats come 6 frames apart,
    // hence the 12 frames further on.
    engine.stepFrames(29);
    EXPECT_EQ(ticker->ticks, 0);
    engine.stepFrames(1);
    EXPECT_EQ(ticker->ticks, 1);
    engine.stepFrames(12);
    EXPECT_EQ(ticker->ticks, 3);
    EXPECT_FALSE(ticker->isScheduled(&Ticker::tick));
    engine.stepFrames(30);
    EXPECT_EQ(ticker->ticks, 3);
    ticker->scheduleOnce(&Ticker::tick, 0.0f);
    engine.stepFrames(3);
    // One more run in three frames: a single run without delay removes itself afterwards.
    EXPECT_EQ(ticker->ticks, 4);
}

TEST_F(SchedulerTest, ACallbackIsNeverScheduledTwice) {
    ticker->schedule(&Ticker::tick, 0.0f);
    ticker->schedule(&Ticker::tick, 0.0f);
    engine.stepFrames(10);
    EXPECT_EQ(ticker->ticks, 10);
    // Scheduling again only changes the interval.
    ticker->schedule(&Ticker::tick, 0.1f);
    // The count is for the whole scheduler, so a duplicate would show as 2.
    EXPECT_EQ(director().getScheduler().getTimerCount(), 1u);
    ticker->ticks = 0;
    engine.stepFrames(60);
    EXPECT_EQ(ticker->ticks, 10);
    EXPECT_TRUE(ticker->isScheduled(&Ticker::tick));
    ticker->unschedule(&Ticker::tick);
    // Unscheduling something that is not scheduled does nothing.
    ticker->unschedule(&Ticker::tick);
    EXPECT_FALSE(ticker->isScheduled(&Ticker::tick));
}

TEST_F(SchedulerTest, UnschedulingFromInsideCallbacks) {
    // Itself, in the middle of a catch-up: no further call in that frame.
    ticker->stopAfter = 2;
    ticker->schedule(&Ticker::tick, 0.001f);
    // A frame of 16.7 ms holds 16 intervals of 1 ms, so without the stop the catch-up would go far
    // beyond 2.
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(ticker->ticks, 2);
    EXPECT_FALSE(ticker->isScheduled(&Ticker::tick));

    // By another callback that runs first in the same frame: the victim does not run again.
    ticker->stopAfter = 0;
    ticker->ticks = 0;
    ticker->stopTick = true;
    // The order of these two calls matters: callbacks run in the order they were scheduled, so
    // this one gets to remove tick before its first turn.
    ticker->schedule(&Ticker::other, 0.0f);
    ticker->schedule(&Ticker::tick, 0.0f);
    engine.stepFrames(3);
    EXPECT_EQ(ticker->others, 3);
    EXPECT_EQ(ticker->ticks, 0);
}

TEST_F(SchedulerTest, ScheduledDuringAFrameFirstRunsInTheNext) {
    int runs = 0;
    // The outer callback runs in every frame and schedules "late" again each time. The key is the
    // same, so there is still one timer, and the second frame adds one run, not two.
    ticker->schedule([&](float) { ticker->schedule([&](float) { ++runs; }, 0.0f, "late"); }, 0.0f, "early");
    engine.step(0.1f);
    EXPECT_EQ(runs, 0);
    engine.step(0.1f);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, FunctionCallbacksWithKeysAndOnce) {
    std::vector<std::string> log;
    ticker->scheduleOnce([&](float) { log.push_back("once"); }, 0.5f, "once");
    ticker->schedule([&](float) { log.push_back("tick"); }, 0.25f, "tick");
    engine.stepFrames(60);
    // At 0.5 s both are due in the same frame, and "once" goes first because it was scheduled
    // first. The other entries are the ticks at 0.25, 0.5, 0.75 and 1 s.
    EXPECT_EQ(log, (std::vector<std::string>{"tick", "once", "tick", "tick", "tick"}));
    EXPECT_FALSE(ticker->isScheduled("once"));
    EXPECT_TRUE(ticker->isScheduled("tick"));
    ticker->unscheduleAllCallbacks();
    EXPECT_FALSE(ticker->isScheduled("tick"));
}

TEST_F(SchedulerTest, PauseIsPerNodeAndNotRecursive) {
    Ticker* child = Ticker::create();
    ticker->addChild(child);
    ticker->scheduleUpdate();
    child->scheduleUpdate();
    ticker->schedule(&Ticker::tick, 0.0f);
    engine.stepFrames(5);
    ticker->pause();
    engine.stepFrames(5);
    EXPECT_EQ(ticker->updates, 5);
    EXPECT_EQ(ticker->ticks, 5);
    // The child has run in all 10 frames, although its parent was paused for the last five.
    EXPECT_EQ(child->updates, 10);
    ticker->resume();
    engine.stepFrames(5);
    EXPECT_EQ(ticker->updates, 10);
    // The time spent paused is not made up on resume: 10 updates of 1/60 s each, not 15.
    EXPECT_NEAR(ticker->updateTime, 10.0 / 60.0, 1e-6);
}

TEST_F(SchedulerTest, TimersWaitOffStageAndStopForGoodOnCleanup) {
    RefPtr<Ticker> loose = Ticker::create();
    loose->schedule(&Ticker::tick, 0.5f);
    // Two seconds would be four runs on stage. The timer does not save them up either, since the
    // 30 frames after the add give just one.
    engine.stepFrames(120);
    EXPECT_EQ(loose->ticks, 0);
    scene->addChild(loose);
    engine.stepFrames(30);
    EXPECT_EQ(loose->ticks, 1);
    // Removed without clean-up: suspended, and continues after the re-add.
    loose->removeFromParentAndCleanup(false);
    engine.stepFrames(120);
    EXPECT_EQ(loose->ticks, 1);
    scene->addChild(loose);
    engine.stepFrames(30);
    EXPECT_EQ(loose->ticks, 2);
    // Removed with clean-up: gone even when added again.
    loose->removeFromParent();
    EXPECT_FALSE(loose->isScheduled(&Ticker::tick));
    scene->addChild(loose);
    engine.stepFrames(120);
    EXPECT_EQ(loose->ticks, 2);
}

TEST_F(SchedulerTest, DestroyingANodeFromAnotherCallbackIsSafe) {
    Ticker* victim = Ticker::create();
    scene->addChild(victim);
    victim->schedule(&Ticker::tick, 0.0f);
    int killerRuns = 0;
    // The killer runs first (scheduled first) and frees the victim before its turn.
    ticker->schedule(
        [&](float) {
            // By the second run the pool has let go of the victim, so the removal drops the last
            // reference and destroys the node while the scheduler is still in the middle of its
            // frame.
            if (++killerRuns == 2) victim->removeFromParent();
        },
        0.0f, "killer");
    // The victim was scheduled before the killer. Taking it out and putting it back moves it
    // behind, so that its turn comes after its destruction.
    victim->unschedule(&Ticker::tick);
    victim->schedule(&Ticker::tick, 0.0f);
    engine.stepFrames(4);
    EXPECT_EQ(killerRuns, 4);
    // Only the fixture's ticker is left. The victim itself can no longer be asked.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SchedulerTest, EngineThreadQueueRunsAtTheNextFrame) {
    int runs = 0;
    // Starts with the wrong answer, so the check below passes only if the worker has really
    // written to it.
    bool otherIsEngine = true;
    std::thread worker([&] {
        otherIsEngine = director().isEngineThread();
        director().getScheduler().performInEngineThread([&] { ++runs; });
    });
    // Joining first means the worker has finished writing before anything is read here. The queued
    // function must still not have run, as no frame has been stepped.
    worker.join();
    EXPECT_FALSE(otherIsEngine);
    EXPECT_TRUE(director().isEngineThread());
    EXPECT_EQ(runs, 0);
    engine.step(0.01f);
    EXPECT_EQ(runs, 1);
    engine.step(0.01f);
    // The queue is emptied as it runs, so the function is not called again.
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace velk
