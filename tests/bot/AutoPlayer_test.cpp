// The automatic player wins the first level of the content pack on its own and plays endless
// runs from stage to stage.

#include "bot/AutoPlayer.h"

#include "bot/BotProfile.h"
#include "chain/Ball.h"
#include "chain/GameLine.h"
#include "config/swCsvMgr.h"
#include "game/GameScene.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/SkillData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "shooter/Emitter.h"
#include "tests/support/FreshGameTest.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/assets/LayoutReader.h"
#include "engine/core/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/services/AnalyticsRecorder.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/FontMap.h"

#include <cstdlib>
#include <set>
#include <string>

namespace {

// Open fonts stay in the font map until it is reset; closing them last keeps the leak report clean.
class FontCleanup : public ::testing::Environment {
public:
    void TearDown() override { velk::FontMap::getInstance().reset(); }
};
const ::testing::Environment* const kFontCleanup = ::testing::AddGlobalTestEnvironment(new FontCleanup);

class AutoPlayerTest : public FreshGameTest {
protected:
    AutoPlayerTest() {
        std::vector<std::string> paths;
        if (const char* generated = std::getenv("VELK_GENERATED_CONTENT_DIR")) paths.push_back(generated);
        if (const char* content = std::getenv("VELK_CONTENT_DIR")) paths.push_back(content);
        velk::FileUtils::getInstance().setSearchPaths(paths);
        for (const char* a : {"animation/baozha.csb", "animation/NewAnimation.csb", "animation/Icecubes.csb",
                              "animation/gift.csb", "animation/jinbidiaoluo.csb"})
            velk::ArmatureDataManager::getInstance().addArmatureFileInfo(a);
        velk::AnalyticsRecorder::install();
        velk::Random::seed(11);
        velk::Random::srand(11);
    }
    velk::Node* child(const std::string& name) const {
        velk::Scene* running = velk::Director::getInstance()->getRunningScene();
        return running != nullptr ? running->getChildByName(name) : nullptr;
    }
};

TEST_F(AutoPlayerTest, WinsTheFirstLevelAndTheResultShows) {
    velk::Scene* level = GameScene::createScene(1, MODE_LEVEL, {}, {0, 0});
    ASSERT_NE(level, nullptr);
    AutoPlayer* player = AutoPlayer::create();
    ASSERT_NE(player, nullptr);
    level->addChild(player);
    director().pushScene(level);
    engine.step(1.0f / 60.0f);
    auto* game = dynamic_cast<GameScene*>(child("GameScene"));
    ASSERT_NE(game, nullptr);

    // Three minutes of play at most.
    bool result = false;
    for (int frame = 0; frame < 180 * 60 && !result; ++frame) {
        engine.step(1.0f / 60.0f);
        result = child("WinDialog") != nullptr || child("LevelUpDialog") != nullptr;
        ASSERT_EQ(child("FailDialog"), nullptr) << "lost after " << player->getTapCount() << " taps";
    }
    EXPECT_TRUE(result) << "state " << game->getState() << ", score " << game->getScore() << " of "
                        << game->getTargetScore() << ", " << player->getTapCount() << " taps";
    EXPECT_GT(game->getCrushCount(), 0);
    // No taps once the result is up.
    int taps = player->getTapCount();
    engine.stepSeconds(2.0f);
    EXPECT_EQ(player->getTapCount(), taps);
}

TEST_F(AutoPlayerTest, AnEndlessRunGoesFromStageToStageAndNeverHangsAtAStageUp) {
    // With seed 4 each profile once crossed a stage target while a refill rolled in, and the
    // stage-up was undone under its banner.
    for (const std::string& name : BotProfile::names()) {
        SCOPED_TRACE(name);
        BotProfile profile;
        ASSERT_TRUE(BotProfile::named(name, profile));
        velk::Random::seed(4);
        velk::Random::srand(4);
        velk::Scene* run = GameScene::createScene(1, MODE_ENDLESS, {}, {0, 0});
        ASSERT_NE(run, nullptr);
        run->addChild(AutoPlayer::create(profile, 4));
        director().replaceScene(run);
        engine.step(1.0f / 60.0f);
        auto* game = dynamic_cast<GameScene*>(child("GameScene"));
        ASSERT_NE(game, nullptr);
        // A minute and a half of play. While the stage-complete banner is up the run stays in
        // its stage-up, and once it plays again the lock is gone.
        int hungAt = -1;
        for (int frame = 0; frame < 90 * 60 && hungAt < 0 && child("LoseDialog") == nullptr; ++frame) {
            engine.step(1.0f / 60.0f);
            const bool banner = child("CompleteDialog") != nullptr;
            if ((banner && game->getState() != STATE_STAGE_UP) ||
                (game->getState() == STATE_PLAYING && game->isLocked()))
                hungAt = frame;
        }
        EXPECT_EQ(hungAt, -1) << "stage " << game->getLevelId();
        EXPECT_GE(game->getLevelId(), 2);
    }
}

TEST_F(AutoPlayerTest, SwapsWhenNoChainBallHasTheShootersColour) {
    velk::Scene* level = GameScene::createScene(1, MODE_LEVEL, {}, {0, 0});
    ASSERT_NE(level, nullptr);
    director().pushScene(level);
    engine.step(1.0f / 60.0f);
    auto* game = dynamic_cast<GameScene*>(child("GameScene"));
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 600 && game->getState() != STATE_PLAYING; ++i) engine.step(1.0f / 60.0f);
    ASSERT_EQ(game->getState(), STATE_PLAYING);
    engine.stepSeconds(3.0f);

    std::set<int> present;
    for (const auto& line : game->getLines())
        for (const Ball* b : line->getBalls()) present.insert(b->getType());
    int absent = BALL_CYAN;
    while (absent < BALL_YELLOW && present.count(absent) != 0) ++absent;
    ASSERT_EQ(present.count(absent), 0u);
    Emitter* emitter = game->getEmitters().front().get();
    emitter->changeB1(static_cast<Ball_Type>(absent));
    emitter->changeB2(static_cast<Ball_Type>(*present.begin()));

    // Not in the scene: only the taps asked for here.
    velk::RefPtr<AutoPlayer> player(AutoPlayer::create());
    ASSERT_TRUE(player->act());
    EXPECT_EQ(emitter->getB1()->getType(), *present.begin());
    EXPECT_EQ(emitter->getB2()->getType(), absent);
    EXPECT_EQ(game->getFlyingBallCount(), 0u);
    EXPECT_EQ(game->getShotCount(), 0);
    engine.stepSeconds(0.5f);
    ASSERT_TRUE(player->act());
    EXPECT_EQ(game->getShotCount(), 1) << "a ball of its colour is shot at";

    game->_pause();
    EXPECT_FALSE(player->act()) << "nothing while paused";
}

}  // namespace
