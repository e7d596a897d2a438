// Each skill acting on the chains of a level in play.

#include "GameTest.h"
#include "progress/SkillData.h"

#include <gtest/gtest.h>

#include <set>

// The tests act on a chain that stands fully on its path. Set-up therefore goes past the roll-in
// and keeps the level's first line in a member that the tests share.
class GameSkillTest : public GameTest {
protected:
    void SetUp() override {
        // Strengths depend on the skill level, so the levels are reset before the game starts. The
        // rollback test's 180 steps, for example, hold at level 0.
        for (int s = 1; s <= 5; ++s) SkillData::CreateInstance()->setSkillLevel(s, 0);
        ASSERT_NE(startGame(7, MODE_LEVEL, {}, {1, 2}), nullptr);
        ASSERT_TRUE(waitPlaying());
        waitRolledIn();
        line = game->getLines().front().get();
        // The tests index balls 1 to 3 and the middle one, so a shorter chain has to stop them
        // here.
        ASSERT_GE(line->getBalls().size(), 6u);
    }
    // This is a copy of the pointers, so it still lists the balls that a skill has since taken out
    // of the chain.
    std::vector<Ball*> chain() const { return {line->getBalls().begin(), line->getBalls().end()}; }
    // A free ball at a screen point, as a shot in flight.
    Ball* shotAt(const velk::Vec2& p, GameSkill skill) {
        Ball* ball = Ball::create(BALL_RED);
        game->addChild(ball, 600);
        // The point is given in world space, but a child's position is relative to its parent,
        // here the game scene.
        ball->setPosition(game->convertToNodeSpace(p));
        ball->setSkill(skill);
        return ball;
    }
    GameLine* line = nullptr;
};

TEST_F(GameSkillTest, BurstCrushesEveryChainBallInsideItsRadius) {
    std::vector<Ball*> balls = chain();
    Ball* middle = balls[balls.size() / 2];
    // The bomb goes off 20 units beside the middle ball, so the distances are measured from the
    // bomb and not from a chain ball.
    velk::Vec2 at = middle->getWorldPosition() + velk::Vec2(0.0f, 20.0f);
    float radius = static_cast<float>(GameLine::skillStrength(SKILL_BURST));
    std::set<Ball*> inside;
    for (Ball* b : balls) {
        // The comparison is strict: a ball exactly on the radius survives. The set is taken before
        // the burst because the burst changes the chain.
        if (radius > at.distance(b->getWorldPosition())) inside.insert(b);
    }
    ASSERT_FALSE(inside.empty());
    int crushed = game->getCrushCount();
    game->burst(shotAt(at, SKILL_BURST));
    // This checks both directions, that balls inside are gone and that balls outside are still in
    // the chain.
    for (Ball* b : balls) EXPECT_EQ(line->isInChain(b), inside.count(b) == 0);
    // The bomb counts too.
    EXPECT_EQ(game->getCrushCount(), crushed + static_cast<int>(inside.size()) + 1);
    EXPECT_EQ(sounds("sound/burst.mp3"), 1u);
}

TEST_F(GameSkillTest, LaserSparesABallExactlyAtItsHalfWidth) {
    float half = static_cast<float>(GameLine::skillStrength(SKILL_LASER));
    Ball* target = chain()[2];
    velk::Vec2 p = target->getWorldPosition();
    // A short segment beside the ball, perpendicular offset exactly the half-width.
    velk::Vec2 tangent = chain()[1]->getWorldPosition() - chain()[3]->getWorldPosition();
    tangent = tangent * (1.0f / tangent.length());
    velk::Vec2 normal(-tangent.y, tangent.x);
    // With the ball at (0, 0) and the path along x, the segment runs from (-2, half) to (2, half).
    // Its nearest point is exactly half away, which must miss. One unit closer must hit.
    line->skillLaster(p + normal * half - tangent * 2.0f, p + normal * half + tangent * 2.0f);
    EXPECT_TRUE(line->isInChain(target));
    line->skillLaster(p + normal * (half - 1.0f) - tangent * 2.0f,
                      p + normal * (half - 1.0f) + tangent * 2.0f);
    EXPECT_FALSE(line->isInChain(target));
}

TEST_F(GameSkillTest, LaserShotActsAtOnceAndCountsAsAShot) {
    auto* button = dynamic_cast<velk::Widget*>(game->getBg()->getChildByName("skill1"));
    ASSERT_NE(button, nullptr);
    Emitter* emitter = game->getEmitters().front().get();
    // The skill sits on the shooter's current ball, so an ordinary tap fires it. The shot is
    // counted, yet no ball is left in flight, because the laser cuts the chain during the tap
    // itself.
    emitter->getB1()->setSkill(SKILL_LASER);
    velk::Vec2 target = chain()[1]->getWorldPosition();
    size_t before = line->getBalls().size();
    tapAt(target);
    EXPECT_EQ(game->getShotCount(), 1);
    EXPECT_EQ(game->getFlyingBallCount(), 0u);
    EXPECT_NE(game->getChildByName("laser"), nullptr);
    EXPECT_LT(line->getBalls().size(), before);
    EXPECT_EQ(sounds("sound/laser.mp3"), 1u);
    // The beam is a passing child of the scene and has to remove itself within this time.
    engine.stepSeconds(0.6f);
    EXPECT_EQ(game->getChildByName("laser"), nullptr);
}

TEST_F(GameSkillTest, SlowDownHalvesTheSpeedOnceForItsDuration) {
    auto* button = dynamic_cast<velk::Widget*>(game->getBg()->getChildByName("skill2"));
    ASSERT_NE(button, nullptr);
    game->skillTouchDown(button, velk::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(line->isSlowed());
    EXPECT_EQ(sounds("sound/slowdown.mp3"), 1u);
    // The number of running actions stands in for the timer: a second slowdown that stacked or
    // queued would add an action.
    size_t actions = line->getNumberOfRunningActions();
    line->skillSlowDown();  // a second one during the first does nothing
    EXPECT_EQ(line->getNumberOfRunningActions(), actions);
    float duration = static_cast<float>(GameLine::skillStrength(SKILL_SLOWDOWN));
    // The two checks lie 0.2 seconds either side of the end, which leaves room for rounding to
    // whole frames.
    engine.stepSeconds(duration - 0.2f);
    EXPECT_TRUE(line->isSlowed());
    engine.stepSeconds(0.4f);
    EXPECT_FALSE(line->isSlowed());
}

TEST_F(GameSkillTest, RollbackMovesTheChainBackItsWholeDistanceAndEnds) {
    // Strength 3 at level 0: 180 steps, not a multiple of the 8 a frame.
    int distance = GameLine::skillStrength(SKILL_ROLLBACK) * 60;
    ASSERT_NE(distance % 8, 0);
    int head = line->getFirstBallStep();
    line->skillRollback();
    EXPECT_TRUE(line->isScheduled(&GameLine::scheduleskillRollback));
    // Rounded up, 180 steps at 8 a frame take (180 + 7) / 8 = 23 frames. The first 22 cover 176
    // steps and the last covers the remaining 4, so the head must land on exactly 180 and not on
    // 184.
    frames((distance + 7) / 8);
    EXPECT_FALSE(line->isScheduled(&GameLine::scheduleskillRollback));
    EXPECT_EQ(line->getFirstBallStep(), head - distance);
    // Once the rollback ends, the line has to take up one of its two ways of rolling in again, or
    // the chain would stand still.
    EXPECT_TRUE(line->isScheduled(&GameLine::pushInBall) || line->isScheduled(&GameLine::startRollInBall));
}

TEST_F(GameSkillTest, ConvertSkillMarksEveryShootersCurrentBall) {
    // The level was started with skills 1 and 2, so skill 4 needs a cooldown entry of its own, at
    // 0 to be ready.
    game->setSkillCooldown(4, 0.0f);
    auto* button = dynamic_cast<velk::Widget*>(game->getBg()->getChildByName("skill1"));
    ASSERT_NE(button, nullptr);
    // The handler takes the skill from the button's tag, so a new tag turns the first button into
    // one for skill 4.
    button->setTag(4);
    game->skillTouchDown(button, velk::Widget::TouchEventType::ENDED);
    for (const auto& e : game->getEmitters()) EXPECT_EQ(e->getB1()->getSkill(), SKILL_CONVERT);
    EXPECT_GT(game->getSkillCooldown().at(4), 0.0f);
}

TEST_F(GameSkillTest, ClearAllBallEmptiesTheChain) {
    std::vector<Ball*> balls = chain();
    line->clearAllBall(false);
    EXPECT_TRUE(line->getBalls().empty());
    line->clearAllBall(true);  // nothing left to clear
    EXPECT_TRUE(line->getBalls().empty());
}

TEST_F(GameSkillTest, WinBurstsTheChainThenWalksTheBonusToTheHole) {
    game->win();  // the scene stops the rolling first
    // Count, cursor and score are read between the two win calls: after the scene has stopped the
    // chain, before the line starts to burst it.
    size_t left = line->getBalls().size();
    int length = line->getCurve()->getLenght();
    int cursor = line->getWinCursor();
    // A walk covers up to 60 steps and the last may be shorter, so the division rounds up: 130
    // steps left give (130 + 59) / 60 = 3 walks.
    int walks = (length - cursor + 59) / 60;
    int score = game->getScore();
    line->win();
    EXPECT_EQ(line->getState(), LINE_OVER);
    frames(1);
    EXPECT_EQ(line->getBalls().size(), left - 1);  // one ball a frame
    // Done when the walk has sounded and stopped.
    ASSERT_TRUE(runUntil(
        [this] { return sounds("sound/wineffect.mp3") > 0 && !line->isScheduled(&GameLine::winEffect); },
        30.0f));
    engine.stepSeconds(0.05f);
    EXPECT_EQ(static_cast<int>(sounds("sound/wineffect.mp3")), walks);
    // A burst ball is worth 10 points and a walk 30, so 5 balls and 3 walks would add 50 + 90 =
    // 140.
    EXPECT_EQ(game->getScore() - score, 10 * static_cast<int>(left) + 30 * walks);
}
