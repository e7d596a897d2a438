#include "level/OverlapRect.h"
#include "tests/shooter/ShotFixture.h"

#include <cmath>

namespace {

class InsertTest : public ShotTest {};

// ---- hit rules --------------------------------------------------------------------------

struct HitCase {
    const char* name;
    int step;      // the chain ball's step
    float offset;  // the shot's distance above the ball's centre
    bool taken;
};

TEST_F(InsertTest, ShotIsTakenOnlyPastStep30AndCloserThan60Pixels) {
    const HitCase cases[] = {
        {"entering ball at step 30", 30, 0.0f, false},
        {"ball at step 31", 31, 0.0f, true},
        {"exactly 60 pixels", 500, 60.0f, false},
        {"59.9 pixels", 500, 59.9f, true},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShotLine* line = makeLine();
        line->put(c.step);
        Ball* ball = flying(velk::Vec2(static_cast<float>(c.step), 100.0f + c.offset));
        EXPECT_EQ(line->updataShootBall(shot(ball)), c.taken);
        EXPECT_EQ(line->getCollisionBalls().empty(), !c.taken);
        slide();
        EXPECT_EQ(line->size(), c.taken ? 2u : 1u);
    }
}

TEST_F(InsertTest, WithoutGameSceneNoBallIsTaken) {
    ShotLine* line = makeLine();
    line->put(500);
    game->setName("elsewhere");
    EXPECT_FALSE(line->updataShootBall(shot(flying(velk::Vec2(500.0f, 120.0f)))));
}

TEST_F(InsertTest, BallUnderAnOverlapIsHiddenFromShotsAndAim) {
    ShotLine* line = makeLine();
    Ball* covered = line->put(800);
    line->put(500);
    OverlapRect* cover = OverlapRect::create("ui/emitter.png");
    ASSERT_NE(cover, nullptr);
    line->addChild(cover, 5);
    cover->setPosition(800.0f, 100.0f);  // the ball sits on its centre
    covered->setOverLay(cover);

    EXPECT_TRUE(line->isHiddenByOverlay(covered));
    EXPECT_EQ(line->checkCollision(flying(velk::Vec2(800.0f, 110.0f))), line->getBalls().end());
    EXPECT_EQ(line->getNearPos(velk::Vec2(1000.0f, 100.0f), velk::Vec2(0.0f, 100.0f)),
              velk::Vec2(500.0f, 100.0f));

    // Moved off the sprite (the test rotates its offset by the sprite's rotation) it shows again.
    cover->setPosition(1100.0f, 400.0f);
    EXPECT_FALSE(line->isHiddenByOverlay(covered));
    EXPECT_NE(line->checkCollision(flying(velk::Vec2(800.0f, 110.0f))), line->getBalls().end());
}

TEST_F(InsertTest, AimQueryAnswersTheBallNearestTheStartWithin30PixelsOfTheSegment) {
    ShotLine* line = makeLine();
    line->lay(900, "RRR");  // steps 900, 840, 780
    line->put(20);          // still entering: never aimed at
    const velk::Vec2 from(1200.0f, 70.0f);
    EXPECT_EQ(line->getNearPos(from, velk::Vec2(0.0f, 70.0f)), velk::Vec2(900.0f, 100.0f));
    // A segment 30 pixels away still counts, 30.5 does not; the segment's end bounds it.
    EXPECT_EQ(line->getNearPos(velk::Vec2(840.0f, 130.0f), velk::Vec2(840.0f, 1000.0f)),
              velk::Vec2(840.0f, 100.0f));
    EXPECT_EQ(line->getNearPos(velk::Vec2(840.0f, 130.5f), velk::Vec2(840.0f, 1000.0f)), velk::Vec2::ZERO);
    EXPECT_EQ(line->getNearPos(velk::Vec2(20.0f, 0.0f), velk::Vec2(20.0f, 300.0f)), velk::Vec2::ZERO);
}

// ---- side and room --------------------------------------------------------------------

struct SideCase {
    const char* name;
    float shotX;
    GameLine::insert_type side;
};

TEST_F(InsertTest, SideIsTheNearerNeighbourPointAndATieGoesBehind) {
    const SideCase cases[] = {
        {"hole side", 510.0f, GameLine::INSERT_FRONT},
        {"start side", 490.0f, GameLine::INSERT_BACK},
        {"tie", 500.0f, GameLine::INSERT_BACK},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShotLine* line = makeLine();
        Ball* hit = line->put(500, BALL_RED);
        Ball* ball = flying(velk::Vec2(c.shotX, 140.0f), BALL_BLUE);
        ASSERT_TRUE(line->updataShootBall(shot(ball)));
        // Hitting a lone head from the hole side: only the head makes room, pulled back.
        ASSERT_EQ(line->getCollisionBalls().size(), 1u);
        EXPECT_EQ(line->getCollisionBalls()[0].neighbour.get(), hit);
        EXPECT_EQ(line->getCollisionBalls()[0].forward, c.side == GameLine::INSERT_FRONT ? 0 : 1);
        EXPECT_EQ(ball->getStep(), c.side == GameLine::INSERT_FRONT ? 530 : 470);
        slide();
        EXPECT_EQ(line->colours(), c.side == GameLine::INSERT_FRONT ? "BR" : "RB");
        EXPECT_EQ(line->steps(), (std::vector<int>{530, 470}));
        EXPECT_EQ(sounds().count("playEffect", "sound/collision.mp3"), 1u);
        sounds().clear();
    }
}

TEST_F(InsertTest, NeighboursMakeRoomDuringTheSlide) {
    ShotLine* line = makeLine();
    line->lay(600, "RGR");  // 600, 540, 480
    Ball* ball = flying(velk::Vec2(560.0f, 150.0f), BALL_BLUE);
    ASSERT_TRUE(line->updataShootBall(shot(ball)));  // front of 540: target 570
    EXPECT_EQ(line->getCollisionBalls().size(), 2u);

    frames(4);  // mid-slide: the balls on both sides have moved apart already
    EXPECT_TRUE(line->isInserting());
    EXPECT_EQ(line->size(), 3u);
    std::vector<int> mid = line->steps();
    EXPECT_GT(mid[0], 600);
    EXPECT_LT(mid[1], 540);
    EXPECT_LT(mid[2], 480);
    // Each frame the neighbours move before the ball does, so it may gain a few pixels.
    EXPECT_GE(ball->getPosition().distance(line->at(0)->getPosition()), 50.0f);
    EXPECT_GE(ball->getPosition().distance(line->at(1)->getPosition()), 50.0f);

    frames(6);
    EXPECT_FALSE(line->isInserting());
    EXPECT_EQ(line->colours(), "RBGR");
    EXPECT_EQ(line->steps(), (std::vector<int>{630, 570, 510, 450}));
    EXPECT_TRUE(line->getCollisionBalls().empty());
}

// A fast refill or a knock-back can carry the chain past the shot's step while it slides.
TEST_F(InsertTest, AChainCarriedPastTheSlidingShotKeepsItsOrderAndStaysOnTheTrack) {
    struct Case {
        const char* name;
        int shift;  // how far the whole chain moves in mid-slide
    };
    const Case cases[] = {{"rolled forward", 200}, {"knocked back", -200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShotLine* line = makeLine();
        line->lay(1000, "BR RR");  // 1000, 940 and 740, 680
        Ball* ball = flying(velk::Vec2(960.0f, 150.0f), BALL_RED);
        ASSERT_TRUE(line->updataShootBall(shot(ball)));  // front of 940: target 970
        frames(4);
        for (Ball* b : std::vector<Ball*>(line->getBalls().begin(), line->getBalls().end()))
            b->setStep(b->getStep() + c.shift, true);
        frames(6);
        ASSERT_FALSE(line->isInserting());
        EXPECT_EQ(line->colours(), "BRR RR");
        std::vector<int> steps = line->steps();
        EXPECT_EQ(steps[0] - steps[1], 60);
        EXPECT_EQ(steps[1] - steps[2], 60);
        // Every closure ends: the pieces meet and the chain stays sorted, head to tail.
        frames(600);
        EXPECT_TRUE(line->getAttractBalls().empty());
        steps = line->steps();
        for (size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i - 1], steps[i]) << i;
        EXPECT_GT(steps.back(), 0);
        line->removeFromParent();
    }
}

TEST_F(InsertTest, ShotBehindTheRearBallOfAPieceLinksAtTheGapAndIsAttractedBack) {
    ShotLine* line = makeLine();
    line->lay(900, "RB G");  // pieces 900, 840 and 640
    Ball* ball = flying(velk::Vec2(825.0f, 140.0f), BALL_GREEN);
    ASSERT_TRUE(line->updataShootBall(shot(ball)));  // behind 840: target 810, only 840 moves
    ASSERT_EQ(line->getCollisionBalls().size(), 1u);
    slide();
    EXPECT_EQ(line->colours(), "RBG G");
    EXPECT_EQ(line->at(2), ball);
    ASSERT_EQ(line->getAttractBalls().size(), 1u);
    EXPECT_EQ(line->getAttractBalls()[0].ball.get(), ball);
    EXPECT_EQ(game->insertComplete, 0);  // a closure is pending, the pass check waits

    // The front piece slides back 10 steps a frame until the greens touch; two greens make
    // no group, so the joined piece recoils two balls from its front.
    int before = ball->getStep();
    frames(1);
    EXPECT_EQ(ball->getStep(), before - 10);
    for (int k = 0; k < 30 && !line->getAttractBalls().empty(); ++k) frames(1);
    EXPECT_EQ(line->colours(), "RBGG");
    EXPECT_EQ(line->steps()[2] - line->steps()[3], 60);
    ASSERT_EQ(line->getRollbacks().size(), 1u);
    EXPECT_EQ(line->getRollbacks()[0].ball.get(), line->at(0));
    EXPECT_EQ(line->getRollbacks()[0].total, 120);
}

// ---- completion -----------------------------------------------------------------------

TEST_F(InsertTest, VanishedChainCrushesTheArrivingBallWithItsTen) {
    ShotLine* line = makeLine();
    Ball* hit = line->put(500);
    velk::RefPtr<Ball> ball = flying(velk::Vec2(510.0f, 140.0f), BALL_BLUE);
    ASSERT_TRUE(line->updataShootBall(shot(ball)));
    frames(3);
    line->removeFromChain(hit);  // another shot or a skill took the chain meanwhile
    hit->crush(false, false);
    slide();
    EXPECT_EQ(line->size(), 0u);
    EXPECT_EQ(game->score, 10);
    EXPECT_FALSE(line->isInserting());
    EXPECT_TRUE(line->getCollisionBalls().empty());
    frames(15);
    EXPECT_EQ(ball->getParent(), nullptr);  // faded out and removed
}

TEST_F(InsertTest, NeighbourCrushedDuringTheSlideStopsMakingRoom) {
    ShotLine* line = makeLine();
    line->lay(600, "RGR");
    velk::RefPtr<Ball> front = line->at(0);
    Ball* ball = flying(velk::Vec2(560.0f, 150.0f), BALL_BLUE);
    ASSERT_TRUE(line->updataShootBall(shot(ball)));
    ASSERT_EQ(line->getCollisionBalls().size(), 2u);
    frames(2);
    line->removeFromChain(front);  // taken by another shot meanwhile
    front->crush(false, false);
    EXPECT_EQ(line->getCollisionBalls().size(), 1u);
    int step = front->getStep();
    slide();
    EXPECT_EQ(front->getStep(), step);  // no longer moved
    EXPECT_EQ(line->colours(), "BGR");
    EXPECT_TRUE(line->getCollisionBalls().empty());
}

TEST_F(InsertTest, OverlappingSlidesKeepTheFailureTestOffUntilTheLastEnds) {
    ShotLine* line = makeLine();
    line->lay(1990, "RG");
    line->put(1000, BALL_YELLOW);
    // First shot into the lone yellow ball, second one behind the head 3 frames later: the
    // head is pushed past the hole while the second ball still slides.
    ASSERT_TRUE(line->updataShootBall(shot(flying(velk::Vec2(990.0f, 140.0f), BALL_BLUE))));
    frames(3);
    ASSERT_TRUE(line->updataShootBall(shot(flying(velk::Vec2(1955.0f, 140.0f), BALL_BLUE))));
    frames(7);  // the first slide has ended
    EXPECT_TRUE(line->isInserting());
    frames(4);  // and the second
    EXPECT_FALSE(line->isInserting());
    EXPECT_GT(line->getFirstBallStep(), kLength);
    EXPECT_EQ(game->failing, 0);
    line->pushBallMove(line->at(line->size() - 1), 1);
    EXPECT_EQ(game->failing, 1);
}

TEST_F(InsertTest, BurstShotGoesToTheSceneAndIsNotInserted) {
    ShotLine* line = makeLine();
    line->put(500);
    Ball* ball = flying(velk::Vec2(500.0f, 130.0f));
    ball->setSkill(SKILL_BURST);
    EXPECT_TRUE(line->updataShootBall(shot(ball)));
    EXPECT_EQ(game->bursts, 1);
    EXPECT_TRUE(line->getCollisionBalls().empty());
    EXPECT_EQ(line->size(), 0u);  // the bomb crushed the chain ball within its radius
}

TEST_F(InsertTest, ConvertShotRecoloursNeighboursWithoutMatchingOrResettingCombo) {
    ShotLine* line = makeLine();
    line->lay(900, "RRRR");  // 900 .. 720
    line->setComboCount(2);
    Ball* ball = flying(velk::Vec2(835.0f, 140.0f), BALL_GREEN);
    ball->setSkill(SKILL_CONVERT);
    ASSERT_TRUE(line->updataShootBall(shot(ball)));
    slide();
    EXPECT_EQ(line->colours(), "GGGGG");
    EXPECT_EQ(line->getComboCount(), 2);
    EXPECT_EQ(game->insertComplete, 1);
    EXPECT_EQ(ball->getSkill(), SKILL_NONE);
    EXPECT_TRUE(game->scores.empty());
}

}  // namespace
