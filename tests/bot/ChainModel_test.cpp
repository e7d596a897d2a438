// The chain model the automatic player plans with: it must come to what the game itself does
// for the same shot, and its motion and room must follow the chain's push.

#include "bot/ChainModel.h"

#include "tests/shooter/ShotFixture.h"

#include <string>

namespace {

ChainModel modelOf(const ShotLine& line, int length) {
    ChainModel m;
    m.length = length;
    int source = 0;
    for (const Ball* b : line.getBalls())
        m.balls.push_back({b->getStep(), b->getType(), b->getEffectType(), source++});
    return m;
}

std::string coloursOf(const ChainModel& m) {
    std::string out;
    for (const ModelBall& b : m.balls) out += ShotLine::letterOf(static_cast<Ball_Type>(b.type));
    return out;
}

std::string lettersOf(const ShotLine& line) {
    std::string out;
    for (char c : line.colours())
        if (c != ' ') out += c;
    return out;
}

class ChainModelAgreement : public ShotTest {
protected:
    // Lets a ball of `type` arrive just behind the chain ball `target` and waits until the chain
    // has come to rest.
    void shootBehind(ShotLine* line, size_t target, Ball_Type type) {
        Ball* ball = flying(line->at(target)->getWorldPosition() + velk::Vec2(-30.0f, 40.0f), type);
        ASSERT_TRUE(line->updataShootBall(shot(ball)));
        for (int k = 0; k < 600; ++k) {
            frames(1);
            if (!line->isInserting() && line->getAttractBalls().empty() && line->getRollbacks().empty())
                return;
        }
        ADD_FAILURE() << "the chain never came to rest";
    }
};

TEST_F(ChainModelAgreement, AShotComesToWhatTheGameMakesOfIt) {
    const struct {
        const char* chain;
        size_t target;
        Ball_Type shot;
        int iced;  // index of a ball laid with ice, or -1
        const char* why;
    } cases[] = {
        {"RRGG", 1, BALL_RED, -1, "a group of three"},
        {"RRGG", 1, BALL_BLUE, -1, "no group: the ball stays in the chain"},
        {"CGRRBBYYBGGC", 6, BALL_YELLOW, -1, "the blues close the gap and go as a chain reaction"},
        {"YYRRYGG", 3, BALL_RED, -1, "a reaction whose closure finds the yellows"},
        {"BBGG", 1, BALL_WILD, -1, "a wildcard joins the two blues in front"},
        {"BGG", 0, BALL_WILD, -1, "a wildcard with one blue in front goes with the greens"},
        {"RRGG", 1, BALL_RED, 0, "an iced ball keeps its place and loses the ice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A line of its own per case; the earlier ones stay and are never offered the shot.
        ShotLine* line = makeLine();
        std::vector<Ball*> balls = line->lay(1500, c.chain);
        if (c.iced >= 0) balls[static_cast<size_t>(c.iced)]->setEffectType(EFFECT_ICE);
        ChainModel model = modelOf(*line, kLength);
        const int scoreBefore = game->score;

        ShotOutcome predicted = model.play(c.target, false, c.shot, line->getComboCount(), false);
        shootBehind(line, c.target, c.shot);

        EXPECT_EQ(coloursOf(model), lettersOf(*line));
        EXPECT_EQ(predicted.points, game->score - scoreBefore);
        EXPECT_EQ(static_cast<size_t>(predicted.crushed), std::string(c.chain).size() + 1 - line->size());
    }
}

TEST(ChainModel, WithoutClosuresOnlyTheFirstGroupCounts) {
    ChainModel m;
    m.length = 2000;
    // Y Y R R Y, head first; a red shot behind the second red.
    const int types[] = {7, 7, 4, 4, 7};
    for (int i = 0; i < 5; ++i) m.balls.push_back({1560 - 60 * i, types[i], 0, i});
    // The reds go; the yellows closing the gap would go as a reaction.
    ChainModel near = m;
    ShotOutcome first = near.play(3, false, 4, 0, false, false);
    EXPECT_EQ(first.crushed, 3);
    EXPECT_EQ(first.reactions, 0);
    EXPECT_EQ(coloursOf(near), "YYY");
    ShotOutcome all = m.play(3, false, 4, 0, false, true);
    EXPECT_EQ(all.crushed, 6);
    EXPECT_EQ(all.reactions, 1);
    EXPECT_EQ(all.points, 3 * 10 + 3 * 15 + 10);
}

TEST(ChainModel, TheRearPiecePushesAndTheRoomCountsTheGaps) {
    ChainModel m;
    m.length = 2000;
    // A front piece at 1000/940, a rear piece at 700/640: a gap of 180 steps of slack.
    for (int s : {1000, 940, 700, 640}) m.balls.push_back({s, 1, 0, -1});
    EXPECT_EQ(m.room(), 2000 - 1000 + 180);
    // Two steps a frame, as a slow chain moves.
    auto frames = [&m](int n) {
        for (int i = 0; i < n; ++i) m.push(2);
    };
    frames(50);
    EXPECT_EQ(m.balls[0].step, 1000) << "the front piece waits for the rear";
    EXPECT_EQ(m.balls[2].step, 800);
    frames(100);
    EXPECT_EQ(m.balls[1].step - m.balls[2].step, 60) << "the rear piece reaches the front one";
    EXPECT_EQ(m.balls[0].step, 1120) << "and pushes it on with the rest of the 200 steps";
    EXPECT_EQ(m.room(), 2000 - 1120);
    // While balls still enter, the stretch between the start and the tail is room too.
    m.feeding = true;
    EXPECT_EQ(m.room(), 2000 - 1120 + (m.balls.back().step - 60));
}

TEST(ChainModel, AConvertShotRecoloursUpToThreeTouchingBallsOnEachSide) {
    ChainModel m;
    m.length = 3000;
    // Four balls in front of the shot, four behind, the last one behind far away.
    for (int i = 0; i < 8; ++i) m.balls.push_back({2000 - 60 * i, 1 + i % 2, 0, i});
    m.balls.back().step -= 200;
    ShotOutcome o = m.play(3, false, 5, 0, true);
    EXPECT_EQ(coloursOf(m), "CGGGGGGGB");
    EXPECT_EQ(o.crushed, 0);
    EXPECT_EQ(o.recolored, 6);
}

}  // namespace
