// A whole run from the map: the automatic player starts the game as a phone does and plays on
// through the map, the start dialogs, the levels and the dialogs after them.

#include "app/GameApp.h"
#include "bot/AutoPlayer.h"
#include "platform/DesktopHost.h"
#include "progress/SectionData.h"
#include "progress/UserData.h"
#include "tests/support/FreshGame.h"

#include "engine/backend/HeadlessEngine.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Random.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class WholeRunTest : public ::testing::Test {
protected:
    WholeRunTest() { velk::HostBridge::getInstance().setHost(std::make_unique<DesktopHost>()); }
    ~WholeRunTest() override {
        player.reset();
        GameApp::destroyApplication();
    }

    // The desktop window's frame, as the program runs the game.
    velk::HeadlessEngine engine{velk::Size(GameApp::kWindowWidth, GameApp::kWindowHeight),
                                velk::Size(720.0f, 1280.0f), velk::ResolutionPolicy::FIXED_WIDTH};
    FreshGame fresh;
    velk::RefPtr<AutoPlayer> player;
};

TEST_F(WholeRunTest, TheAutomaticPlayerPlaysOnFromTheMap) {
    ASSERT_TRUE(GameApp::createApplication().onLaunch());
    velk::Random::seed(2);
    velk::Random::srand(2);
    BotProfile expert;
    ASSERT_TRUE(BotProfile::named("expert", expert));
    player = AutoPlayer::create(expert, 2);
    player->follow();

    // Eight minutes of the game: the splash, the map, and level after level.
    SectionData* sections = SectionData::CreateInstance();
    for (int frame = 0; frame < 8 * 60 * 60 && sections->getSectionPassStar(5) == 0; ++frame)
        engine.step(1.0f / 60.0f);

    EXPECT_GE(sections->getCurSection(), 6) << "levels passed from the map";
    for (int level = 1; level < 6; ++level) EXPECT_GT(sections->getSectionPassStar(level), 0) << level;
    EXPECT_GT(player->getShotCount(), 0);
    EXPECT_FALSE(player->getPilot().isStuck());
    EXPECT_GT(UserData::CreateInstance()->getGold(), 0) << "the stars' gold was collected";
}

}  // namespace
