// The automatic player in whole levels, headless: every profile wins the first level and plays
// endless runs from stage to stage, no ball ever waits ready for more than the idle rule's two
// seconds, a bot that only swaps is caught by that rule, and over a fixed sample of levels the
// stronger profiles win more.

#include "bot/AutoPlayer.h"

#include "bot/PlayerKit.h"
#include "chain/Ball.h"
#include "chain/GameLine.h"
#include "dialog/BaseDialog.h"
#include "game/GameScene.h"
#include "shooter/Emitter.h"
#include "tests/support/GameFixture.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/services/Random.h"
#include "engine/ui/TextureCache.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The idle rule: no ball waits ready longer than this while a chain ball can be hit.
constexpr float kIdleRule = 2.0f;

bool dialogOpen(const GameScene& game) {
    auto hasDialog = [](const velk::Node* node) {
        for (const velk::Node* child : node->getChildren()) {
            if (dynamic_cast<const BaseDialog*>(child) != nullptr) return true;
        }
        return false;
    };
    const velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    return (running != nullptr && hasDialog(running)) || hasDialog(&game) ||
           game.getChildByName("aimImg") != nullptr;
}

// Watches a level the way the idle rule reads it, independently of any player: a ball is ready
// while the level plays, no dialog is up, a shooter holds a ball and a chain ball on the screen
// can be hit; every shot ends the wait.
class IdleWatch {
public:
    void observe(const GameScene& game, float dt) {
        if (game.getShotCount() != shots || !ready(game)) {
            shots = game.getShotCount();
            waiting = 0.0f;
            return;
        }
        waiting += dt;
        longest = std::max(longest, waiting);
    }
    float longest = 0.0f;

private:
    static bool ready(const GameScene& game) {
        if (game.getState() != STATE_PLAYING || game.isGamePaused() || dialogOpen(game)) return false;
        bool loaded = false;
        for (const auto& e : game.getEmitters()) loaded = loaded || e->getB1() != nullptr;
        if (!loaded) return false;
        const velk::Size screen = velk::Director::getInstance()->getVisibleSize();
        for (const auto& line : game.getLines()) {
            for (const Ball* b : line->getBalls()) {
                const velk::Vec2 at = b->getWorldPosition();
                if (b->getStep() > 30 && !line->isHiddenByOverlay(b) && at.x >= 0 && at.y >= 0 &&
                    at.x <= screen.width && at.y <= screen.height)
                    return true;
            }
        }
        return false;
    }
    int shots = 0;
    float waiting = 0.0f;
};

// A bot that never fires: it taps its shooter to swap, over and over.
class AlwaysSwapping : public velk::Node {
public:
    static AlwaysSwapping* create() { return velk::createWithInit<AlwaysSwapping>(); }
    bool init() override {
        if (!Node::init()) return false;
        scheduleUpdate();
        return true;
    }
    void update(float dt) override {
        waited += dt;
        GameScene* game = GameScene::getRunning();
        if (waited < 0.3f || game == nullptr || game->getState() != STATE_PLAYING ||
            game->getEmitters().empty())
            return;
        waited = 0.0f;
        const velk::Vec2 at = game->getEmitters().front()->getEmitterWorldPos();
        auto& events = velk::Director::getInstance()->getEventDispatcher();
        events.dispatchTouch(velk::EventTouch::EventCode::BEGAN, 96, at);
        events.dispatchTouch(velk::EventTouch::EventCode::ENDED, 96, at);
    }

private:
    float waited = 0.0f;
};

struct Result {
    bool won = false;
    bool lost = false;
    float longestReady = 0.0f;  // by the idle watch
    int shots = 0;
    // Pictures decoded in frames that begin and end in play.
    uint64_t decodedInPlay = 0;
};

class AutoPlayerTest : public GameFixture {
protected:
    // Plays a level from a fresh profile with the given player (an AutoPlayer of `profile`, or
    // `other`), with the kit a player there owns, for at most `seconds` of play.
    // A fresh profile on the content pack, with the animations a level started directly needs.
    void freshStart(uint32_t seed) {
        useContent();
        for (const char* a : {"animation/baozha.csb", "animation/NewAnimation.csb", "animation/Icecubes.csb",
                              "animation/gift.csb", "animation/jinbidiaoluo.csb"})
            velk::ArmatureDataManager::getInstance().addArmatureFileInfo(a);
        velk::Random::seed(seed);
        velk::Random::srand(seed);
    }

    Result play(int level, const std::string& profile, uint32_t seed, velk::Node* other = nullptr,
                float seconds = 240.0f) {
        freshStart(seed);
        PlayerKit kit = PlayerKit::forLevel(level);
        kit.apply();
        velk::Scene* scene = GameScene::createScene(level, MODE_LEVEL, kit.props, kit.skills);
        EXPECT_NE(scene, nullptr);
        if (scene == nullptr) return {};
        BotProfile bot;
        EXPECT_TRUE(other != nullptr || BotProfile::named(profile, bot)) << profile;
        scene->addChild(other != nullptr ? other : AutoPlayer::create(bot, seed));
        director().replaceScene(scene);
        engine.step(kFrame);

        Result r;
        IdleWatch watch;
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            const bool wasPlaying =
                GameScene::getRunning() != nullptr && GameScene::getRunning()->getState() == STATE_PLAYING;
            const uint64_t loads = velk::TextureCache::getInstance().getLoadCount();
            engine.step(kFrame);
            GameScene* game = GameScene::getRunning();
            if (game == nullptr) continue;
            if (wasPlaying && game->getState() == STATE_PLAYING)
                r.decodedInPlay += velk::TextureCache::getInstance().getLoadCount() - loads;
            watch.observe(*game, kFrame);
            r.shots = game->getShotCount();
            r.won = child("WinDialog") != nullptr || child("LevelUpDialog") != nullptr;
            r.lost = child("FailDialog") != nullptr;
            if (r.won || r.lost) break;
        }
        r.longestReady = watch.longest;
        return r;
    }
};

TEST_F(AutoPlayerTest, EachProfileWinsTheFirstLevel) {
    for (const std::string& profile : BotProfile::names()) {
        Result r = play(1, profile, 1);
        EXPECT_TRUE(r.won) << profile << " after " << r.shots << " shots";
        EXPECT_LE(r.longestReady, kIdleRule) << profile;
    }
}

TEST_F(AutoPlayerTest, NoBallWaitsReadyLongerThanTheIdleRule) {
    // One level of each aim: crush count, colour, waves, a time limit, a shot limit, and a
    // level late enough for skills and props.
    const struct {
        int level;
        const char* kind;
    } levels[] = {{1, "crush count"}, {3, "colour"},     {5, "waves"},
                  {6, "time limit"},  {8, "shot limit"}, {139, "late, with skills"}};
    for (const auto& l : levels) {
        for (const std::string& profile : BotProfile::names()) {
            Result r = play(l.level, profile, 3);
            EXPECT_LE(r.longestReady, kIdleRule) << "level " << l.level << " (" << l.kind << "), " << profile;
            EXPECT_GT(r.shots, 0) << "level " << l.level;
        }
    }
}

TEST_F(AutoPlayerTest, PlayDecodesNoPictureAfterTheLevelStarts) {
    // Two chains and two shooters; a late level with skills and props in its kit.
    for (int level : {55, 139, 175}) {
        Result r = play(level, "expert", 5, nullptr, 120.0f);
        EXPECT_GT(r.shots, 10) << "level " << level;
        EXPECT_EQ(r.decodedInPlay, 0u) << "level " << level;
    }
}

TEST_F(AutoPlayerTest, SwapsWhenOnlyTheNextBallMatchesTheChainAndNeverTapsWhilePaused) {
    freshStart(11);
    velk::Scene* level = GameScene::createScene(1, MODE_LEVEL, {}, {0, 0});
    ASSERT_NE(level, nullptr);
    director().replaceScene(level);
    engine.step(kFrame);
    GameScene* game = GameScene::getRunning();
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 600 && game->getState() != STATE_PLAYING; ++i) engine.step(kFrame);
    ASSERT_EQ(game->getState(), STATE_PLAYING);
    engine.stepSeconds(3.0f);

    std::vector<int> present;
    for (const auto& line : game->getLines())
        for (const Ball* b : line->getBalls()) present.push_back(b->getType());
    int absent = BALL_CYAN;
    while (absent < BALL_YELLOW && std::count(present.begin(), present.end(), absent) != 0) ++absent;
    ASSERT_EQ(std::count(present.begin(), present.end(), absent), 0);
    Emitter* emitter = game->getEmitters().front().get();
    emitter->changeB1(static_cast<Ball_Type>(absent));
    emitter->changeB2(static_cast<Ball_Type>(present.front()));

    // Not in the scene: only the actions asked for here.
    velk::RefPtr<AutoPlayer> player(AutoPlayer::create());
    ASSERT_TRUE(player->act());
    EXPECT_EQ(emitter->getB1()->getType(), present.front());
    EXPECT_EQ(emitter->getB2()->getType(), absent);
    EXPECT_EQ(game->getShotCount(), 0);
    engine.stepSeconds(0.5f);
    ASSERT_TRUE(player->act());
    EXPECT_EQ(game->getShotCount(), 1) << "the ball of a chain colour is shot";

    game->_pause();
    EXPECT_FALSE(player->act()) << "nothing while paused";
}

TEST_F(AutoPlayerTest, AnEndlessRunGoesFromStageToStageAndNeverHangsAtAStageUp) {
    // With seed 4 each profile once crossed a stage target while a refill rolled in, and the
    // stage-up was undone under its banner.
    for (const std::string& name : BotProfile::names()) {
        SCOPED_TRACE(name);
        BotProfile profile;
        ASSERT_TRUE(BotProfile::named(name, profile));
        freshStart(4);
        velk::Scene* run = GameScene::createScene(1, MODE_ENDLESS, {}, {0, 0});
        ASSERT_NE(run, nullptr);
        run->addChild(AutoPlayer::create(profile, 4));
        director().replaceScene(run);
        engine.step(kFrame);
        auto* game = dynamic_cast<GameScene*>(child("GameScene"));
        ASSERT_NE(game, nullptr);
        // A minute and a half of play. While the stage-complete banner is up the run stays in
        // its stage-up, and once it plays again the lock is gone.
        int hungAt = -1;
        for (int frame = 0; frame < 90 * 60 && hungAt < 0 && child("LoseDialog") == nullptr; ++frame) {
            engine.step(kFrame);
            const bool banner = child("CompleteDialog") != nullptr;
            if ((banner && game->getState() != STATE_STAGE_UP) ||
                (game->getState() == STATE_PLAYING && game->isLocked()))
                hungAt = frame;
        }
        EXPECT_EQ(hungAt, -1) << "stage " << game->getLevelId();
        EXPECT_GE(game->getLevelId(), 2);
    }
}

TEST_F(AutoPlayerTest, ABotThatOnlySwapsIsCaughtByTheIdleRule) {
    Result r = play(1, "", 1, AlwaysSwapping::create(), 20.0f);
    EXPECT_EQ(r.shots, 0);
    EXPECT_GT(r.longestReady, kIdleRule);
}

TEST_F(AutoPlayerTest, StrongerProfilesWinMoreOfAFixedSampleOfLevels) {
    // Twenty levels spread over the pack, one seed each.
    int wins[3] = {0, 0, 0};
    const std::vector<std::string> profiles = {"novice", "casual", "expert"};
    for (int level = 5; level <= 180; level += 9) {
        for (size_t p = 0; p < profiles.size(); ++p) {
            if (play(level, profiles[p], 1).won) ++wins[p];
        }
    }
    EXPECT_LT(wins[0], wins[1]) << "novice " << wins[0] << ", casual " << wins[1];
    EXPECT_LT(wins[1], wins[2]) << "casual " << wins[1] << ", expert " << wins[2];
}

}  // namespace
