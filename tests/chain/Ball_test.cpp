/*
 * Exercises single balls and the score numbers they send up: pictures, effect and skill overlays,
 * the crush animation, and the placing and reuse of popups. Balls are put under the recording
 * scene `game`, whose score field shows what a crush reported. Animations advance through
 * frames(n), n frames of 1/60 s, so a check directly after a call sees the state before any
 * animation has run. Popups are drawn on the node given to setBg, so tests that look at them set
 * it first; `game->popups` decides whether a popup may be reused or is built anew.
 */
#include "chain/Ball.h"

#include "chain/ScorePopup.h"
#include "chain/ScorePopups.h"
#include "tests/chain/ChainFixture.h"

#include "engine/assets/ParticleSystem.h"
#include "engine/core/Director.h"
#include "engine/ui/SpriteFrame.h"

using BallTest = ChainTest;

// The frame pointer is compared, so swapping in an equal new frame would fail too. A real change
// of type does touch the picture, and must leave it at scale 0.8.
TEST_F(BallTest, ChangeTypeToTheSameTypeChangesNothingNotEvenTheFrame) {
    Ball* ball = Ball::create(BALL_RED);
    game->addChild(ball);
    velk::SpriteFrame* frame = ball->getPicture()->getSpriteFrame();
    ball->changeType(BALL_RED);
    EXPECT_EQ(ball->getPicture()->getSpriteFrame(), frame);
    ball->changeType(BALL_BLUE);
    EXPECT_EQ(ball->getType(), BALL_BLUE);
    EXPECT_FLOAT_EQ(ball->getPicture()->getScale(), 0.8f);
}

TEST_F(BallTest, EffectsTurnWildOrAddTheirOverlay) {
    struct Case {
        Ball_Effect effect;
        Ball_Type type;
        bool overlay;
        int z;
    };
    // The ball starts red in each row. The wild effect becomes a change of type without an
    // overlay; ice and gift keep the colour, add an overlay and lift the whole ball to z-order
    // 999; plain leaves type, overlay and depth as they were.
    const Case cases[] = {
        {EFFECT_WILD, BALL_WILD, false, 0},
        {EFFECT_ICE, BALL_RED, true, 999},
        {EFFECT_GIFT, BALL_RED, true, 999},
        {EFFECT_PLAIN, BALL_RED, false, 0},
    };
    for (const Case& c : cases) {
        Ball* ball = Ball::create(BALL_RED);
        game->addChild(ball);
        ball->setEffectType(c.effect);
        EXPECT_EQ(ball->getType(), c.type) << c.effect;
        EXPECT_EQ(ball->getEffectPicture() != nullptr, c.overlay) << c.effect;
        EXPECT_EQ(ball->getLocalZOrder(), c.z) << c.effect;
        if (c.overlay) {
            // The overlay's z-order 2 ranks it among the ball's own children, apart from the 999
            // that ranks the ball among its siblings.
            EXPECT_EQ(ball->getEffectPicture()->getTag(), 2);
            EXPECT_EQ(ball->getEffectPicture()->getLocalZOrder(), 2);
            EXPECT_FLOAT_EQ(ball->getEffectPicture()->getScale(), 0.8f);
        }
    }
}

TEST_F(BallTest, SecondSkillReplacesTheOverlayAndClearingConvertPlaysItsExit) {
    Ball* ball = Ball::create(BALL_RED);
    game->addChild(ball);
    ball->setSkill(SKILL_BURST);
    velk::Sprite* first = ball->getSkillPicture();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->getPositionY(), 10.0f);
    ball->setSkill(SKILL_CONVERT);
    velk::Sprite* convert = ball->getSkillPicture();
    ASSERT_NE(convert, nullptr);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_FLOAT_EQ(convert->getPositionY(), 8.0f);
    // Counted while the convert overlay is attached. The same count after SKILL_NONE therefore
    // means the sprite is still a child although getSkillPicture already gives null: the ball
    // forgets the pointer at once, and the sprite leaves when its exit ends.
    size_t children = ball->getChildrenCount();
    ball->setSkill(SKILL_NONE);
    EXPECT_EQ(ball->getSkillPicture(), nullptr);
    EXPECT_EQ(ball->getChildrenCount(), children);  // still there, scaling and fading out
    frames(6);
    EXPECT_GT(convert->getScale(), 4.9f);
    frames(10);
    EXPECT_EQ(ball->getChildrenCount(), children - 1);
}

TEST_F(BallTest, CrushFadesAndLeavesWithScoreOnlyWhenAsked) {
    for (bool withScore : {false, true}) {
        game->score = 0;
        Ball* ball = Ball::create(BALL_RED);
        game->addChild(ball);
        // The reference keeps the ball alive once the crush has taken it off its parent, so
        // getParent can still be read at the end. The score arrives inside crush itself, before a
        // frame runs, and needs no bg.
        velk::RefPtr<Ball> hold = ball;
        ball->crush(withScore, false);
        EXPECT_EQ(game->score, withScore ? 10 : 0);
        frames(6);  // 0.1 s
        EXPECT_EQ(ball->getParent(), game);
        EXPECT_LT(ball->getOpacity(), 255);
        frames(8);
        EXPECT_EQ(ball->getParent(), nullptr);
    }
}

TEST_F(BallTest, DisplayColours) {
    EXPECT_EQ(Ball::getColorByType(BALL_RED), velk::Color4F(237 / 255.0f, 55 / 255.0f, 51 / 255.0f, 1));
    EXPECT_EQ(Ball::getColorByType(BALL_YELLOW), velk::Color4F(234 / 255.0f, 228 / 255.0f, 21 / 255.0f, 1));
    // Zero, the wildcard's 8 and numbers past either end give opaque white instead of failing.
    for (int t : {0, 8, 9, -1}) EXPECT_EQ(Ball::getColorByType(t), velk::Color4F(1, 1, 1, 1)) << t;
}

TEST_F(BallTest, CrushWithFireBurnsOnTheParentAndTheScorePopupRisesOnBg) {
    // Emission lasts 0.1 s and a particle lives 0.2 s, so the fire is over about 0.3 s after the
    // crush, well before the last check at 100 frames.
    write("particles/fire.plist",
          "<plist version=\"1.0\"><dict><key>duration</key><real>0.1</real>"
          "<key>life</key><real>0.2</real></dict></plist>");
    velk::Node* bg = velk::Node::create();
    game->addChild(bg);
    game->setBg(bg);
    velk::Node* holder = velk::Node::create();
    holder->setPosition(100, 50);
    game->addChild(holder);
    Ball* ball = Ball::create(BALL_RED);
    holder->addChild(ball);
    ball->setPosition(10, 20);
    ball->crush(true, true);

    // The fire hangs on the ball's parent, because the ball itself is leaving, and so keeps the
    // ball's local position (10, 20). The popup sits on bg instead, where the holder's offset has
    // to be added: 100 + 10 and 50 + 20 give (110, 70).
    velk::Node* fire = nullptr;
    for (velk::Node* child : holder->getChildren()) {
        if (dynamic_cast<velk::ParticleSystem*>(child) != nullptr) fire = child;
    }
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->getLocalZOrder(), 100);
    EXPECT_EQ(fire->getPosition(), velk::Vec2(10, 20));
    EXPECT_EQ(game->score, 10);
    // The number and its plus sign, both on bg at z-order 100, starting transparent.
    ASSERT_EQ(bg->getChildrenCount(), 2u);
    velk::Node* number = bg->getChildren()[0];
    EXPECT_EQ(number->getLocalZOrder(), 100);
    EXPECT_EQ(number->getPosition(), velk::Vec2(110, 70));
    EXPECT_FLOAT_EQ(number->getScale(), 0.8f);
    EXPECT_EQ(number->getOpacity(), 0);
    EXPECT_LT(bg->getChildren()[1]->getPositionX(), number->getPositionX());
    frames(30);  // 0.5 s: faded in and rising
    EXPECT_GT(number->getPositionY(), 70.0f);
    frames(40);  // past 0.2 + 0.9 s
    EXPECT_EQ(bg->getChildrenCount(), 0u);
    frames(30);
    for (velk::Node* child : holder->getChildren()) {
        EXPECT_EQ(dynamic_cast<velk::ParticleSystem*>(child), nullptr) << "the fire removes itself";
    }
}

// Points earned at an edge of the window rise wholly inside it, the plus sign included.
TEST_F(BallTest, AScorePopupAtAWindowEdgeIsMovedInsideIt) {
    velk::Node* bg = velk::Node::create();
    game->addChild(bg);
    game->setBg(bg);
    const velk::Size window = velk::Director::getInstance()->getVisibleSize();
    for (const velk::Vec2& at : {velk::Vec2(0, 640), velk::Vec2(window.width, 640),
                                 velk::Vec2(360, window.height), velk::Vec2(360, 0), velk::Vec2(360, 640)}) {
        // Clears the previous pass's popup, so that child 0 is this number and child 1 its plus
        // sign.
        bg->removeAllChildren();
        ScorePopup::show(175, at, nullptr, 1.0f, 0.8f, 0.8f);
        ASSERT_EQ(bg->getChildrenCount(), 2u);
        const velk::Rect number = bg->getChildren()[0]->getBoundingBox();
        const velk::Rect plus = bg->getChildren()[1]->getBoundingBox();
        // The plus sign stands left of the number, so it bounds the popup on the left and the
        // number bounds it on the right. The extra 110 at the top asks for room above the starting
        // place, because the popup still has to climb.
        EXPECT_GE(plus.getMinX(), 0.0f) << at.x << "," << at.y;
        EXPECT_LE(number.getMaxX(), window.width) << at.x << "," << at.y;
        EXPECT_GE(number.getMinY(), 0.0f) << at.x << "," << at.y;
        EXPECT_LE(number.getMaxY() + 110.0f, window.height) << at.x << "," << at.y;
        if (at == velk::Vec2(360, 640)) {
            EXPECT_FLOAT_EQ(bg->getChildren()[0]->getPositionX(), 360.0f);  // nothing to move
        }
    }
}

// A level's popups are kept: one that has risen and gone shows the next points, and it rises
// exactly as a newly built one does; one still rising is never taken.
TEST_F(BallTest, AGonePopupShowsTheNextPointsAsANewOneWould) {
    velk::Node* bg = velk::Node::create();
    game->addChild(bg);
    game->setBg(bg);
    ScorePopups kept;
    game->popups = &kept;
    ScorePopup::show(40, velk::Vec2(300, 600), nullptr, 1.2f, 1.1f, 1.0f);
    ASSERT_EQ(bg->getChildrenCount(), 2u);
    velk::Node* first = bg->getChildren()[0];
    ScorePopup::show(50, velk::Vec2(300, 600), nullptr, 1.2f, 1.1f, 1.0f);
    EXPECT_EQ(kept.size(), 2u) << "the first is still rising";
    frames(90);  // 1.5 s: both gone
    ASSERT_EQ(bg->getChildrenCount(), 0u);

    ScorePopup::show(120, velk::Vec2(200, 500), nullptr, 1.2f, 1.1f, 1.0f);
    EXPECT_EQ(kept.size(), 2u);
    ASSERT_EQ(bg->getChildrenCount(), 2u);
    EXPECT_EQ(bg->getChildren()[0], first);
    // Without a store the next popup is built from scratch, with the same arguments and in the
    // same frame as the reused one. Children 0 and 1 are then the reused pair, 2 and 3 the fresh
    // pair.
    game->popups = nullptr;
    ScorePopup::show(120, velk::Vec2(200, 500), nullptr, 1.2f, 1.1f, 1.0f);
    ASSERT_EQ(bg->getChildrenCount(), 4u);
    // References keep the nodes readable after the rise has taken them off bg.
    const velk::RefPtr<velk::Node> reused[] = {bg->getChildren()[0], bg->getChildren()[1]};
    const velk::RefPtr<velk::Node> fresh[] = {bg->getChildren()[2], bg->getChildren()[3]};
    EXPECT_EQ(dynamic_cast<const velk::LabelAtlas*>(reused[0].get())->getString(), "120");
    // 80 frames are about 1.33 s, beyond the end of the rise. Values are compared exactly, since
    // both pairs run through the same time steps; a scale, opacity or size left over from the
    // earlier 40-point use would show here.
    for (int frame = 0; frame < 80; ++frame) {
        for (int part = 0; part < 2; ++part) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", part " << part);
            ASSERT_EQ(reused[part]->getParent() != nullptr, fresh[part]->getParent() != nullptr);
            EXPECT_EQ(reused[part]->getPosition(), fresh[part]->getPosition());
            EXPECT_EQ(reused[part]->getOpacity(), fresh[part]->getOpacity());
            EXPECT_EQ(reused[part]->getScale(), fresh[part]->getScale());
            EXPECT_EQ(reused[part]->getLocalZOrder(), fresh[part]->getLocalZOrder());
            EXPECT_EQ(reused[part]->getContentSize(), fresh[part]->getContentSize());
        }
        frames(1);
    }
    EXPECT_EQ(bg->getChildrenCount(), 0u);
}
