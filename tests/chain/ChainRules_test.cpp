// The chain's rules on plain data: a chain written as letters, head first (C B P R G O Y, W the
// wildcard), touching balls 60 steps apart and a space for a gap of 200 steps.

#include "chain/ChainRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<ChainBall> chainOf(const std::string& letters, int headStep = 2000) {
    const std::string colours = "?CBPRGOYW";
    std::vector<ChainBall> chain;
    int step = headStep;
    for (char c : letters) {
        if (c == ' ') {
            step -= 200 - ChainRules::kSpacing;
            continue;
        }
        chain.push_back({step, static_cast<Ball_Type>(colours.find(c))});
        step -= ChainRules::kSpacing;
    }
    return chain;
}

TEST(ChainRules, ColoursMatchThemselvesAndTheWildcardMatchesEverything) {
    EXPECT_TRUE(ChainRules::canCrush(BALL_RED, BALL_RED));
    EXPECT_FALSE(ChainRules::canCrush(BALL_RED, BALL_BLUE));
    EXPECT_TRUE(ChainRules::canCrush(BALL_WILD, BALL_BLUE));
    EXPECT_TRUE(ChainRules::canCrush(BALL_RED, BALL_WILD));
    EXPECT_TRUE(ChainRules::canCrush(BALL_WILD, BALL_WILD));
    // Balls still being moved apart (up to 62 steps) touch for matching.
    EXPECT_TRUE(ChainRules::touchForMatch(100, 162));
    EXPECT_FALSE(ChainRules::touchForMatch(100, 163));
}

TEST(ChainRules, TheGroupAroundABallInTheOrderTheCrushVisitsIt) {
    struct Case {
        const char* chain;
        size_t ball;
        std::vector<size_t> group;
        int ahead;
        int behind;
        bool found;
    };
    const Case cases[] = {
        // The ball, then towards the tail, then towards the head.
        {"RRR", 1, {1, 2, 0}, -1, -1, true},
        {"GRRRB", 2, {2, 3, 1}, 0, 4, true},
        {"GRRB", 1, {1, 2}, 0, 3, false},
        // A gap ends the group; the ball beyond it stops the walk.
        {"RR RR", 1, {1, 0}, -1, 2, false},
        // A wildcard inside the group joins it, and lets nothing of another colour in.
        {"RWRR", 2, {2, 3, 1, 0}, -1, -1, true},
        {"GWR", 2, {2, 1}, 0, -1, false},
        // Shot wildcards: both sides of one colour join, tail side first.
        {"RWR", 1, {2, 0, 1}, -1, -1, true},
        {"GRRWRB", 3, {4, 2, 1, 3}, 0, 5, true},
        // One side only: two balls of a colour, or one with a second wildcard (the coloured
        // ball past the wildcards is no neighbour of the group).
        {"BRRW", 3, {2, 1, 3}, 0, -1, true},
        {"RWWB", 1, {0, 1, 2}, -1, -1, true},
        {"RWB", 1, {2, 1}, 0, -1, false},
        // A lone wildcard beside a gap finds nothing.
        {"W RR", 0, {0}, -1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chain) + " at " + std::to_string(c.ball));
        const ChainRules::Match match = ChainRules::findMatch(chainOf(c.chain), c.ball);
        EXPECT_EQ(match.group, c.group);
        EXPECT_EQ(match.ahead, c.ahead);
        EXPECT_EQ(match.behind, c.behind);
        EXPECT_EQ(match.found(), c.found);
    }
    EXPECT_TRUE(ChainRules::findMatch(chainOf("RRR"), 3).group.empty()) << "no such ball";
}

TEST(ChainRules, APushMovesTheTouchingRunInFrontAndSetsItSixtyApart) {
    struct Case {
        std::vector<int> steps;  // head first
        size_t from;
        int n;
        bool push;
        std::vector<int> after;
        std::vector<size_t> moved;
    };
    const Case cases[] = {
        {{300, 239, 180}, 2, 10, true, {310, 250, 190}, {2, 1, 0}},
        {{400, 300, 240}, 2, 5, true, {400, 305, 245}, {2, 1}},
        {{300, 200, 100}, 2, 5, true, {300, 200, 105}, {2}},
        // A pull takes the touching run behind the ball; n is negative for a pull-back.
        {{300, 245, 180}, 0, -8, false, {292, 232, 172}, {0, 1, 2}},
        {{300, 240, 100}, 0, -8, false, {292, 232, 100}, {0, 1}},
        {{300}, 0, 3, true, {303}, {0}},
    };
    for (const Case& c : cases) {
        std::vector<int> steps = c.steps;
        const std::vector<size_t> moved =
            c.push ? ChainRules::pushRun(steps, c.from, c.n) : ChainRules::pullRun(steps, c.from, c.n);
        EXPECT_EQ(steps, c.after);
        EXPECT_EQ(moved, c.moved);
    }
}

TEST(ChainRules, MotionCountsWholeStepsAndCarriesTheFraction) {
    float remainder = 0.5f;
    EXPECT_EQ(ChainRules::takeWholeSteps(remainder), 0);
    remainder += 2.25f;
    EXPECT_EQ(ChainRules::takeWholeSteps(remainder), 2);
    EXPECT_FLOAT_EQ(remainder, 0.75f);

    // Closing a gap: 10 a frame down to 62, then the rest; nothing once the pieces touch.
    float carried = 0.0f;
    EXPECT_EQ(ChainRules::closeGapStep(200, carried), 10);
    EXPECT_EQ(ChainRules::closeGapStep(62, carried), 10);
    EXPECT_EQ(ChainRules::closeGapStep(61, carried), 1);
    EXPECT_EQ(ChainRules::closeGapStep(60, carried), 0);

    EXPECT_FLOAT_EQ(ChainRules::pushSpeed(100.0f, false, 1000), 100.0f);
    EXPECT_FLOAT_EQ(ChainRules::pushSpeed(100.0f, true, 1000), 50.0f);
    EXPECT_FLOAT_EQ(ChainRules::pushSpeed(100.0f, false, 300), 50.0f);
    EXPECT_FLOAT_EQ(ChainRules::pushSpeed(100.0f, true, 300), 50.0f) << "never halved twice";
    EXPECT_FLOAT_EQ(ChainRules::rollInSpeed(0, 130.0f), 1400.0f);
    EXPECT_FLOAT_EQ(ChainRules::rollInSpeed(10, 130.0f), 100.0f);
}

TEST(ChainRules, PointsAndKnockBacks) {
    EXPECT_EQ(ChainRules::crushPoints(3, 0), 30);
    EXPECT_EQ(ChainRules::crushPoints(4, 2), 80);
    EXPECT_EQ(ChainRules::crushPoints(0, 5), 0) << "an all-ice group scores nothing";
    EXPECT_EQ(ChainRules::doubleHitPoints(1), 10);
    EXPECT_EQ(ChainRules::doubleHitPoints(3), 30);
    const int distances[] = {0, 120, 60, 1200, 0};
    for (int kind = 0; kind <= 4; ++kind)
        EXPECT_EQ(ChainRules::rollbackDistance(kind), distances[kind]) << kind;
}

}  // namespace
