// A short scripted round, told shot by shot: a chain of known colours, three shots from the
// shooter at known balls, and what the chain, the score and the banners are after each.

#include "tests/shooter/ShotFixture.h"

#include "engine/core/Director.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"

#include <set>
#include <string>

namespace {

class ShotScenario : public ShotTest {
protected:
    // Takes the shooter's current ball and lets it arrive just behind `target` (30 pixels
    // towards the path start, 40 above), as a flight would; the line takes it there.
    void fireBehind(Emitter* emitter, Ball* target) {
        Ball* ball = emitter->getBall(false);
        ASSERT_NE(ball, nullptr);
        velk::RefPtr<Ball> keep(ball);
        velk::Vec2 at = target->getWorldPosition() + velk::Vec2(-30.0f, 40.0f);
        ball->removeFromParentAndCleanup(false);
        game->addChild(ball, 600);
        ball->setPosition(at);
        ASSERT_TRUE(line->updataShootBall(Shoot_ball{ball, velk::Vec2(0.0f, 1.0f)}));
    }

    // Frames until nothing slides, closes or recoils any more; collects the banners shown.
    void settle() {
        for (int k = 0; k < 600; ++k) {
            frames(1);
            for (velk::Node* child : velk::Director::getInstance()->getRunningScene()->getChildren()) {
                auto* sprite = dynamic_cast<velk::Sprite*>(child);
                if (!sprite || sprite->getLocalZOrder() != 99 || !sprite->getTexture()) continue;
                if (!seen.insert(sprite).second) continue;
                std::string path = sprite->getTexture()->getPath();
                banners += (banners.empty() ? "" : " ") + path.substr(path.find_last_of('/') + 1);
            }
            if (!line->isInserting() && line->getAttractBalls().empty() && line->getRollbacks().empty())
                return;
        }
        ADD_FAILURE() << "the chain never came to rest";
    }
    std::string takeBanners() { return std::exchange(banners, ""); }

    ShotLine* line = nullptr;
    std::set<const velk::Node*> seen;
    std::string banners;
};

TEST_F(ShotScenario, ThreeShotsIntoAKnownChain) {
    line = makeLine();
    line->lay(1500, "CGRRBBYYBGGC");
    Emitter* emitter = Emitter::create(false);
    emitter->setPosition(360.0f, -300.0f);
    game->addChild(emitter);
    game->addEmitter(emitter);
    emitter->setReady(true);
    emitter->changeB1(BALL_YELLOW);
    emitter->changeB2(BALL_RED);
    game->script = {BALL_CYAN, BALL_CYAN};

    // Shot 1, yellow, behind the first yellow: three yellows go (30). The blues on both sides
    // of the gap draw together and go as a chain reaction (3 × 15 and 10, "good.png"); the
    // greens behind them recoil one ball.
    fireBehind(emitter, line->at(6));
    settle();
    EXPECT_EQ(line->colours(), "CGRR GGC");
    EXPECT_EQ(game->score, 85);
    EXPECT_EQ(takeBanners(), "good.png");
    EXPECT_TRUE(game->combos.empty());

    // Shot 2, red, behind the second red: three reds go at combo 2 (3 × 20, the combo shows
    // 3); the greens close the gap and go as a new first reaction (3 × 25 and 10, "good.png",
    // combo 4); the cyans then meet without a group and recoil two balls.
    frames(13);
    fireBehind(emitter, line->at(3));
    settle();
    EXPECT_EQ(line->colours(), "CC");
    EXPECT_EQ(game->score, 85 + 60 + 75 + 10);
    EXPECT_EQ(takeBanners(), "good.png");
    EXPECT_EQ(game->combos, (std::vector<int>{3, 4}));

    // Shot 3, cyan, behind the head: the last three go at combo 4 (3 × 30).
    frames(13);
    fireBehind(emitter, line->at(0));
    settle();
    EXPECT_EQ(line->colours(), "");
    EXPECT_EQ(game->score, 230 + 90);
    EXPECT_EQ(takeBanners(), "");
    EXPECT_EQ(game->combos, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(game->getCrushCount(), 15);
    EXPECT_EQ(line->getLineScore(), 320);
}

}  // namespace
