// game_frame: one whole frame of a level in play (the update and the offscreen drawing at
// 720 x 1280), with the chains rolled in and a shot from each shooter now and then. Level 37 is
// the heaviest of the content pack (two chains, two shooters), 175 one of the last. A level that
// ends is started again outside the timing. Besides the mean, each run reports the frames'
// median, 99th percentile and slowest (frame_p50_ms, frame_p99_ms, frame_max_ms, in CPU time of
// the thread, so that a busy machine's waits do not count as drawing) and the draw
// calls a frame hands to SDL (and would hand to an accelerated renderer, batched), with how
// often the still part was copied or made anew.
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

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

GameScene* startLevel(velk::HeadlessEngine& engine, int level) {
    velk::Scene* scene = GameScene::createScene(level, MODE_LEVEL, {}, {0, 0});
    if (scene == nullptr) return nullptr;
    engine.runScene(scene);
    // The delayed start, the intro and the roll-in.
    engine.stepSeconds(6.0f);
    return GameScene::getRunning();
}

double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0.0;
    size_t at = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(at, sorted.size() - 1)];
}

// state.range(0): the level.
void BM_GameFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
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
    GameScene* game = startLevel(engine, level);
    if (game == nullptr) {
        state.SkipWithError("the level could not be built");
        return;
    }
    velk::OffscreenRenderer picture(720, 1280);
    velk::Director& director = engine.getDirector();
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(state.max_iterations));
    long frame = 0;
    picture.getRenderer().resetDrawCallCount();
    for (auto _ : state) {
        if (game->getState() != STATE_PLAYING && game->getState() != STATE_PREPARED) {
            state.PauseTiming();
            game = startLevel(engine, level);
            state.ResumeTiming();
            if (game == nullptr) break;
        }
        const double begin = threadMilliseconds();
        // A shot from each shooter twice a second, at the top of the screen.
        if (++frame % 30 == 0) engine.tap(velk::Vec2(frame % 60 == 0 ? 180.0f : 540.0f, 1100.0f));
        engine.step(1.0f / 60.0f);
        picture.setView(velk::Rect(velk::Vec2::ZERO, director.getVisibleSize()));
        picture.clear(velk::Color4B(0, 0, 0, 255));
        director.drawScene(picture.getRenderer());
        picture.finish();
        frames.push_back(threadMilliseconds() - begin);
    }
    std::sort(frames.begin(), frames.end());
    state.counters["frame_p50_ms"] = percentile(frames, 0.5);
    state.counters["frame_p99_ms"] = percentile(frames, 0.99);
    state.counters["frame_max_ms"] = frames.empty() ? 0.0 : frames.back();
    state.counters["draw_calls"] = static_cast<double>(picture.getRenderer().getDrawCallCount()) /
                                   static_cast<double>(std::max<long>(frame, 1));
    // What the same frames take on an accelerated renderer, where runs of one picture are one call.
    state.counters["batched_calls"] = static_cast<double>(picture.getRenderer().getBatchCount()) /
                                      static_cast<double>(std::max<long>(frame, 1));
    // Frames that copied the kept still part (background, track), and frames that made it anew.
    state.counters["still_copied"] = static_cast<double>(picture.getRenderer().getStillCopies()) /
                                     static_cast<double>(std::max<long>(frame, 1));
    state.counters["still_made"] = static_cast<double>(picture.getRenderer().getStillRebuilds()) /
                                   static_cast<double>(std::max<long>(frame, 1));
}
BENCHMARK(BM_GameFrame)->ArgName("level")->Arg(37)->Arg(175)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
