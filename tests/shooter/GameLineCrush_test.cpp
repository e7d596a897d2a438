#include "tests/shooter/ShotFixture.h"

#include "engine/assets/Armature.h"
#include "engine/assets/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"

#include <string>

namespace {

class CrushTest : public ShotTest {
protected:
    // The chain-reaction banners on the running scene, by picture file name.
    std::vector<std::string> banners() const {
        std::vector<std::string> out;
        for (velk::Node* child : velk::Director::getInstance()->getRunningScene()->getChildren()) {
            auto* sprite = dynamic_cast<velk::Sprite*>(child);
            if (!sprite || sprite->getLocalZOrder() != 99 || !sprite->getTexture()) continue;
            std::string path = sprite->getTexture()->getPath();
            out.push_back(path.substr(path.find_last_of('/') + 1));
        }
        return out;
    }
};

// ---- the match rule -------------------------------------------------------------------

TEST_F(CrushTest, MatchRuleIsSameColourOrAWildcardOnEitherSide) {
    ShotLine* line = makeLine();
    std::vector<Ball*> b = line->lay(900, "RRBWW");
    EXPECT_TRUE(line->canCrush(b[0], b[1]));
    EXPECT_FALSE(line->canCrush(b[1], b[2]));
    EXPECT_TRUE(line->canCrush(b[2], b[3]));
    EXPECT_TRUE(line->canCrush(b[3], b[0]));
    EXPECT_TRUE(line->canCrush(b[3], b[4]));
}

struct GroupCase {
    const char* chain;  // head first; a space is a gap
    size_t around;      // index of the ball the group is looked for around
    bool group;
    const char* left;  // the chain afterwards
};

TEST_F(CrushTest, GroupsAroundABallWithWildcards) {
    const GroupCase cases[] = {
        {"RRRR", 1, true, ""},
        {"GRRRG", 2, true, "G G"},
        {"RG R", 0, false, "RG R"},
        {"RR R", 0, false, "RR R"},
        // A wildcard between two reds: a group around any of the three.
        {"RWR", 0, true, ""},
        {"RWR", 1, true, ""},
        {"RWR", 2, true, ""},
        // The front side alone can make a group: the wildcard goes with it.
        {"BBWGG", 2, true, "GG"},
        // One blue in front, the wildcard alone: it goes with the two greens behind.
        {"BWGG", 1, true, "B"},
        // Colours on both sides that differ and cannot make three either way.
        {"RWB", 1, false, "RWB"},
        {"RWB", 0, false, "RWB"},
        // Touching wildcards join; equal colours beyond them on both sides all go.
        {"RWWR", 1, true, ""},
        {"CRWWRC", 2, true, "C C"},
        // A wildcard at the head takes the colour behind it.
        {"WRRB", 0, true, "B"},
        // A coloured ball takes a wildcard only while the colour beyond it still matches.
        {"RRWB", 0, true, "B"},
        {"RWBB", 3, true, "R"},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(std::string(c.chain) + " around " + std::to_string(c.around));
        ShotLine* line = makeLine();
        std::vector<Ball*> balls = line->lay(1200, c.chain);
        EXPECT_EQ(line->crush(balls[c.around], false, false), c.group);
        EXPECT_EQ(line->colours(), c.chain);  // looking crushes nothing
        EXPECT_EQ(line->crush(balls[c.around], true, false), c.group);
        EXPECT_EQ(line->colours(), c.left);
    }
}

TEST_F(CrushTest, BallOutsideTheChainMakesNoGroupButStillEndsTheInsertion) {
    ShotLine* line = makeLine();
    line->lay(900, "RRR");
    Ball* stray = Ball::create(BALL_RED);
    EXPECT_FALSE(line->crush(stray, true, false));
    EXPECT_EQ(line->colours(), "RRR");
    EXPECT_EQ(game->insertComplete, 1);
}

// ---- crush: ice, gifts, points --------------------------------------------------------

TEST_F(CrushTest, IceOnlyBreaksAndPointsCountTheOthers) {
    ShotLine* line = makeLine();
    line->put(900, BALL_RED);
    Ball* iced = line->put(840, BALL_RED, EFFECT_ICE);
    line->put(780, BALL_RED);
    int crushedBefore = crushBallCount();
    // A level started without the loading screen has not registered the ice animation yet.
    velk::ArmatureDataManager::getInstance().clear();
    ASSERT_TRUE(line->crush(iced, true, false));
    EXPECT_EQ(line->size(), 1u);
    EXPECT_EQ(line->at(0), iced);
    EXPECT_EQ(iced->getEffectType(), EFFECT_NONE);
    bool breaking = false;
    for (velk::Node* child : iced->getChildren())
        breaking = breaking || dynamic_cast<velk::Armature*>(child) != nullptr;
    EXPECT_TRUE(breaking);
    EXPECT_EQ(game->scores, (std::vector<int>{20}));
    EXPECT_EQ(line->getLineScore(), 20);
    EXPECT_EQ(crushBallCount() - crushedBefore, 3);  // iced balls count for the achievement
    EXPECT_EQ(game->getCrushCount(), 2);
}

TEST_F(CrushTest, AllIcedGroupCrushesNothingAndScoresZero) {
    ShotLine* line = makeLine();
    for (int step : {900, 840, 780}) line->put(step, BALL_BLUE, EFFECT_ICE);
    ASSERT_TRUE(line->crush(line->at(0), true, false));
    EXPECT_EQ(line->colours(), "BBB");
    EXPECT_EQ(game->scores, (std::vector<int>{0}));
    // The second match finds them without ice and crushes them.
    ASSERT_TRUE(line->crush(line->at(0), true, false));
    EXPECT_EQ(line->size(), 0u);
}

TEST_F(CrushTest, GiftBallIsCollectedWhenCrushed) {
    ShotLine* line = makeLine();
    line->put(900, BALL_GREEN);
    line->put(840, BALL_GREEN, EFFECT_GIFT);
    line->put(780, BALL_GREEN);
    game->addGiftNum(2);  // two collected earlier on another line
    ASSERT_TRUE(line->crush(line->at(0), true, false));
    EXPECT_EQ(game->getGiftNum(), 3);
    EXPECT_EQ(line->getGiftNum(), 3);
    EXPECT_EQ(game->packages, (std::vector<int>{3}));
}

TEST_F(CrushTest, PointsPerBallRiseWithTheComboAndTheThirdShowsIt) {
    ShotLine* line = makeLine();
    line->lay(1800, "RRRR BBB GGG");
    ASSERT_TRUE(line->crush(line->at(0), true, false));
    ASSERT_TRUE(line->crush(line->at(0), true, false));
    ASSERT_TRUE(line->crush(line->at(0), true, false));
    EXPECT_EQ(game->scores, (std::vector<int>{40, 45, 60}));
    EXPECT_EQ(game->combos, (std::vector<int>{3}));
    EXPECT_EQ(game->emitterRecolours, 3);
    EXPECT_EQ(sounds().count("playEffect", "sound/crush1.mp3"), 3u);
    line->resetComboTimes();
    EXPECT_EQ(line->getComboCount(), 0);
}

TEST_F(CrushTest, InsertedBallThatMakesNoGroupResetsTheCombo) {
    ShotLine* line = makeLine();
    line->lay(900, "RR");
    line->setComboCount(2);
    ASSERT_TRUE(line->updataShootBall(shot(flying(velk::Vec2(910.0f, 140.0f), BALL_BLUE))));
    slide();
    EXPECT_EQ(line->colours(), "BRR");
    EXPECT_EQ(line->getComboCount(), 0);
    EXPECT_EQ(game->insertComplete, 1);
}

// ---- attraction and chain reactions ---------------------------------------------------

TEST_F(CrushTest, GapClosesTenStepsAFrameIntoChainReactionsWithTheirBanners) {
    ShotLine* line = makeLine();
    // Crushing the reds leaves yellow on both sides; crushing the yellows leaves green.
    line->lay(1500, "GGYYRRRYYGG");
    ASSERT_TRUE(line->crush(line->at(4), true, false));
    EXPECT_EQ(line->colours(), "GGYY YYGG");
    ASSERT_EQ(line->getAttractBalls().size(), 1u);
    EXPECT_TRUE(line->getAttractBalls()[0].doubleHit);
    EXPECT_EQ(game->insertComplete, 0);

    std::vector<int> before = line->steps();
    frames(1);
    std::vector<int> after = line->steps();
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(before[i] - after[i], 10);  // the front piece
    for (size_t i = 4; i < 8; ++i) EXPECT_EQ(before[i], after[i]);       // the rear stays

    // 180 steps to close, then the frame in which they touch: the yellows go as a first
    // reaction, and the greens behind them recoil one ball.
    frames(18);
    EXPECT_EQ(line->colours(), "GG GG");
    EXPECT_EQ(line->getDoubleHitCount(), 1);
    EXPECT_EQ(banners(), (std::vector<std::string>{"good.png"}));
    EXPECT_EQ(sounds().count("playEffect", "sound/crush2.mp3"), 1u);

    // Then the greens: a second reaction.
    for (int k = 0; k < 80 && line->size() > 0; ++k) frames(1);
    EXPECT_EQ(line->size(), 0u);
    EXPECT_EQ(line->getDoubleHitCount(), 2);
    EXPECT_EQ(banners(), (std::vector<std::string>{"good.png", "great.png"}));
    EXPECT_EQ(sounds().count("playEffect", "sound/crush3.mp3"), 1u);
    EXPECT_EQ(sounds().count("playEffect", "sound/crush1.mp3"), 1u);  // reactions play their own
    // Reds 3 × 10, yellows 4 × 15 and 10 for the reaction, greens 4 × 20 and 20.
    EXPECT_EQ(game->scores, (std::vector<int>{30, 60, 10, 80, 20}));
    EXPECT_EQ(game->combos, (std::vector<int>{3}));
    EXPECT_EQ(game->insertComplete, 1);  // once the last closure is done
    EXPECT_TRUE(line->getAttractBalls().empty());
}

TEST_F(CrushTest, BannerPictureAndSoundFollowTheReactionCount) {
    ShotLine* line = makeLine();
    const char* pictures[] = {"good.png",    "good.png",      "great.png",
                              "perfect.png", "wonderful.png", "wonderful.png"};
    const char* soundFiles[] = {"sound/crush6.mp3", "sound/crush2.mp3", "sound/crush3.mp3",
                                "sound/crush4.mp3", "sound/crush5.mp3", "sound/crush6.mp3"};
    std::vector<std::string> expected;
    for (int n = 0; n <= 5; ++n) {
        SCOPED_TRACE(n);
        sounds().clear();
        line->addDoubleHitEffect(n, velk::Vec2(360.0f, 600.0f));
        expected.emplace_back(pictures[n]);
        EXPECT_EQ(banners(), expected);
        EXPECT_EQ(sounds().count("playEffect", soundFiles[n]), 1u);
    }
    sounds().clear();
    line->addDoubleHitEffect(7, velk::Vec2(360.0f, 600.0f));
    EXPECT_EQ(sounds().count("playEffect", "sound/crush6.mp3"), 1u);
    frames(90);  // each banner rises, fades and is removed
    EXPECT_TRUE(banners().empty());
}

TEST_F(CrushTest, ClosureWithoutAGroupRecoilsTheJoinedPieceTwoBalls) {
    ShotLine* line = makeLine();
    line->lay(1500, "BBYRRRYG");
    ASSERT_TRUE(line->crush(line->at(3), true, false));
    EXPECT_EQ(line->colours(), "BBY YG");
    for (int k = 0; k < 40 && !line->getAttractBalls().empty(); ++k) frames(1);
    EXPECT_EQ(line->colours(), "BBYYG");
    ASSERT_EQ(line->getRollbacks().size(), 1u);
    EXPECT_EQ(line->getRollbacks()[0].ball.get(), line->at(0));
    EXPECT_EQ(line->getRollbacks()[0].total, 120);
}

TEST_F(CrushTest, ClosureWithAGroupRecoilsTheBallsBehindItOneBall) {
    ShotLine* line = makeLine();
    line->lay(1500, "YRRRYYB");
    Ball* blue = line->at(6);
    ASSERT_TRUE(line->crush(line->at(1), true, false));
    for (int k = 0; k < 40 && !line->getAttractBalls().empty(); ++k) frames(1);
    EXPECT_EQ(line->colours(), "B");
    ASSERT_EQ(line->getRollbacks().size(), 1u);
    EXPECT_EQ(line->getRollbacks()[0].ball.get(), blue);
    EXPECT_EQ(line->getRollbacks()[0].total, 60);
}

TEST_F(CrushTest, GapWhoseSidesDifferNeverClosesByAttraction) {
    ShotLine* line = makeLine();
    line->lay(1500, "BRRRG");
    ASSERT_TRUE(line->crush(line->at(1), true, false));
    EXPECT_EQ(line->colours(), "B G");
    EXPECT_TRUE(line->getAttractBalls().empty());
    EXPECT_EQ(game->insertComplete, 1);
}

TEST_F(CrushTest, ClosureWhoseBallWasCrushedMeanwhileIsDropped) {
    ShotLine* line = makeLine();
    line->lay(1500, "YYYRRRYY");
    ASSERT_TRUE(line->crush(line->at(3), true, false));
    ASSERT_EQ(line->getAttractBalls().size(), 1u);
    // Another shot takes the front piece before the gap has closed.
    ASSERT_TRUE(line->crush(line->at(0), true, false));
    EXPECT_TRUE(line->getAttractBalls().empty());
    frames(5);
    EXPECT_EQ(line->colours(), "YY");
    EXPECT_EQ(line->getDoubleHitCount(), 0);
}

TEST_F(CrushTest, ClosureWhoseCrushFailsTheLineLeavesTheOtherClosuresAlone) {
    ShotLine* line = makeLine();
    // Two gaps: the rear one closes first, since the front one's far side moves back with it.
    line->lay(1700, "BBRRRBBGGYYYGG");
    ASSERT_TRUE(line->crush(line->at(9), true, false));  // the yellows: closure of the greens
    ASSERT_TRUE(line->crush(line->at(2), true, false));  // the reds: closure of the blues
    ASSERT_EQ(line->getAttractBalls().size(), 2u);
    EXPECT_EQ(line->colours(), "BB BBGG GG");
    // The greens' reaction scores and the points end the level: the line fails and drops every
    // closure while the frame is still walking them.
    game->onScore = [line] { line->fail(); };
    for (int k = 0; k < 30 && line->getState() != LINE_FAILING; ++k) frames(1);
    EXPECT_EQ(line->getState(), LINE_FAILING);
    EXPECT_TRUE(line->getAttractBalls().empty());
    EXPECT_EQ(line->getDoubleHitCount(), 1);  // the blues' closure never crushed
    EXPECT_EQ(line->colours(), "BB BB");
}

TEST_F(CrushTest, FailureDuringAClosureEmptiesTheRecordsSafely) {
    ShotLine* line = makeLine();
    line->lay(1500, "YYRRRYY");
    ASSERT_TRUE(line->crush(line->at(2), true, false));
    frames(3);
    line->fail();
    frames(3);
    EXPECT_TRUE(line->getAttractBalls().empty());
    EXPECT_EQ(line->getDoubleHitCount(), 0);
}

}  // namespace
