/*
 * Checks that a line takes its curve and overlaps from a path file and places its end hole, balls
 * and star trail by them. Steps count from 1, so a ball put on step s - 1 and pushed by 1 is
 * judged on step s. A covered step yields its overlap's z order, and a plain ball there is drawn
 * one below it. Tests that run over both the .xml and the .dat form hold them to the same literal
 * values, apart from the overlaps' positionZ.
 */
#include "chain/GameLine.h"
#include "level/OverlapRect.h"
#include "tests/chain/ChainFixture.h"

#include <algorithm>

using GameLinePath = ChainTest;

namespace {

// The z-order test reads (100, 100) and 15 back as position and rotation, so a change here needs
// one there.
OverlapInfo overlap(const std::string& image, std::vector<int> steps) {
    return OverlapInfo{image, {100, 100}, 0, 15, std::move(steps)};
}

// Both ends belong to the list: range(30, 50) has 21 steps. A start past the end gives an empty
// list.
std::vector<int> range(int from, int to) {
    std::vector<int> steps;
    for (int s = from; s <= to; ++s) steps.push_back(s);
    return steps;
}

}  // namespace

TEST_F(GameLinePath, BothFormatsGiveTheSameCurve) {
    TestLine* xml = makeLine(0, 10, 100, "path/line.xml");
    TestLine* dat = makeLine(0, 10, 100, "path/line.dat");
    ASSERT_NE(xml, nullptr);
    ASSERT_NE(dat, nullptr);
    for (TestLine* line : {xml, dat}) {
        EXPECT_EQ(line->getCurve()->getLenght(), kLength);
        EXPECT_EQ(line->getCurve()->getPos(1), velk::Vec2(1, 100));
        EXPECT_EQ(line->getCurve()->getPos(kLength), velk::Vec2(kLength, 100));
        // Step 0 lies before the first point and gives (-100, -100) instead of a place on the
        // curve.
        EXPECT_EQ(line->getCurve()->getPos(0), velk::Vec2(-100, -100));
        EXPECT_EQ(line->getState(), LINE_READY);
    }
}

TEST_F(GameLinePath, LinesWithoutAUsableCurveAreNotMade) {
    write("path/empty.dat", "");
    // The explicit size keeps the zero bytes, at which a plain literal would end. The count, low
    // byte first, says 16 steps, but only two bytes follow it.
    write("path/cut.dat", std::string("\x10\x00\x01\x00", 4));
    write("path/nothing.xml", "<plist><dict></dict></plist>");
    write("path/broken.xml", "<plist><dict><key>lenght</key>");
    for (const char* name : {"path.level1.xml", "path/line.png", "path/line", "path/missing.dat",
                             "path/empty.dat", "path/cut.dat", "path/nothing.xml", "path/broken.xml"}) {
        // A new capture for each name, so that a message about an earlier one cannot satisfy the
        // check.
        velk::LogCapture log;
        EXPECT_EQ(makeLine(0, 10, 100, name), nullptr) << name;
        EXPECT_TRUE(log.contains(std::string("path file not readable: ") + name)) << name;
    }
}

TEST_F(GameLinePath, OverlapsGetZOrdersInFileOrderAndTheFirstCoverWins) {
    writePath("path/laps", straight(kLength),
              {overlap("over/a.png", range(30, 50)), overlap("over/b.png", range(40, 60))});
    for (const char* name : {"path/laps.xml", "path/laps.dat"}) {
        TestLine* line = makeLine(0, 10, 100, name);
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->getOverlaps().size(), 2u);
        OverlapRect* a = line->getOverlaps()[0];
        OverlapRect* b = line->getOverlaps()[1];
        EXPECT_EQ(a->getLocalZOrder(), 5);
        EXPECT_EQ(b->getLocalZOrder(), 10);
        EXPECT_FLOAT_EQ(a->getRotation(), 15);
        // Placed by its centre, as the hidden test and the path tool take the position.
        EXPECT_EQ(a->getAnchorPoint(), velk::Vec2(0.5f, 0.5f)) << name;
        EXPECT_EQ(a->getPosition(), velk::Vec2(100, 100)) << name;
        EXPECT_FLOAT_EQ(a->getPositionZ(), std::string(name).find(".xml") != std::string::npos ? 200 : 0);
        struct Case {
            int step;
            int cover;
            int ballZ;
            OverlapRect* overlay;
        };
        // Steps 40 to 50 belong to both overlaps and go to a, the first in the file; 55 is in b
        // alone. A covered ball takes the cover minus 1, so 5 gives 4 and 10 gives 9, while the
        // free steps 29 and 61 give 500 and no overlay.
        const Case cases[] = {
            {29, 0, 500, nullptr}, {30, 5, 4, a}, {40, 5, 4, a}, {55, 10, 9, b}, {61, 0, 500, nullptr}};
        for (const Case& c : cases) {
            EXPECT_EQ(line->isInOverlap(c.step), c.cover) << name << " step " << c.step;
            Ball* ball = line->put(c.step - 1);
            line->pushBallMove(ball, 1);
            EXPECT_EQ(ball->getLocalZOrder(), c.ballZ) << name << " step " << c.step;
            EXPECT_EQ(ball->getOverLay(), c.overlay) << name << " step " << c.step;
            // Taken off again so that the next case starts without this ball on the line.
            line->removeFromChain(ball);
        }
        // A ball with an effect draws above plain balls, but keeps its overlay.
        Ball* special = line->put(39);
        // The push ends on step 40, where a plain ball gets 4; the effect, set before the move,
        // makes it 501, one above an uncovered plain ball.
        special->setEffectType(EFFECT_PLAIN);
        line->pushBallMove(special, 1);
        EXPECT_EQ(special->getLocalZOrder(), 501);
        EXPECT_EQ(special->getOverLay(), a);
    }
}

TEST_F(GameLinePath, AnOverlapWhosePictureIsMissingIsSkippedAndTheNextStillLoads) {
    writePath("path/holes", straight(kLength),
              {overlap("over/none.png", {5}), overlap("over/b.png", {7, 8})});
    velk::LogCapture log;
    TestLine* line = makeLine(0, 10, 100, "path/holes.xml");
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->getOverlaps().size(), 1u);
    // The skipped overlap still uses up its number: the second one keeps 10 and does not move up
    // to 5.
    EXPECT_EQ(line->getOverlaps()[0]->getLocalZOrder(), 10);
    EXPECT_EQ(line->isInOverlap(5), 0);
    EXPECT_EQ(line->isInOverlap(8), 10);
    EXPECT_TRUE(log.contains("path/holes.xml: overlap 1: image over/none.png cannot be loaded"));
}

TEST_F(GameLinePath, EndHoleSitsOnTheLastButOneStepTurnedAlongThePath) {
    struct Case {
        const char* name;
        std::vector<velk::Vec2> points;
        velk::Vec2 at;
        float rotation;
    };
    std::vector<velk::Vec2> down, repeated = straight(100);
    for (int k = 0; k < 100; ++k) down.emplace_back(50, 500.0f - k);
    repeated.push_back(repeated.back());  // a zero last tangent turns the hole by 0
    // Of 100 points the last but one is step 99: (99, 100) going east and, with y = 501 - step,
    // (50, 402) going down. The repeated path has 101 points, so its step 100 is the first of the
    // two equal ones.
    const Case cases[] = {
        {"path/east", straight(100), {99, 100}, -90.0f},
        {"path/down", down, {50, 402}, 0.0f},
        {"path/flat", repeated, {100, 100}, 0.0f},
    };
    for (const Case& c : cases) {
        writePath(c.name, c.points, {});
        TestLine* line = makeLine(0, 10, 100, std::string(c.name) + ".xml");
        ASSERT_NE(line, nullptr) << c.name;
        ASSERT_NE(line->getEndHole(), nullptr) << c.name;
        EXPECT_EQ(line->getEndHole()->getLocalZOrder(), 1) << c.name;
        EXPECT_TRUE(line->getEndHole()->getPosition().fuzzyEquals(c.at, 0.01f)) << c.name;
        EXPECT_NEAR(line->getEndHole()->getRotation(), c.rotation, 0.01f) << c.name;
    }
}

TEST_F(GameLinePath, TheStarTrailRunsEveryThirtyStepsUnderTheOverlapsThenTheWaveStarts) {
    writePath("path/trail", straight(300), {overlap("over/a.png", range(0, 45))});
    TestLine* line = makeLine(10, 2, 100, "path/trail.xml");
    ASSERT_NE(line, nullptr);
    size_t before = line->getChildrenCount();
    line->start();
    frames(1);  // 1/60 s holds two whole 0.007 s intervals
    // Works on a copy of the child list, so the filter leaves the line alone. It drops whatever is
    // no sprite, the overlays, and the end hole by its z order 1.
    std::vector<velk::Node*> stars(line->getChildren().begin(), line->getChildren().end());
    stars.erase(std::remove_if(stars.begin(), stars.end(),
                               [](velk::Node* n) {
                                   return dynamic_cast<velk::Sprite*>(n) == nullptr ||
                                          dynamic_cast<OverlapRect*>(n) != nullptr ||
                                          n->getLocalZOrder() == 1;
                               }),
                stars.end());
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_EQ(line->getChildrenCount(), before + 2);
    for (velk::Node* star : stars) {
        EXPECT_EQ(star->getLocalZOrder(), 4);  // under the start cover
        EXPECT_FLOAT_EQ(star->getScale(), 0.5f);
        EXPECT_EQ(star->getOpacity(), 0);
    }
    EXPECT_EQ(line->getAttackCount(), 0);
    // Six frames make 0.1 s, room for fourteen intervals of 0.007 s, which is more than the ten
    // stars need.
    frames(5);  // ten stars cover the 300 steps
    EXPECT_EQ(line->getAttackCount(), 1);
    EXPECT_TRUE(line->isScheduled(&GameLine::startRollInBall));
    EXPECT_FALSE(line->isScheduled(&GameLine::startEffect));
}

// The declared length is kept even far beyond the points, and nothing is sized by it.
TEST_F(GameLinePath, AHugeDeclaredLengthKeepsTheLineUsable) {
    write("path/long.xml",
          "<plist><dict><key>lenght</key><integer>2000000000</integer>"
          "<key>mapdata</key><string>(10,20,0,0)(11,20,0,0)(12,20,0,0)</string>"
          "<key>overlaps</key><string>[(over/a.png)(11,20)(0)(0,0)(2,3,1999999999,)]</string>"
          "</dict></plist>");
    velk::LogCapture log;
    TestLine* line = makeLine(0, 10, 100, "path/long.xml");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getCurve()->getLenght(), 2000000000);
    EXPECT_TRUE(log.contains("differs from the 3 mapdata points"));
    struct Case {
        int step;
        int cover;
    };
    const Case cases[] = {{1, 0}, {2, 5}, {3, 5}, {4, 0}, {1999999999, 5}, {2000000000, 0}};
    for (const Case& c : cases) EXPECT_EQ(line->isInOverlap(c.step), c.cover) << c.step;
    // The push brings the ball to step 2, so it takes the second point and z order 4, one under
    // the overlap's 5.
    Ball* ball = line->put(1);
    line->pushBallMove(ball, 1);
    EXPECT_EQ(ball->getLocalZOrder(), 4);
    EXPECT_EQ(ball->getPosition(), velk::Vec2(11, 20));
}
