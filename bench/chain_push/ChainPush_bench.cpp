// Per-frame cost of chains being pushed: four lines of N touching balls on a long path, the
// steady push scheduled on each, one headless engine frame per iteration.
// Run: build/default/bench/chain_push/bench_chain_push

#include "chain/GameLine.h"
#include "level/PathWriter.h"

#include "engine/backend/HeadlessEngine.h"
#include "engine/core/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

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
    void rewind() {
        int i = static_cast<int>(balls.size()) - 1;
        for (Ball* ball : balls) ball->setStep(100 + 60 * i--, true);
    }
};

std::string writePath(int length) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velk_chain_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "path");
    PathData data;
    data.hasCurve = true;
    for (int k = 1; k <= length; ++k)
        data.points.emplace_back(static_cast<float>(k % 700), static_cast<float>(k / 700));
    data.length = length;
    std::ofstream(dir / "path" / "bench.xml") << PathWriter::toKeyValueDocument(data);
    velk::FileUtils::getInstance().setSearchPaths({dir.string()});
    return dir.string();
}

void FourChainsPushed(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    velk::setLogSink([](velk::LogLevel, std::string_view) {});  // no tables, no pictures: quiet
    velk::HeadlessEngine engine;
    std::string dir = writePath(n * 60 + 20000);
    velk::Scene* scene = velk::Scene::create();
    engine.runScene(scene);
    std::vector<BenchLine*> lines;
    for (int k = 0; k < 4; ++k) {
        BenchLine* line = BenchLine::make("path/bench.xml");
        scene->addChild(line);
        line->fill(n);
        line->schedule(&GameLine::pushInBall);
        lines.push_back(line);
    }
    int frames = 0;
    for (auto _ : state) {
        engine.step(1.0f / 60.0f);
        if (++frames % 10000 == 0) {
            state.PauseTiming();
            for (BenchLine* line : lines) line->rewind();
            state.ResumeTiming();
        }
    }
    state.counters["balls"] = 4.0 * n;
    // The push costs the same per ball however long the chain: compare this across the sizes.
    state.counters["per_ball"] = benchmark::Counter(
        4.0 * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    velk::resetLogSink();
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(FourChainsPushed)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
