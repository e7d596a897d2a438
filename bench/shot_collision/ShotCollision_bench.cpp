// Per-frame cost of the shot queries: 20 flying balls offered to four chains of 100 balls
// (the hit test of each line, as the game scene does every frame) plus the aim-line queries of
// two shooters (the nearest chain ball on each aim segment over every line).
// Run: build/default/bench/shot_collision/bench_shot_collision --benchmark_repetitions=10

#include "chain/GameLine.h"
#include "game/GameScene.h"
#include "level/PathWriter.h"

#include "engine/backend/HeadlessEngine.h"
#include "engine/core/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

class BenchLine : public GameLine {
public:
    static BenchLine* make(const std::string& path) {
        auto* line = new BenchLine();
        if (!line->initWithFile(path, 1, 0, 0, 60.0f, MODE_LEVEL)) {
            line->release();
            return nullptr;
        }
        line->autorelease();
        return line;
    }
    // n touching balls, the tail on step 100.
    void fill(int n) {
        for (int i = n - 1; i >= 0; --i) {
            Ball* ball = Ball::create(static_cast<Ball_Type>(1 + i % 4));
            addChild(ball, 500);
            balls.push_back(ball);
            ball->setStep(100 + 60 * i, true);
        }
    }
};

class BenchScene : public GameScene {
public:
    static BenchScene* make() {
        auto* scene = new BenchScene();
        scene->init();
        scene->autorelease();
        return scene;
    }
};

// A path winding over the screen in rows 700 pixels long and 70 apart.
std::string writePath(int length) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velk_shot_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "path");
    PathData data;
    data.hasCurve = true;
    for (int k = 1; k <= length; ++k) {
        int row = k / 700;
        int along = k % 700;
        float x = static_cast<float>(row % 2 == 0 ? along : 700 - along) + 10.0f;
        data.points.emplace_back(x, 100.0f + 70.0f * static_cast<float>(row));
    }
    data.length = length;
    std::ofstream(dir / "path" / "bench.xml") << PathWriter::toKeyValueDocument(data);
    velk::FileUtils::getInstance().setSearchPaths({dir.string()});
    return dir.string();
}

void ShotQueriesPerFrame(benchmark::State& state) {
    velk::setLogSink([](velk::LogLevel, std::string_view) {});  // no tables, no pictures: quiet
    velk::HeadlessEngine engine;
    std::string dir = writePath(100 * 60 + 200);
    velk::Scene* scene = velk::Scene::create();
    engine.runScene(scene);
    BenchScene* game = BenchScene::make();
    scene->addChild(game);
    for (int k = 0; k < 4; ++k) {
        BenchLine* line = BenchLine::make("path/bench.xml");
        game->addChild(line);
        line->setPosition(static_cast<float>(k) * 3.0f, static_cast<float>(k) * 17.0f);
        line->fill(100);
        game->addLine(line);
    }
    // Flying balls spread over the window, a few of them touching a chain.
    velk::Random::seed(3);
    std::vector<Ball*> flying;
    for (int i = 0; i < 20; ++i) {
        Ball* ball = Ball::create(BALL_RED);
        game->addChild(ball, 600);
        ball->setPosition(static_cast<float>(velk::Random::uniform(0, 720)),
                          static_cast<float>(velk::Random::uniform(0, 1280)));
        flying.push_back(ball);
    }
    const velk::Vec2 shooters[] = {velk::Vec2(200.0f, 1100.0f), velk::Vec2(520.0f, 1100.0f)};
    int hits = 0;
    float angle = 0.0f;
    for (auto _ : state) {
        for (Ball* ball : flying) {
            for (const velk::RefPtr<GameLine>& line : game->getLines()) {
                if (line->checkCollision(ball) != line->getBalls().end()) {
                    ++hits;
                    break;
                }
            }
        }
        angle += 0.01f;
        for (const velk::Vec2& from : shooters) {
            velk::Vec2 to = from + velk::Vec2(std::sin(angle), -std::cos(angle)) * 1280.0f;
            benchmark::DoNotOptimize(game->getNearPos(from, to));
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["chain_balls"] = 400;
    state.counters["flying"] = 20;
    velk::resetLogSink();
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(ShotQueriesPerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
