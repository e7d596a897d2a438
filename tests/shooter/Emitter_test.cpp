/*
 * Drives a shooter through its ball queue, swaps, locks, taps and aim line, and then together with
 * chains in the scene. A shot takes the first slot's ball, moves the others up and asks the game
 * for a new last one; game->script names the coming colours and game->ballsLeft = 0 ends the
 * supply. Swaps and shots each start a lock that runs out as frames pass, so the tests step frames
 * where a lock would hide the result. The aim line depends on the emitter's direction and on the
 * balls the chains have on the path.
 */
#include "tests/shooter/ShotFixture.h"

#include "engine/ui/Sprite.h"

#include <cmath>

namespace {

class EmitterTest : public ShotTest {
protected:
    // The shooter goes to the game twice: as a child node, and through addEmitter as one of its
    // shooters. The tap test relies on the default position.
    Emitter* makeEmitter(bool threeBalls, const velk::Vec2& at = velk::Vec2(360.0f, 200.0f)) {
        Emitter* e = Emitter::create(threeBalls);
        EXPECT_NE(e, nullptr);
        e->setPosition(at);
        game->addChild(e);
        game->addEmitter(e);
        return e;
    }
    // Gives three letters whatever the shooter holds, with '-' for an empty slot: a two-ball
    // shooter with red and blue reads "RB-".
    static std::string colours(const Emitter* e) {
        std::string out;
        for (const Ball* b : {e->getB1(), e->getB2(), e->getB3()})
            out += b ? ShotLine::letterOf(b->getType()) : '-';
        return out;
    }
    // Colours for the slots, one letter each, from the current ball on.
    static void paint(Emitter* e, const std::string& types) {
        // A string shorter than the queue leaves the later slots as they are, so "R" repaints the
        // current ball alone.
        if (types.size() > 0) e->changeB1(ShotLine::typeOf(types[0]));
        if (types.size() > 1) e->changeB2(ShotLine::typeOf(types[1]));
        if (types.size() > 2) e->changeB3(ShotLine::typeOf(types[2]));
    }
    static velk::Node* slot(const Emitter* e, const char* name) { return e->getBack()->getChildByName(name); }
    // The line is shortened by scaling, so its content width stays at full length and has to be
    // multiplied by the scale.
    static float lineLength(const Emitter* e) {
        return e->getAimLine()->getScaleX() * e->getAimLine()->getContentSize().width;
    }
};

// ---- layout and balls -----------------------------------------------------------------

TEST_F(EmitterTest, LayoutGivesTheRotatingRootWithTheBallSlots) {
    Emitter* e = makeEmitter(true);
    ASSERT_NE(e->getRoot(), nullptr);
    ASSERT_NE(e->getBack(), nullptr);
    EXPECT_TRUE(e->getBack()->isTouchEnabled());
    EXPECT_EQ(e->getB1()->getParent(), slot(e, "b1"));
    EXPECT_EQ(e->getB2()->getParent(), slot(e, "b2"));
    EXPECT_EQ(e->getB3()->getParent(), slot(e, "b3"));
    EXPECT_FLOAT_EQ(e->getB1()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(e->getB2()->getScale(), 0.45f);
    EXPECT_FLOAT_EQ(e->getB3()->getScale(), 0.45f);
    EXPECT_EQ(e->getEmitterWorldPos(), velk::Vec2(360.0f, 200.0f));
    // The current ball sits on the rotation centre.
    EXPECT_TRUE(e->getB1()->getWorldPosition().fuzzyEquals(e->getEmitterWorldPos(), 0.01f));
    EXPECT_EQ(e->getEmitterDirection(), velk::Vec2(0.0f, 1.0f));
    EXPECT_FALSE(e->isReady());

    Emitter* two = makeEmitter(false);
    EXPECT_EQ(two->getB3(), nullptr);
    e->rotationEmitter(30.0f);
    EXPECT_FLOAT_EQ(e->getEmitterRotation(), 30.0f);
}

// before has one letter for each slot to paint, while after is compared with colours() and so
// needs three, the last being '-' for two balls.
struct SwapCase {
    bool threeBalls;
    const char* before;
    const char* after;
};

// With three balls the colours move up one slot and the first goes to the back, RBG to BGR; with
// two that is a plain exchange.
TEST_F(EmitterTest, SwapExchangesColoursOnlyAndRotatesThree) {
    const SwapCase cases[] = {
        {false, "RB", "BR-"},
        {true, "RBG", "BGR"},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.before);
        Emitter* e = makeEmitter(c.threeBalls);
        paint(e, c.before);
        e->setShootBallEff(SKILL_CONVERT);
        Ball* current = e->getB1();
        e->swapBall();
        EXPECT_EQ(colours(e), c.after);
        EXPECT_EQ(e->getB1(), current);  // the balls stay, so the skill stays on the current one
        EXPECT_EQ(current->getSkill(), SKILL_CONVERT);
    }
}

TEST_F(EmitterTest, LocksLastTwoTenthsOfASecond) {
    Emitter* e = makeEmitter(false);
    paint(e, "RB");
    e->swapBall();
    EXPECT_EQ(colours(e), "BR-");
    frames(6);  // 0.1 s: a second tap within 0.2 s of a swap swaps nothing
    e->swapBall();
    EXPECT_EQ(colours(e), "BR-");
    // These bring the wait to 13 frames, about 0.22 s. Only 7 of them have passed since the
    // refused tap, so a refused tap does not restart the lock.
    frames(7);
    e->swapBall();
    EXPECT_EQ(colours(e), "RB-");

    // A tap right after a shot swaps nothing either.
    frames(13);
    // The swap lock has run out by now, so the refusal below can come from the shot lock alone.
    game->ballsLeft = 0;
    e->getBall(false);
    paint(e, "R");
    EXPECT_TRUE(e->isShotLocked());
    e->swapBall();
    // A refused tap sets no swap lock of its own.
    EXPECT_FALSE(e->isSwapLocked());
    frames(13);
    EXPECT_FALSE(e->isShotLocked());
}

TEST_F(EmitterTest, BothLocksRefuseABallOnlyBeforeTheLevelStarts) {
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready);
        Emitter* e = makeEmitter(false);
        e->setReady(ready);
        // This sets the swap lock, and the first getBall sets the shot lock. No frame passes in
        // between, so the second getBall meets both: it gives null before the level starts and a
        // ball once ready is set.
        e->swapBall();
        ASSERT_NE(e->getBall(false), nullptr);  // only the swap lock was set
        Ball* current = e->getB1();
        Ball* second = e->getBall(false);
        EXPECT_EQ(second != nullptr, ready);
        if (!ready) {
            EXPECT_EQ(e->getB1(), current);  // nothing changed
        }
    }
}

TEST_F(EmitterTest, EachShotMovesTheQueueUpAndRefillsWhileTheSceneAllows) {
    Emitter* e = makeEmitter(false);
    paint(e, "RB");
    // One new colour is enough for one shot: red leaves, blue moves up and yellow fills the second
    // slot, so RB becomes BY.
    game->script = {BALL_YELLOW};
    Ball* shotBall = e->getBall(false);
    ASSERT_NE(shotBall, nullptr);
    EXPECT_EQ(shotBall->getType(), BALL_RED);
    EXPECT_EQ(shotBall->getParent(), slot(e, "b1"));  // the scene takes it from there
    EXPECT_EQ(colours(e), "BY-");
    EXPECT_EQ(e->getB1()->getParent(), slot(e, "b1"));
    EXPECT_FLOAT_EQ(e->getB1()->getScale(), 1.0f);
    EXPECT_EQ(e->getB1()->getPosition(), velk::Vec2::ZERO);
    EXPECT_EQ(e->getB2()->getParent(), slot(e, "b2"));
    EXPECT_FLOAT_EQ(e->getB2()->getScale(), 0.45f);

    // Without new balls each shot empties one slot, and after the last there is none.
    game->ballsLeft = 0;
    frames(13);
    EXPECT_EQ(e->getBall(false)->getType(), BALL_BLUE);
    EXPECT_EQ(colours(e), "Y--");
    frames(13);
    EXPECT_EQ(e->getBall(false)->getType(), BALL_YELLOW);
    EXPECT_EQ(colours(e), "---");
    frames(13);
    // An empty queue hands out null, which callers must expect.
    EXPECT_EQ(e->getBall(false), nullptr);
}

TEST_F(EmitterTest, ThreeBallQueueKeepsTheSmallScaleForTheMiddleSlot) {
    Emitter* e = makeEmitter(true);
    paint(e, "RBG");
    // Purple joins at the back, so RBG becomes BGP. Green moves from one small slot to another and
    // must not grow to full size on the way.
    game->script = {BALL_PURPLE};
    EXPECT_EQ(e->getBall(false)->getType(), BALL_RED);
    EXPECT_EQ(colours(e), "BGP");
    EXPECT_EQ(e->getB2()->getParent(), slot(e, "b2"));
    EXPECT_FLOAT_EQ(e->getB2()->getScale(), 0.45f);
    EXPECT_EQ(e->getB3()->getParent(), slot(e, "b3"));
}

TEST_F(EmitterTest, TapOnTheShooterSwapsWithItsSound) {
    Emitter* e = makeEmitter(false);
    paint(e, "RB");
    // 40 and 30 pixels from the shooter's centre, against a half width of 75.
    engine.tap(velk::Vec2(400.0f, 230.0f));  // inside the 150-pixel picture
    EXPECT_EQ(colours(e), "BR-");
    EXPECT_EQ(sounds().count("playEffect", "sound/switchball.mp3"), 1u);
    // Waits out the swap lock, so that unchanged colours show the next tap missed the shooter and
    // was not merely refused.
    frames(13);
    engine.tap(velk::Vec2(600.0f, 600.0f));  // elsewhere
    EXPECT_EQ(colours(e), "BR-");
    // Only the ended phase acts.
    e->clickLayerTouch(e->getBack(), velk::Widget::TouchEventType::BEGAN);
    EXPECT_EQ(colours(e), "BR-");
}

TEST_F(EmitterTest, AimingEnlargesTheCurrentBallAndTheShooter) {
    Emitter* e = makeEmitter(false);
    e->prepareShoot();
    EXPECT_FLOAT_EQ(e->getB1()->getScale(), 1.2f);
    EXPECT_FLOAT_EQ(e->getBack()->getScale(), 1.1f);
    // Both scales have to return to 1, or an aim would leave the shooter enlarged.
    e->endShoot();
    EXPECT_FLOAT_EQ(e->getB1()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(e->getBack()->getScale(), 1.0f);
}

TEST_F(EmitterTest, ResetEmptiesTheSlotsRefillsThemAndLeavesTheReticle) {
    Emitter* e = makeEmitter(false);
    e->rotationEmitter(40.0f);
    e->addSubline();
    ASSERT_NE(e->getReticle(), nullptr);
    Ball* old = e->getB1();
    // The refill takes the script in slot order: green becomes the current ball and orange the
    // next.
    game->script = {BALL_GREEN, BALL_ORANGE};
    e->resetEmitter();
    EXPECT_FLOAT_EQ(e->getEmitterRotation(), 0.0f);
    EXPECT_EQ(e->getAimLine(), nullptr);
    EXPECT_NE(e->getReticle(), nullptr);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(colours(e), "GO-");
    EXPECT_FLOAT_EQ(e->getB2()->getScale(), 0.45f);
    // Without a line removeSubline does nothing; the next aim's line takes the reticle with it.
    e->removeSubline();
    EXPECT_NE(e->getReticle(), nullptr);
    e->addSubline();
    e->removeSubline();
    EXPECT_EQ(e->getReticle(), nullptr);
}

// ---- aim line -------------------------------------------------------------------------

TEST_F(EmitterTest, AimLineAgainstNothingKeepsItsFullLengthWithTheReticleAtItsEnd) {
    ShotLine* line = makeLine();
    line->put(1500);  // far off the aim
    // A new shooter aims straight up, so the line's end is expected its full length above y =
    // -400.
    Emitter* e = makeEmitter(false, velk::Vec2(500.0f, -400.0f));
    e->addSubline();
    ASSERT_NE(e->getAimLine(), nullptr);
    ASSERT_NE(e->getReticle(), nullptr);
    e->updataSubLine();
    EXPECT_FLOAT_EQ(e->getAimLine()->getScaleX(), 1.0f);
    float full = e->getAimLine()->getContentSize().width;
    EXPECT_TRUE(e->getReticle()->getWorldPosition().fuzzyEquals(velk::Vec2(500.0f, -400.0f + full), 0.05f));
}

// direction has to be of length 1, since the test multiplies it by the line's length to find the
// end point; (0.6, 0.8) is.
struct AimCase {
    const char* name;
    velk::Vec2 emitter;
    velk::Vec2 direction;
};

TEST_F(EmitterTest, AimLineEndsWhereItMeetsTheCircleAroundTheFirstBall) {
    // Each aim passes through the centre of the ball at step 500, (500, 100), 500 pixels away;
    // the line stops 30 pixels short of it. The straight-up aim is the vertical case.
    const AimCase cases[] = {
        {"slanted", velk::Vec2(200.0f, -300.0f), velk::Vec2(0.6f, 0.8f)},
        {"leftwards", velk::Vec2(800.0f, -300.0f), velk::Vec2(-0.6f, 0.8f)},
        {"straight up", velk::Vec2(500.0f, -400.0f), velk::Vec2(0.0f, 1.0f)},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShotLine* line = makeLine();
        line->put(500);
        line->put(440);  // 48 or more pixels beside every aim: never the answer
        Emitter* e = makeEmitter(false, c.emitter);
        // With x given before y, atan2 measures the angle from straight up, positive to the right:
        // (0.6, 0.8) gives about 36.9 degrees and (-0.6, 0.8) about -36.9. The factor turns
        // radians into degrees.
        e->rotationEmitter(std::atan2(c.direction.x, c.direction.y) * 57.29578f);
        e->setEmitterDirection(c.direction);
        e->addSubline();
        e->updataSubLine();
        EXPECT_NEAR(lineLength(e), 470.0f, 0.5f);
        velk::Vec2 end = c.emitter + c.direction * lineLength(e);
        EXPECT_TRUE(e->getReticle()->getWorldPosition().fuzzyEquals(end, 3.0f));
        // Aimed away again, the line is whole once more.
        e->setEmitterDirection(velk::Vec2(c.direction.x > 0 ? -0.6f : 0.6f, 0.8f));
        // The update has to restore the scale when nothing is met, or a line that once reached a
        // ball would stay short.
        e->updataSubLine();
        EXPECT_FLOAT_EQ(e->getAimLine()->getScaleX(), 1.0f);
    }
}

TEST_F(EmitterTest, AimLineCallsWithoutALineDoNothing) {
    Emitter* e = makeEmitter(false);
    // No addSubline has run yet, so each of these calls has to cope with a missing line.
    e->updataSubLine();
    e->setSublineLenght(100.0f, velk::Vec2(1.0f, 1.0f));
    e->resetSubLineLenght();
    e->removeSubline();
    EXPECT_EQ(e->getAimLine(), nullptr);
    e->addSubline();
    velk::Sprite* first = e->getAimLine();
    e->addSubline();  // a second call keeps the first line
    EXPECT_EQ(e->getAimLine(), first);
}

}  // namespace

namespace {

class EmitterSceneTest : public ShotTest {};

TEST_F(EmitterSceneTest, CrushRecoloursShooterBallsWhoseColourLeftEveryChain) {
    ShotLine* line = makeLine();
    // Crushing the three reds leaves only blues in the chain, so a red ball in the shooter would
    // have nothing to match.
    line->lay(900, "RRRBB");
    Emitter* e = Emitter::create(false);
    game->addChild(e);
    game->addEmitter(e);
    e->changeB1(BALL_RED);
    e->changeB2(BALL_WILD);
    // The first true makes crush remove the group; with false it would only look for one.
    ASSERT_TRUE(line->crush(line->at(0), true, false));
    EXPECT_EQ(e->getB1()->getType(), BALL_BLUE);  // the only colour left
    EXPECT_EQ(e->getB2()->getType(), BALL_WILD);  // wildcards stay

    // While a chain still has balls to create, the shooters keep their colours.
    ShotLine* filling = ShotLine::create("path/line.xml", 50);
    game->addChild(filling);
    game->addLine(filling);
    // Purple is in no chain, so it would be recoloured by the next crush if filling had no balls
    // left to create.
    e->changeB1(BALL_PURPLE);
    line->lay(600, "GGG");
    // Index 2 is the first green, since the two blues left from the first crush are still ahead of
    // it.
    ASSERT_TRUE(line->crush(line->at(2), true, false));
    EXPECT_EQ(e->getB1()->getType(), BALL_PURPLE);
}

TEST_F(EmitterSceneTest, AimQueryTakesTheNearestBallOverEveryLine) {
    ShotLine* upper = makeLine();
    ShotLine* lower = makeLine();
    upper->put(400);
    upper->setPositionY(200.0f);  // its ball at (400, 300)
    lower->put(700);
    lower->setPositionX(-300.0f);  // its ball at (400, 100)
    // The search starts at the first point and runs through the second. From y = 1000 the upper
    // ball is 700 away and the lower one 900; from y = -500 the lower is nearer, 600 against 800.
    EXPECT_EQ(game->getNearPos(velk::Vec2(400.0f, 1000.0f), velk::Vec2(400.0f, 0.0f)),
              velk::Vec2(400.0f, 300.0f));
    EXPECT_EQ(game->getNearPos(velk::Vec2(400.0f, -500.0f), velk::Vec2(400.0f, 1000.0f)),
              velk::Vec2(400.0f, 100.0f));
    // This aim passes 400 pixels beside both balls, and Vec2::ZERO is the answer when no ball is
    // met.
    EXPECT_EQ(game->getNearPos(velk::Vec2(0.0f, 1000.0f), velk::Vec2(0.0f, 0.0f)), velk::Vec2::ZERO);
}

}  // namespace
