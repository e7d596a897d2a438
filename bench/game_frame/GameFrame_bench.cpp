// game_frame: one whole frame of the heaviest level of the content pack (level 37: two chains
// and two shooters), the update and the offscreen drawing at 720 x 1280, with the chains rolled
// in and a shot in flight now and then. A level that ends is started again outside the timing.
// Run: build/default/bench/game_frame/bench_game_frame --benchmark_repetitions=5

#include "config/swCsvMgr.h"
#include "game/GameScene.h"
#include "progress/AchvData.h"
#include "progress/SectionData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/backend/HeadlessEngine.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kLevel = 37;

GameScene* startLevel(velk::HeadlessEngine& engine) {
    velk::Scene* scene = GameScene::createScene(kLevel, MODE_LEVEL, {}, {0, 0});
    if (scene == nullptr) return nullptr;
    engine.runScene(scene);
    // The delayed start, the intro and the roll-in.
    engine.stepSeconds(6.0f);
    return GameScene::getRunning();
}

void BM_GameFrame(benchmark::State& state) {
    velk::HeadlessEngine engine(velk::Size(720.0f, 1280.0f));
    const char* generated = std::getenv("VELK_GENERATED_CONTENT_DIR");
    const char* content = std::getenv("VELK_CONTENT_DIR");
    velk::FileUtils::getInstance().setSearchPaths(
        {generated != nullptr ? generated : VELK_DEFAULT_GENERATED_CONTENT_DIR,
         content != nullptr ? content : VELK_DEFAULT_CONTENT_DIR});
    velk::UserDefault::getInstance().openInMemory();
    for (const char* a : {"animation/baozha.csb", "animation/NewAnimation.csb", "animation/Icecubes.csb"})
        velk::ArmatureDataManager::getInstance().addArmatureFileInfo(a);
    velk::Random::seed(5);
    velk::Random::srand(5);
    GameScene* game = startLevel(engine);
    if (game == nullptr) {
        state.SkipWithError("level 37 could not be built");
        return;
    }
    velk::OffscreenRenderer picture(720, 1280);
    velk::Director& director = engine.getDirector();
    long frame = 0;
    for (auto _ : state) {
        if (game->getState() != STATE_PLAYING && game->getState() != STATE_PREPARED) {
            state.PauseTiming();
            game = startLevel(engine);
            state.ResumeTiming();
            if (game == nullptr) break;
        }
        // A shot from each shooter twice a second, at the top of the screen.
        if (++frame % 30 == 0) engine.tap(velk::Vec2(frame % 60 == 0 ? 180.0f : 540.0f, 1100.0f));
        engine.step(1.0f / 60.0f);
        picture.setView(velk::Rect(velk::Vec2::ZERO, director.getVisibleSize()));
        picture.clear(velk::Color4B(0, 0, 0, 255));
        director.drawScene(picture.getRenderer());
        picture.finish();
    }
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
