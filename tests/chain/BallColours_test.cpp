/*
 * Checks how new chain balls get their colours and effects, first through the two random helpers
 * alone and then through a line. Where a test needs its own tables, it writes them before it makes
 * the line, then draws balls directly or lets the line run for some frames. The line keeps the
 * colour, length and index of the run under way between draws, so a draw depends on those before
 * it and each case takes a fresh line.
 */
#include "chain/GameLine.h"
#include "chain/rand_range.h"
#include "chain/rand_rer.h"
#include "tests/chain/ChainFixture.h"

#include <map>

using BallColours = ChainTest;

namespace {

// Colours of n new balls, and the runs they form.
std::vector<int> draw(GameLine* line, int n) {
    std::vector<int> types;
    for (int i = 0; i < n; ++i) {
        // The ball is not added to the line here; the reference holds it while its type is read.
        velk::RefPtr<Ball> ball = line->getSpecialBall();
        types.push_back(ball->getType());
    }
    return types;
}

}  // namespace

TEST(rand_rer, WeightedDrawsNeverPickAZeroWeight) {
    velk::Random::seed(3);
    EXPECT_EQ(rand_rer().get_rand_index(), -1);
    EXPECT_EQ(rand_rer({0, 0, 0}).get_rand_index(), -1);
    std::map<int, int> seen;
    // Indices count from 1, so the zero weight is index 2. The weights add up to 11: of 2000 draws
    // about 909 each fall on 1 and 3 and about 182 on 4, well above the bounds below.
    rand_rer weights({5, 0, 5, 1});
    for (int i = 0; i < 2000; ++i) ++seen[weights.get_rand_index()];
    EXPECT_EQ(seen.count(2), 0u);
    EXPECT_GT(seen[1], 800);
    EXPECT_GT(seen[3], 800);
    EXPECT_GT(seen[4], 60);
    EXPECT_EQ(seen.size(), 3u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(rand_rer({0, 100}).get_rand_index(), 2);
}

TEST(rand_range, SucceedsWhenTheDrawIsAtMostPro) {
    velk::Random::seed(5);
    rand_range always(0, 0);
    // A draw of 0 still succeeds with a chance of 0, so over this wide range a rare hit is allowed
    // for, and the check below accepts up to two.
    rand_range never(1000000, 0);
    int hits = 0;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_TRUE(always.get_rand());
        hits += never.get_rand() ? 1 : 0;
    }
    EXPECT_LT(hits, 3);
    rand_range chance(100, 5);
    // addpro adds to the current value, 5 + 5 = 10, while setpro replaces it.
    chance.addpro(5);
    EXPECT_EQ(chance.getPro(), 10u);
    chance.setpro(0);
    EXPECT_EQ(chance.getPro(), 0u);
}

TEST_F(BallColours, RunLengthsFollowTheWeightsAndNeighbouringRunsDiffer) {
    struct Case {
        const char* pros;
        std::set<int> lengths;
    };
    // The entry at position k, counted from 1, is the weight of runs of k balls: "0|20|40|40"
    // gives lengths 2, 3 and 4.
    const Case cases[] = {
        {"0|100|0|0|0|0|0|0|0|0", {2}},
        {"0|20|40|40|0|0|0|0|0|0", {2, 3, 4}},
        {"1|1|0|0|0|0|0|0|0|0", {1, 2}},
    };
    for (const Case& c : cases) {
        writeTables(sectionRow(1, 4, 1, c.pros));
        TestLine* line = makeLine(0);
        std::vector<std::pair<int, int>> runs;  // colour, balls; a run starts at runIndex 1
        std::vector<int> wanted;                // the drawn length of each run
        std::vector<int> types;
        for (int i = 0; i < 400; ++i) {
            velk::RefPtr<Ball> ball = line->getSpecialBall();
            types.push_back(ball->getType());
            // The first ball from a fresh line opens a run, so runs has an entry before its last
            // one is counted up.
            if (line->getRunIndex() == 1) {
                runs.push_back({ball->getType(), 0});
                wanted.push_back(line->getRunLength());
            }
            ++runs.back().second;
        }
        // The last run is left out because the 400th draw may cut it short.
        for (size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i].second, wanted[i]) << i;
        std::set<int> lengths;
        for (size_t i = 0; i + 1 < runs.size(); ++i) {
            lengths.insert(runs[i].second);
            EXPECT_NE(runs[i].first, runs[i + 1].first) << c.pros << " run " << i;
        }
        EXPECT_EQ(lengths, c.lengths) << c.pros;
        // The colours themselves: 1..typenum, never the wildcard.
        for (int t : types) {
            EXPECT_GE(t, 1);
            EXPECT_LE(t, 4);
        }
    }
}

TEST_F(BallColours, PairsOfOneColourNeverMeetAPairOfTheSameColour) {
    writeTables(sectionRow(1, 3, 1, "0|100|0|0|0|0|0|0|0|0"));
    std::vector<int> types = draw(makeLine(0), 300);
    // A fresh line starts with a whole pair and the weights allow no other length, so pairs begin
    // at even indices.
    for (size_t i = 0; i + 1 < types.size(); i += 2) {
        EXPECT_EQ(types[i], types[i + 1]) << i;
        if (i + 2 < types.size()) {
            EXPECT_NE(types[i + 1], types[i + 2]) << i;
        }
    }
}

TEST_F(BallColours, DrawsThatCouldNeverFinishAreGuarded) {
    struct Case {
        std::string rows;
        unsigned level;
        bool oneColour;
        bool runsOfOne;
        const char* log;
    };
    // One colour can't satisfy the rule that neighbouring runs differ, and all-zero weights give
    // no run length. A level without a row takes the nearest lower one: level 5 uses row 3, whose
    // single colour then applies. With no lower row either, the balls are cyan in runs of one.
    const Case cases[] = {
        {sectionRow(1, 1), 1, true, false, "typenum 1"},
        {sectionRow(1, 0), 1, true, false, "typenum 0"},
        {sectionRow(1, 4, 1, "0|0|0|0|0|0|0|0|0|0"), 1, false, true, nullptr},
        {sectionRow(1, 3) + sectionRow(3, 1), 5, true, false, "colours come from level 3"},
        {sectionRow(4, 3), 2, true, true, "no row for level 2 or below"},
    };
    for (const Case& c : cases) {
        writeTables(c.rows);
        // Capturing starts before the line is made, so messages from both its making and the draws
        // are seen.
        velk::LogCapture log;
        TestLine* line = makeLine(0, 10, 100, "path/line.xml", c.level);
        ASSERT_NE(line, nullptr);
        // That these draws return at all is part of the check.
        std::vector<int> types = draw(line, 50);
        if (c.oneColour) {
            for (int t : types) EXPECT_EQ(t, BALL_CYAN) << c.rows;
        }
        if (c.runsOfOne) {
            EXPECT_EQ(line->getRunLength(), 1) << c.rows;
        }
        if (c.log != nullptr) {
            EXPECT_TRUE(log.contains(c.log)) << c.rows;
        }
    }
}

TEST_F(BallColours, EffectsComeOutOfTheLevelsQuotas) {
    struct Case {
        const char* special;
        std::map<int, int> effects;
    };
    const Case cases[] = {
        {"0|0|2|0", {{EFFECT_GIFT, 2}}},
        {"1|1|1|1", {{EFFECT_ICE, 1}, {EFFECT_WILD, 1}, {EFFECT_GIFT, 1}, {EFFECT_PLAIN, 1}}},
        {"0|0|0|0", {}},
        {"5|5", {}},  // fewer than four entries: no effects at all
    };
    for (const Case& c : cases) {
        writeTables(sectionRow(1, 4, 1, "0|20|40|40|0|0|0|0|0|0", c.special));
        TestLine* line = makeLine(0);
        std::map<int, int> effects;
        // Far more balls than any quota, so the quotas run out and the totals must match exactly.
        for (int i = 0; i < 500; ++i) {
            Ball* ball = Ball::create(BALL_RED);
            line->addChild(ball);
            line->giveNewBallEffect(ball);
            if (ball->getEffectType() != EFFECT_NONE) ++effects[ball->getEffectType()];
            // The wildcard effect also changes the colour: the ball was created red.
            if (ball->getEffectType() == EFFECT_WILD) {
                EXPECT_EQ(ball->getType(), BALL_WILD);
            }
        }
        EXPECT_EQ(effects, c.effects) << c.special;
    }
}

TEST_F(BallColours, TypesOnTheChainHeadFirstWithoutTheWildcard) {
    TestLine* line = makeLine(0);
    for (Ball_Type t : {BALL_RED, BALL_RED, BALL_WILD, BALL_BLUE, BALL_RED}) line->put(100, t);
    // Each colour is listed once, at its first place from the head, so the later reds add nothing.
    EXPECT_EQ(line->getTypes(), (std::vector<int>{BALL_RED, BALL_BLUE}));
}

TEST_F(BallColours, NewChainBallsComeFromTheGeneratorAndWaitOffScreen) {
    writeTables(sectionRow(1, 3, 1, "0|100|0|0|0|0|0|0|0|0"));
    TestLine* line = makeLine(40, 10, 100);
    line->start();
    frames(400);
    std::vector<int> types;
    for (const Ball* b : line->getBalls()) types.push_back(b->getType());
    // Without enough balls the pair check below would pass on an empty chain.
    ASSERT_GE(types.size(), 10u);
    // Created tail-last: pairs counted from the first ball made, which is the head.
    for (size_t i = 0; i + 1 < types.size(); i += 2) EXPECT_EQ(types[i], types[i + 1]) << i;
}

// A new start ends the run under way but remembers its colour, so the next stage begins with
// another one.
TEST_F(BallColours, StartEndsTheRunButTheNextRunAvoidsItsColour) {
    // Every run is ten balls long, so three draws stop in the middle of one.
    writeTables(sectionRow(1, 2, 1, "0|0|0|0|0|0|0|0|0|100"));
    // With two colours a forgotten colour would still pass about half the time, so the check is
    // repeated.
    for (int round = 0; round < 10; ++round) {
        TestLine* line = makeLine(0);
        int last = draw(line, 3).back();
        line->start();
        // Length 0 marks the run as ended, while the kept colour is what the next draw must avoid.
        EXPECT_EQ(line->getRunLength(), 0);
        EXPECT_EQ(line->getRunType(), last);
        EXPECT_NE(draw(line, 1).front(), last) << round;
    }
}
