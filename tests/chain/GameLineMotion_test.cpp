/*
 * Drives a line of balls through its life and checks where the balls stand after a number of
 * frames or direct calls: rolling in, the steady push, knock-backs, pauses, waves and the final
 * roll into the hole. A ball's place is its step along the path; the test path is straight with
 * 2000 points, so step k lies at x = k, y = 100. Many tests use makeLine(0), a line with no balls
 * to make, and lay out their own with put, head first. The recording scene counts the reports, and
 * its onFailing hook can answer a failure.
 */
#include "chain/GameLine.h"
#include "tests/chain/ChainFixture.h"

#include "engine/core/Director.h"

#include <set>

using GameLineMotion = ChainTest;

// The decrement spreads the drop from 1400 to the steady speed over the fast balls: (1400 - 100) /
// 10 = 130.
TEST_F(GameLineMotion, RollInSlowsByTheDecrementPerBallAndEndsInPushing) {
    TestLine* line = makeLine(50, 10, 100);
    line->start();
    EXPECT_EQ(line->getState(), LINE_STARTING);
    EXPECT_EQ(game->startRollIn, 1);
    EXPECT_FLOAT_EQ(line->getRollDecrement(), 130.0f);
    std::set<float> speeds;
    for (int frame = 0; frame < 400 && line->getState() == LINE_STARTING; ++frame) {
        frames(1);
        // The speed is sampled only while the roll-in is scheduled, so values from before or after
        // it stay out of the set. The set then holds one entry per ball, however many frames a
        // ball took.
        if (line->isScheduled(&GameLine::startRollInBall)) speeds.insert(line->getRollSpeed());
    }
    EXPECT_EQ(line->getState(), LINE_PUSHING);
    EXPECT_EQ(game->pushing, 1);
    EXPECT_EQ(line->getCreatedCount(), 10);
    EXPECT_EQ(game->ballNum, 10);
    std::set<float> expected;
    for (int r = 0; r < 10; ++r) expected.insert(1400.0f - 130.0f * r);  // 1400 down to 230
    EXPECT_EQ(speeds, expected);
    EXPECT_TRUE(line->isScheduled(&GameLine::pushInBall));
    // Balls that rolled in touch: exactly 60 apart.
    std::vector<int> steps = line->steps();
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i - 1] - steps[i], 60) << i;
}

// With zero fast balls there is nothing to spread the slowdown over, so the decrement is 0 and the
// state moves on before a ball exists. The first ones come from the steady push.
TEST_F(GameLineMotion, WithoutFastBallsTheRollInEndsAtOnceAndThePushMakesTheBalls) {
    TestLine* line = makeLine(5, 0, 100);
    line->start();
    EXPECT_FLOAT_EQ(line->getRollDecrement(), 0.0f);
    for (int frame = 0; frame < 100 && line->getState() == LINE_STARTING; ++frame) frames(1);
    EXPECT_EQ(line->getState(), LINE_PUSHING);
    EXPECT_EQ(line->getCreatedCount(), 0);
    frames(60);
    EXPECT_GT(line->getCreatedCount(), 0);
}

// A new ball enters at step 0 and balls stand 60 apart, so the tail must have reached 60 first; at
// 59 addBall gives null.
TEST_F(GameLineMotion, ANewBallNeedsTheTailAtStepSixty) {
    TestLine* line = makeLine(50);
    line->put(59);
    EXPECT_EQ(line->addBall(), nullptr);
    line->tail()->setStep(60, true);
    Ball* ball = line->addBall();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(line->tail(), ball);
    EXPECT_EQ(ball->getStep(), 0);
    // At step 0 the ball is parked off the path at (-100, -100), out of view until it moves.
    EXPECT_EQ(ball->getPosition(), velk::Vec2(-100, -100));
    EXPECT_EQ(ball->getLocalZOrder(), 500);
    // Only the ball from addBall is reported; the one laid out with put is not counted.
    EXPECT_EQ(game->ballNum, 1);
    // The total of 50 is now reached, so even a tail at 200, with ample room behind it, brings no
    // further ball.
    line->setCreatedCount(50);
    line->tail()->setStep(200, true);
    EXPECT_EQ(line->addBall(), nullptr);
}

// Whether two balls touch is judged by their gap before the move. With gap 59 the tail goes from
// 441 to 446 and the head is set to 446 + 60 = 506. With gap 61 they do not touch: the tail goes
// from 439 to 444 and the head stays at 500, leaving them 56 apart. Gap 1 shows that overlapping
// balls are spread out too: 499 becomes 504 and the head jumps to 564.
TEST_F(GameLineMotion, CompactionSetsNeighboursWithinFiftyNineExactlySixtyApart) {
    struct Case {
        int gap;
        int head;
        int tail;
    };
    // Head at 500, tail at 500 - gap; the tail is pushed 5 steps.
    const Case cases[] = {{59, 506, 446}, {60, 505, 445}, {61, 500, 444}, {1, 564, 504}};
    for (const Case& c : cases) {
        TestLine* line = makeLine(0);
        line->put(500);
        line->put(500 - c.gap);
        line->pushBallMove(line->tail(), 5);
        EXPECT_EQ(line->steps(), (std::vector<int>{c.head, c.tail})) << "push, gap " << c.gap;
        EXPECT_EQ(line->head()->getPosition(), velk::Vec2(static_cast<float>(c.head), 100)) << c.gap;
    }
    // Pulling the head back compacts towards the tail the same way.
    const Case pulls[] = {{59, 495, 435}, {60, 495, 435}, {61, 495, 439}};
    // Here the head is the ball that moves, so 495 is fixed and the tail is placed from it: 495 -
    // 60 = 435. At gap 61 the tail is left at 439.
    for (const Case& c : pulls) {
        TestLine* line = makeLine(0);
        line->put(500);
        line->put(500 - c.gap);
        line->pullBallMove(line->head(), -5);
        EXPECT_EQ(line->steps(), (std::vector<int>{c.head, c.tail})) << "pull, gap " << c.gap;
    }
}

TEST_F(GameLineMotion, ABallOutsideTheChainMovesNothing) {
    TestLine* line = makeLine(0);
    line->put(500);
    Ball* gone = line->put(440);
    // The ball leaves the chain's list but not the scene, so it can still be passed in. Both moves
    // must then leave it and the remaining chain alone.
    line->removeFromChain(gone);
    line->pushBallMove(gone, 5);
    line->pullBallMove(gone, -5);
    EXPECT_EQ(line->steps(), std::vector<int>{500});
    EXPECT_EQ(gone->getStep(), 440);
}

TEST_F(GameLineMotion, NearTheHoleTheChainMovesAtHalfSpeedWithoutDoubleHalving) {
    struct Case {
        int fromEnd;
        bool slowed;
        int moved;
    };
    // The line runs at 60 steps a second and is pushed for one second in a single call. Up to 300
    // steps from the end it moves 30, at 301 the full 60. A slowed line moves 30 in either place,
    // because the two reasons to halve do not multiply to 15.
    const Case cases[] = {
        {300, false, 30}, {300, true, 30}, {301, false, 60}, {301, true, 30}, {10, false, 30}};
    for (const Case& c : cases) {
        TestLine* line = makeLine(0, 10, 60);
        line->put(kLength - c.fromEnd);
        line->setSlowed(c.slowed);
        line->pushInBall(1.0f);
        EXPECT_EQ(line->head()->getStep(), kLength - c.fromEnd + c.moved) << c.fromEnd << " " << c.slowed;
    }
}

TEST_F(GameLineMotion, TheSteadyPushCarriesFractionsOfAStep) {
    TestLine* line = makeLine(0, 10, 30);
    line->put(100);
    // Half steps must be carried from call to call: 60 calls give 30 whole steps, while rounding
    // each call down would leave the ball at 100.
    for (int i = 0; i < 60; ++i) line->pushInBall(1.0f / 60.0f);  // 0.5 step per call
    EXPECT_EQ(line->head()->getStep(), 130);
}

TEST_F(GameLineMotion, FailureWaitsWhileAShotSlidesIn) {
    TestLine* line = makeLine(0);
    line->put(kLength);
    // While a shot is sliding in, passing the last step is not reported. The ball stays in the
    // chain, so the first push after the insertion ends reports it, once.
    line->setInserting(1);
    line->pushBallMove(line->head(), 1);
    EXPECT_EQ(game->failing, 0);
    line->setInserting(0);
    line->pushBallMove(line->head(), 1);
    EXPECT_EQ(game->failing, 1);
}

TEST_F(GameLineMotion, TheRollIntoTheHoleSpeedsUpToAThousandAndEmptiesTheChain) {
    TestLine* line = makeLine(0, 10, 100);
    Ball* last = line->put(100);
    velk::RefPtr<Ball> hold = last;
    // The final roll starts at the line's own speed of 100 and gains 10 a frame. The ball moves 2
    // steps at speed 100 and 20 at 1000, which is a fiftieth of the speed per frame, not a
    // sixtieth.
    line->fail();
    EXPECT_EQ(line->getState(), LINE_FAILING);
    EXPECT_FLOAT_EQ(line->getEndSpeed(), 100.0f);
    frames(1);
    EXPECT_EQ(last->getStep(), 102);
    EXPECT_FLOAT_EQ(line->getEndSpeed(), 110.0f);
    // One guard serves both loops, so a roll that stalls ends in a failed check instead of an
    // endless test. Going from 100 to 1000 by tens takes about 90 frames.
    int guard = 0;
    while (line->getEndSpeed() < 1000.0f && ++guard < 200) frames(1);
    int before = last->getStep();
    frames(2);
    // Capped at 1000 before the move, raised by 10 after it: 20 steps per frame from now on.
    EXPECT_GE(line->getEndSpeed(), 1000.0f);
    EXPECT_LE(line->getEndSpeed(), 1010.0f);
    EXPECT_EQ(last->getStep() - before, 40);
    while (!line->getBalls().empty() && ++guard < 400) frames(1);
    EXPECT_TRUE(line->getBalls().empty());
    EXPECT_GE(last->getStep(), kLength);
    frames(2);
    EXPECT_EQ(line->getState(), LINE_OVER);
    EXPECT_EQ(game->fail, 1);
    EXPECT_EQ(last->getParent(), nullptr);  // faded out and removed
    // Further frames must not repeat the report: a finished line tells the scene once.
    frames(5);
    EXPECT_EQ(game->fail, 1);
}

// At 8 steps a frame, 1200 steps take 150 frames, bringing the head from 1800 to 600. The ball at
// 1000 waits until the piece in front comes back to it, then joins the run and ends at 600 - 5 *
// 60 = 300. The phase itself ends one frame later, when the scene is told and the steady push
// takes over.
TEST_F(GameLineMotion, RevivalPullsTheFrontPieceBackTwelveHundredStepsInOneHundredFiftyFrames) {
    TestLine* line = makeLine(0);
    for (int i = 0; i < 5; ++i) line->put(1800 - 60 * i);
    line->put(1000);  // a separate piece behind is taken along once the front piece reaches it
    line->relife();
    EXPECT_TRUE(line->isRelifeUsed());
    frames(150);
    EXPECT_EQ(line->steps(), (std::vector<int>{600, 540, 480, 420, 360, 300}));
    EXPECT_EQ(game->relifeReports, 0);
    frames(1);
    EXPECT_EQ(game->relifeReports, 1);
    EXPECT_FALSE(game->relifeArmed);
    EXPECT_FALSE(line->isScheduled(&GameLine::hitRollback));
    EXPECT_TRUE(line->isScheduled(&GameLine::pushInBall));
}

TEST_F(GameLineMotion, AKnockBackStopsWhenTheHeadReachesTheStart) {
    TestLine* line = makeLine(0);
    line->put(100);
    // Kind 3 asks for 1200 steps, but the head starts at only 100. The record is dropped as soon
    // as the head is at or below 0, here at 100 - 13 * 8 = -4, with most of the distance unused.
    line->addBallToRollback(line->head(), 3);
    frames(13);  // 8 steps a frame: 100 - 104 < 0
    EXPECT_LE(line->head()->getStep(), 0);
    EXPECT_TRUE(line->getRollbacks().empty());
    EXPECT_FALSE(line->isScheduled(&GameLine::hitRollback));
}

// Knock-backs can leave the last balls far behind the start, where nothing can be hit; at the
// steady push they took many seconds to crawl back into sight, with nothing to shoot at.
TEST_F(GameLineMotion, TheLastBallsKnockedBehindTheStartHurryBackIntoSight) {
    struct Case {
        bool allMade;
        int head;
        int afterOneSecond;  // the head's step after 60 frames at 30 steps a second
    };
    // A head above step 30 counts as in sight. From -277, 11 frames of 28 reach 31, and the other
    // 49 frames at half a step add 24, giving 55. From 30, one frame of 28 and 59 steady ones add
    // 28 + 29, giving 87. The last two rows move at the steady 30 a second throughout.
    const Case cases[] = {
        {true, -277, 55},     // in sight after 11 frames at 28 steps a frame, then steady
        {true, 30, 87},       // step 30 cannot be hit yet: one hurried frame
        {true, 31, 61},       // in sight: steady
        {false, -277, -247},  // balls still to come: the quick refill's part, not the push's
    };
    for (const Case& c : cases) {
        TestLine* line = makeLine(5, 10, 30);
        line->put(c.head);
        line->put(c.head - 60);
        line->setCreatedCount(c.allMade ? 5 : 2);
        // pushInBall is called directly and no engine frame runs, so no scheduled refill can add
        // balls or movement to the result.
        for (int frame = 0; frame < 60; ++frame) line->pushInBall(1.0f / 60.0f);
        EXPECT_EQ(line->head()->getStep(), c.afterOneSecond) << c.allMade << " from " << c.head;
        EXPECT_EQ(line->head()->getStep() - line->tail()->getStep(), 60) << c.allMade << " from " << c.head;
    }
}

TEST_F(GameLineMotion, KnockBackDistancesByKind) {
    struct Case {
        int kind;
        int frames;
        int back;
    };
    // 8 steps a frame, the rest on the last frame; the phase ends the frame after the distance
    // is used up when it is a multiple of 8.
    const Case cases[] = {{1, 16, 120}, {2, 8, 60}, {4, 1, 0}};
    for (const Case& c : cases) {
        TestLine* line = makeLine(0);
        line->put(1000);
        line->addBallToRollback(line->head(), c.kind);
        // For kind 4 this is frames(0): a knock-back of zero distance is still scheduled, and is
        // cleared by its first frame.
        frames(c.frames - 1);
        EXPECT_TRUE(line->isScheduled(&GameLine::hitRollback)) << c.kind;
        frames(1);
        EXPECT_EQ(line->head()->getStep(), 1000 - c.back) << c.kind;
        EXPECT_TRUE(line->getRollbacks().empty()) << c.kind;
        EXPECT_FALSE(line->isScheduled(&GameLine::hitRollback)) << c.kind;
    }
}

TEST_F(GameLineMotion, QuickRefillWhenTheChainIsShortOrCloseToTheStart) {
    struct Case {
        int balls;
        int head;
        bool refill;
    };
    // Either condition is enough: at most 15 balls, or a head at step 900 or less. The rows with
    // 16 balls at 901 and 900 and the one with 15 balls at 1900 mark the two limits; an empty
    // chain also refills.
    const Case cases[] = {{6, 1000, true},  {20, 1000, false}, {16, 901, false}, {16, 900, true},
                          {15, 1900, true}, {20, -50, true},   {0, 0, true}};
    for (const Case& c : cases) {
        TestLine* line = makeLine(100, 30);
        for (int i = 0; i < c.balls; ++i) line->put(c.head - 60 * i);
        line->checkRollInBall();
        EXPECT_EQ(line->isScheduled(&GameLine::startRollInBall), c.refill) << c.balls << " at " << c.head;
        if (c.refill) {
            EXPECT_EQ(line->getRolledIn(), 10);
        }
    }
    // Never when everything is made, while paused, or once the line has failed.
    for (int which = 0; which < 3; ++which) {
        // One ball at step 100 meets both refill conditions, so a refusal can only come from the
        // single state set below.
        TestLine* line = makeLine(100, 30);
        line->put(100);
        if (which == 0) line->setCreatedCount(100);
        if (which == 1) line->pauseroll();
        if (which == 2) line->fail();
        line->checkRollInBall();
        EXPECT_FALSE(line->isScheduled(&GameLine::startRollInBall)) << which;
    }
}

TEST_F(GameLineMotion, WavesStartUntilTheLevelsAttacksHaveRun) {
    // The level's row now allows two attacks. The tables are replaced before the line is created,
    // since writeTables destroys the table manager and makes a new one.
    writeTables(sectionRow(1, 4, 2));
    TestLine* line = makeLine(3, 0);
    line->setAttackCount(1);
    line->setCreatedCount(2);
    EXPECT_FALSE(line->checkAttackComplete());  // not all made
    line->setCreatedCount(3);
    line->put(500);
    EXPECT_FALSE(line->checkAttackComplete());  // balls left
    line->removeFromChain(line->head());
    // All balls are made and none are left, but only one of two attacks has run. The check
    // therefore has a side effect: it starts the next wave, resets the created count and still
    // answers false. Only after the second wave does the same situation give true.
    EXPECT_FALSE(line->checkAttackComplete());  // the second wave starts
    EXPECT_EQ(line->getAttackCount(), 2);
    EXPECT_EQ(line->getCreatedCount(), 0);
    EXPECT_TRUE(line->isScheduled(&GameLine::rollInBall));
    line->setCreatedCount(3);
    EXPECT_TRUE(line->checkAttackComplete());
}

// A failing line must never come back to life: no new balls, no return to pushing.
TEST_F(GameLineMotion, AFailedLineStaysFailedWhileAKnockBackIsUnderWay) {
    TestLine* line = makeLine(100, 10, 100);
    for (int i = 0; i < 5; ++i) line->put(1900 - 60 * i);
    line->addBallToRollback(line->head(), 1);
    // Two frames use 16 of the 120 steps, so the knock-back is still active when the line fails.
    // Five balls out of 100 would also call for a refill, which a failed line has to refuse.
    frames(2);
    line->fail();
    line->checkRollInBall();
    int created = line->getCreatedCount();
    for (int frame = 0; frame < 600 && line->getState() != LINE_OVER; ++frame) {
        frames(1);
        ASSERT_TRUE(line->getState() == LINE_FAILING || line->getState() == LINE_OVER) << frame;
    }
    EXPECT_EQ(line->getState(), LINE_OVER);
    EXPECT_EQ(line->getCreatedCount(), created);
    EXPECT_EQ(game->ballNum, 0);
    EXPECT_EQ(game->pushing, 0);
    EXPECT_EQ(game->fail, 1);
}

// Records keep their balls, so a ball freed and replaced at the same address never moves.
TEST_F(GameLineMotion, KnockBackRecordsNeverActOnARemovedBall) {
    TestLine* line = makeLine(0);
    for (int i = 0; i < 3; ++i) line->put(1000 - 60 * i);
    line->addBallToRollback(line->head(), 3);
    frames(2);
    // The loop runs over a copy, because removeFromChain changes the list being walked.
    for (Ball* ball : std::vector<Ball*>(line->getBalls().begin(), line->getBalls().end())) {
        line->removeFromChain(ball);
        ball->removeFromParent();
    }
    // New balls take the places the old ones started from. The record still has most of its 1200
    // steps left, so a mix-up would show as movement within the next 20 frames.
    for (int i = 0; i < 3; ++i) line->put(1000 - 60 * i);
    frames(20);
    EXPECT_EQ(line->steps(), (std::vector<int>{1000, 940, 880}));
    frames(150);
    EXPECT_TRUE(line->getRollbacks().empty());
}

TEST_F(GameLineMotion, SkillRollbackEndsOnTotalsThatAreNotAMultipleOfEight) {
    struct Case {
        int total;
        int frames;
    };
    // 60 is seven frames of 8 and one of 4; 120 is exactly fifteen. Unlike the knock-back of kind
    // 1, which needs a sixteenth frame to finish, this one ends in the frame that uses up its
    // total. A total of 0 moves nothing but still hands over to the steady push.
    const Case cases[] = {{60, 8}, {120, 15}, {0, 1}};
    for (const Case& c : cases) {
        TestLine* line = makeLine(0);
        line->put(1000);
        line->put(940);
        line->startSkillRollback(c.total);
        frames(c.frames - 1);
        if (c.total > 0) {
            EXPECT_TRUE(line->isScheduled(&GameLine::scheduleskillRollback)) << c.total;
        }
        frames(1);
        EXPECT_FALSE(line->isScheduled(&GameLine::scheduleskillRollback)) << c.total;
        EXPECT_EQ(line->steps(), (std::vector<int>{1000 - c.total, 940 - c.total})) << c.total;
        EXPECT_TRUE(line->isScheduled(&GameLine::pushInBall)) << c.total;
    }
}

// The failure report may fail every line at once; the push that raised it finishes the job.
TEST_F(GameLineMotion, AFailureRaisedInsideAPushIsHandledInTheSamePush) {
    TestLine* line = makeLine(0);
    // The hook calls fail while pushBallMove is still at work, so the chain changes in the middle
    // of the push.
    game->onFailing = [line] { line->fail(); };
    Ball* head = line->put(kLength - 1);
    line->put(kLength - 61);
    velk::RefPtr<Ball> hold = head;
    // The tail goes from 1939 to 1944 and the head from 1999 to 2004, past the end. The failure is
    // raised there, and the head is out of the chain before the call returns, leaving only the
    // ball at kLength - 56.
    line->pushBallMove(line->tail(), 5);
    EXPECT_EQ(game->failing, 1);
    EXPECT_EQ(line->getState(), LINE_FAILING);
    EXPECT_EQ(line->steps(), std::vector<int>{kLength - 56});
    frames(2);
    EXPECT_EQ(head->getParent(), nullptr);
}

TEST_F(GameLineMotion, StartCrushesLeftoversAndClearsTheRecords) {
    TestLine* line = makeLine(50);
    Ball* old = line->put(500);
    velk::RefPtr<Ball> hold = old;
    // The leftover is out of the chain, and its 10 points are reported, before start returns; only
    // its fading picture needs the following frames.
    line->start();
    EXPECT_TRUE(line->getBalls().empty());
    EXPECT_EQ(game->score, 10);
    frames(15);
    EXPECT_EQ(old->getParent(), nullptr);
}

TEST_F(GameLineMotion, PauseStopsTheLineAndResumeGoesOn) {
    TestLine* line = makeLine(0, 10, 60);
    line->put(500);
    line->schedule(&GameLine::pushInBall);
    frames(2);
    int at = line->head()->getStep();
    line->_pause();
    frames(30);
    EXPECT_EQ(line->head()->getStep(), at);
    line->_resume();
    frames(30);
    EXPECT_GT(line->head()->getStep(), at);
    // Unlike _pause, which _resume undoes, pauseroll takes the push off the schedule altogether.
    line->pauseroll();
    EXPECT_FALSE(line->isScheduled(&GameLine::pushInBall));
    EXPECT_TRUE(line->isPaused());
}

TEST_F(GameLineMotion, WithoutAGameSceneTheLineKeepsMovingAndReportsNothing) {
    // The line is put straight under the root scene, so it finds no node to report to. Passing the
    // end only reports a failure and does not itself change the state, hence the line is still
    // pushing at the end.
    game->removeFromParent();
    TestLine* line = TestLine::create("path/line.xml", 1, 30, 5, 100);
    scene->addChild(line);
    line->start();
    frames(300);
    EXPECT_EQ(line->getState(), LINE_PUSHING);
    EXPECT_GT(line->getCreatedCount(), 5);
    EXPECT_GT(line->getFirstBallStep(), 300);
    line->head()->setStep(kLength, true);
    line->pushBallMove(line->tail(), 1);  // past the end, nobody to tell
    EXPECT_EQ(line->getState(), LINE_PUSHING);
}

TEST_F(GameLineMotion, ASpeedBelowOneStepASecondIsRaisedSoTheChainStillRollsIntoTheHole) {
    // The capture has to exist before the line, because the message is logged during creation.
    velk::LogCapture log;
    TestLine* line = makeLine(0, 10, 0.0f);
    EXPECT_FLOAT_EQ(line->getSpeed(), 1.0f);
    EXPECT_TRUE(log.contains("chain speed 0 raised to 1"));
    line->put(kLength - 100);
    line->fail();
    frames(200);
    EXPECT_TRUE(line->getBalls().empty());
    frames(1);
    EXPECT_EQ(line->getState(), LINE_OVER);
}

// Pushed balls shrink over the last 30 steps and special balls draw above plain ones; a pull
// sets only the depth from the overlaps.
TEST_F(GameLineMotion, PushScalesNearTheHoleAndLiftsSpecialBallsWhilePullOnlySetsTheDepth) {
    struct Case {
        int to;
        Ball_Effect effect;
        float scale;
        int z;
    };
    const Case cases[] = {{kLength - 31, EFFECT_NONE, 1.0f, 500},
                          {kLength - 30, EFFECT_NONE, 0.9f, 500},
                          {kLength - 31, EFFECT_GIFT, 1.0f, 501},
                          {kLength - 5, EFFECT_PLAIN, 0.9f, 501}};
    for (const Case& c : cases) {
        TestLine* line = makeLine(0);
        // Placed 3 steps short, so the push of 3 lands exactly on the row's step: from kLength -
        // 33 to kLength - 30 the scale drops to 0.9. The pull back over the same 3 steps leaves
        // that scale and resets the z-order to the path's 500.
        Ball* ball = line->put(c.to - 3);
        ball->setEffectType(c.effect);
        line->pushBallMove(ball, 3);
        EXPECT_FLOAT_EQ(ball->getScale(), c.scale) << c.to << " " << c.effect;
        EXPECT_EQ(ball->getLocalZOrder(), c.z) << c.to << " " << c.effect;
        line->pullBallMove(ball, -3);
        EXPECT_FLOAT_EQ(ball->getScale(), c.scale) << "pull keeps the scale";
        EXPECT_EQ(ball->getLocalZOrder(), 500) << "pull ignores the effect";
    }
}

TEST_F(GameLineMotion, RevivalShowsItsBannerOnceAtTheWindowCentre) {
    TestLine* line = makeLine(0);
    line->put(1500);
    size_t before = game->getChildrenCount();
    line->relife();
    ASSERT_EQ(game->getChildrenCount(), before + 1);
    // The banner was added last, so it is the scene's last child. After 75 frames, 1.25 s, it is
    // gone and the child count is back to where it was.
    velk::Node* banner = game->getChildren().back();
    velk::Size win = velk::Director::getInstance()->getWinSize();
    EXPECT_EQ(banner->getPosition(), velk::Vec2(win.width / 2, win.height / 2));
    EXPECT_FLOAT_EQ(banner->getScale(), 0.4f);
    frames(30);
    EXPECT_GT(banner->getScale(), 0.6f);
    frames(45);  // 1 s of growth, 0.2 s of rest
    EXPECT_EQ(game->getChildrenCount(), before);
    // Other knock-backs show nothing.
    line->addBallToRollback(line->head(), 1);
    EXPECT_EQ(game->getChildrenCount(), before);
}

TEST_F(GameLineMotion, AKnockBackOnAPausedLineDoesNotRestartThePush) {
    for (bool paused : {false, true}) {
        TestLine* line = makeLine(0);
        line->put(1000);
        if (paused) line->pauseroll();
        line->addBallToRollback(line->head(), 2);
        // Kind 2 is 60 steps, finished in 8 frames, so 9 leave one to spare. The test never
        // schedules the push itself: on a running line the end of the knock-back does so, on a
        // paused one it must not.
        frames(9);
        EXPECT_FALSE(line->isScheduled(&GameLine::hitRollback)) << paused;
        EXPECT_EQ(line->isScheduled(&GameLine::pushInBall), !paused) << paused;
    }
}
