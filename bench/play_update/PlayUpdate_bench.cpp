// play_update: the update of a level in play, the way `velk --headless` runs it (no drawing).
//
// BM_PlayUpdate: games of the automatic player are recorded once (five seeds, each to its end),
// then replayed without the player, so that only the game's own work is measured: the time of
// every frame (median, p99, p99.9 and the worst; play_ for the frames that begin in play, without
// the level's start, stage-ups and the closing dialogs; stage_up_ for the frames of an endless
// stage-up), frames per second (play_: of the frames in play), and heap allocations per
// frame, over all frames and over steady ones (in play, nothing shot, crushed, created or scored,
// no timer, per-frame update or node's actions started or ended). Each replay must end on its recorded state
// hash.
// BM_BotPlay: the same levels with the automatic player deciding every frame, as
// `velk --headless --level N --autoplay` plays them: frames per second with the player.
//
// Levels 37 and 175 (two chains, two shooters) and an endless run (level 0 below).
// Run: build/default/bench/play_update/bench_play_update --benchmark_repetitions=5
//      (min, median and max over the repetitions follow them)

#include "app/DirectStart.h"
#include "app/GameApp.h"
#include "app/LoadingScene.h"
#include "bot/AutoPlayer.h"
#include "chain/GameLine.h"
#include "game/GameScene.h"
#include "platform/DesktopHost.h"
#include "replay/ContentHash.h"
#include "replay/Recording.h"
#include "replay/Replayer.h"
#include "replay/RunSession.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/backend/HeadlessEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <vector>

// ---- counting every heap allocation while a frame is stepped ----------------------------

namespace {
bool counting = false;
long allocations = 0;

void* allocate(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kEndless = 0;
constexpr int kGames = 5;
constexpr int kGameFrameLimit = 36000;  // ten minutes of play
constexpr int64_t kClockStart = 1704110400LL * 1000000;
// A game in which nothing has changed for this many frames (a minute) is stuck: the player's
// part ends there.
constexpr long kStuckFrames = 3600;

// What a frame changed, to tell steady frames from eventful ones: a steady frame shoots,
// crushes, creates and scores nothing and starts or ends no timer, no per-frame update and no
// node's actions.
struct Look {
    int state = 0;
    int shots = 0;
    int crushed = 0;
    int score = 0;
    int created = 0;
    size_t timers = 0;
    size_t updating = 0;
    size_t acting = 0;
    bool operator==(const Look& other) const = default;
};

Look look(const GameScene* game) {
    Look l;
    velk::Director* director = velk::Director::getInstance();
    l.timers = director->getScheduler().getTimerCount();
    l.updating = director->getScheduler().getUpdateCount();
    l.acting = director->getActionManager().getTargetCount();
    if (game == nullptr) return l;
    l.state = game->getState();
    l.shots = game->getShotCount();
    l.crushed = game->getCrushCount();
    l.score = game->getRunScore();
    for (const velk::RefPtr<GameLine>& line : game->getLines()) l.created += line->getCreatedCount();
    return l;
}

// A fresh engine and the game started over the level map as the program starts it.
class Run {
public:
    Run(int level, uint32_t seed)
        : engine(velk::Size(GameApp::kWindowWidth, GameApp::kWindowHeight), velk::Size(720.0f, 1280.0f),
                 velk::ResolutionPolicy::FIXED_WIDTH) {
        velk::Random::seed(seed);
        velk::Random::srand(seed);
        velk::HostBridge::getInstance().setHost(std::make_unique<DesktopHost>());
        velk::UserDefault::getInstance().openInMemory();
        const char* generated = std::getenv("VELK_GENERATED_CONTENT_DIR");
        const char* content = std::getenv("VELK_CONTENT_DIR");
        velk::FileUtils::getInstance().setSearchPaths(
            {generated != nullptr ? generated : VELK_DEFAULT_GENERATED_CONTENT_DIR,
             content != nullptr ? content : VELK_DEFAULT_CONTENT_DIR});
        for (const std::string& name : LoadingScene::animationFiles())
            velk::ArmatureDataManager::getInstance().addArmatureFileInfo(name);
        session.startFrameClock(kClockStart, kFrameTime);
        start.program = "bench_play_update";
        start.content = ContentHash::toText(ContentHash::ofSearchPaths());
        start.dt = kFrameTime;
        start.start.scene = level == kEndless ? "endless" : "level";
        start.start.level = level;
        start.start.seed = seed;
        start.start.clockMicros = kClockStart;
        GameApp::createApplication().onLaunch();
        velk::Random::seed(seed);
        velk::Random::srand(seed);
        game =
            level == kEndless ? DirectStart::start(1, MODE_ENDLESS) : DirectStart::start(level, MODE_LEVEL);
        start.start.frame = engine.getDirector().getFrameSize();
    }
    ~Run() {
        velk::Director::getInstance()->reset();
        GameApp::destroyApplication();
    }

    velk::HeadlessEngine engine;
    RunSession session;
    Recording start;
    velk::Scene* game = nullptr;
};

std::string recordingPath(int level, int game) {
    return (std::filesystem::temp_directory_path() /
            ("velk-bench-" + std::to_string(getpid()) + "-" + std::to_string(level) + "-" +
             std::to_string(game) + ".rec"))
        .string();
}

// The player's games of a level, recorded once per process.
const std::vector<Recording>& recordedGames(int level) {
    static std::map<int, std::vector<Recording>> games;
    auto found = games.find(level);
    if (found != games.end()) return found->second;
    std::vector<Recording>& list = games[level];
    for (int i = 0; i < kGames; ++i) {
        const std::string path = recordingPath(level, i);
        {
            Run run(level, static_cast<uint32_t>(100 + i));
            std::string error;
            run.start.start.autoplay = true;
            if (run.game == nullptr || !run.session.recordTo(path, run.start, error)) continue;
            run.game->addChild(AutoPlayer::create());
            run.session.reportTo("", std::nullopt, true);
            long unchanged = 0;
            for (int frame = 0; frame < kGameFrameLimit && unchanged < kStuckFrames; ++frame) {
                const Look before = look(GameScene::getRunning());
                run.engine.step(kFrameTime);
                if (!run.session.afterFrame()) break;
                unchanged = look(GameScene::getRunning()) == before ? unchanged + 1 : 0;
            }
            run.session.finish();
        }
        std::string error;
        if (std::optional<Recording> recording = Recording::load(path, error))
            list.push_back(std::move(*recording));
        std::filesystem::remove(path);
    }
    return list;
}

double percentile(const std::vector<double>& sorted, double share) {
    if (sorted.empty()) return 0.0;
    size_t at = static_cast<size_t>(share * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(at, sorted.size() - 1)];
}

// Frame times, allocations and steadiness, gathered frame by frame, then reported as counters.
class FrameLog {
public:
    FrameLog() {
        _micros.reserve(1 << 22);
        _playMicros.reserve(1 << 22);
        _playCpuMicros.reserve(1 << 22);
    }

    void frame(double micros, double cpuMicros, long allocated, bool inPlay, bool stageUp, bool steady) {
        _micros.push_back(micros);
        if (inPlay) {
            _playMicros.push_back(micros);
            _playCpuMicros.push_back(cpuMicros);
            _playSeconds += micros * 1e-6;
        }
        if (stageUp) _stageUpCpuMost = std::max(_stageUpCpuMost, cpuMicros);
        _seconds += micros * 1e-6;
        _allocated += allocated;
        _most = std::max(_most, allocated);
        if (steady) {
            ++_steadyFrames;
            _steadyAllocated += allocated;
        }
    }

    void report(benchmark::State& state) {
        std::sort(_micros.begin(), _micros.end());
        std::sort(_playMicros.begin(), _playMicros.end());
        std::sort(_playCpuMicros.begin(), _playCpuMicros.end());
        const double frames = static_cast<double>(_micros.size());
        state.counters["median_us"] = percentile(_micros, 0.5);
        state.counters["p99_us"] = percentile(_micros, 0.99);
        state.counters["p99.9_us"] = percentile(_micros, 0.999);
        state.counters["max_us"] = _micros.empty() ? 0.0 : _micros.back();
        state.counters["play_p99.9_us"] = percentile(_playMicros, 0.999);
        state.counters["play_max_us"] = _playMicros.empty() ? 0.0 : _playMicros.back();
        state.counters["play_cpu_p99.9_us"] = percentile(_playCpuMicros, 0.999);
        state.counters["play_cpu_max_us"] = _playCpuMicros.empty() ? 0.0 : _playCpuMicros.back();
        state.counters["frames_per_s"] = _seconds > 0.0 ? frames / _seconds : 0.0;
        state.counters["play_frames_per_s"] =
            _playSeconds > 0.0 ? static_cast<double>(_playMicros.size()) / _playSeconds : 0.0;
        state.counters["stage_up_cpu_max_us"] = _stageUpCpuMost;
        state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(_allocated) / frames : 0.0;
        state.counters["steady_allocs_per_frame"] =
            _steadyFrames > 0 ? static_cast<double>(_steadyAllocated) / static_cast<double>(_steadyFrames)
                              : 0.0;
        state.counters["max_allocs"] = static_cast<double>(_most);
        state.counters["steady_share"] = frames > 0 ? static_cast<double>(_steadyFrames) / frames : 0.0;
    }

private:
    std::vector<double> _micros;
    std::vector<double> _playMicros;  // frames that begin in play
    // The same frames in the thread's own time: on a busy machine the wall clock also counts
    // the time the thread was not running.
    std::vector<double> _playCpuMicros;
    double _seconds = 0.0;
    double _playSeconds = 0.0;
    double _stageUpCpuMost = 0.0;  // frames that begin in an endless stage-up
    long _allocated = 0, _steadyAllocated = 0, _steadyFrames = 0, _most = 0;
};

double threadMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

// VELK_BENCH_SLOW_US: frames in play or in a stage-up that take longer (thread time) are told on stderr, with
// what they changed.
double slowMicros() {
    static const double limit = [] {
        const char* text = std::getenv("VELK_BENCH_SLOW_US");
        return text != nullptr ? std::atof(text) : 1e30;
    }();
    return limit;
}

// One frame timed and counted: what is done before it (the replay's input) and the step.
template <typename Before>
void timedFrame(velk::HeadlessEngine& engine, Before before, FrameLog& log) {
    const Look was = look(GameScene::getRunning());
    allocations = 0;
    counting = true;
    const double cpuStart = threadMicros();
    const auto start = std::chrono::steady_clock::now();
    before();
    engine.step(kFrameTime);
    const auto end = std::chrono::steady_clock::now();
    const double cpu = threadMicros() - cpuStart;
    counting = false;
    const Look is = look(GameScene::getRunning());
    const bool steady = was.state == STATE_PLAYING && was == is;
    const bool inPlay = was.state == STATE_PLAYING;
    const bool stageUp = was.state == STATE_STAGE_UP;
    if ((inPlay || stageUp) && cpu > slowMicros())
        std::fprintf(stderr,
                     "slow frame %.0f us: shots %d->%d crushed %d->%d score %d->%d created %d->%d timers "
                     "%zu->%zu updates %zu->%zu acting %zu->%zu allocations %ld\n",
                     cpu, was.shots, is.shots, was.crushed, is.crushed, was.score, is.score, was.created,
                     is.created, was.timers, is.timers, was.updating, is.updating, was.acting, is.acting,
                     allocations);
    log.frame(std::chrono::duration<double, std::micro>(end - start).count(), cpu, allocations, inPlay,
              stageUp, steady);
}

void BM_PlayUpdate(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::vector<Recording>& games = recordedGames(level);
    if (games.empty()) {
        state.SkipWithError("no game could be recorded");
        return;
    }
    FrameLog log;
    size_t next = 0;
    std::unique_ptr<Replayer> replayer;
    std::unique_ptr<Run> run;
    long replays = 0;
    bool replaying = false;
    std::string summary;
    for (auto _ : state) {
        if (!replaying) {
            state.PauseTiming();
            if (replayer && !replayer->finish(summary)) {
                state.SkipWithError(("a replay did not end as recorded: " + summary).c_str());
                break;
            }
            const Recording& recording = games[next++ % games.size()];
            replayer.reset();
            run.reset();
            run = std::make_unique<Run>(level, recording.start.seed);
            replayer = std::make_unique<Replayer>(recording);
            replayer->attach();
            ++replays;
            state.ResumeTiming();
        }
        timedFrame(
            run->engine, [&] { replaying = replayer->beforeFrame(); }, log);
        run->session.afterFrame();
    }
    replayer.reset();
    run.reset();
    log.report(state);
    state.counters["replays"] = static_cast<double>(replays);
}

void BM_BotPlay(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    FrameLog log;
    std::unique_ptr<Run> run;
    long unchanged = kStuckFrames;
    uint32_t seed = 100;
    for (auto _ : state) {
        GameScene* game = GameScene::getRunning();
        if (game == nullptr || game->getState() == STATE_OVER || unchanged >= kStuckFrames) {
            state.PauseTiming();
            run.reset();
            run = std::make_unique<Run>(level, seed++);
            run->game->addChild(AutoPlayer::create());
            unchanged = 0;
            state.ResumeTiming();
        }
        const Look before = look(GameScene::getRunning());
        timedFrame(
            run->engine, [] {}, log);
        run->session.afterFrame();
        unchanged = look(GameScene::getRunning()) == before ? unchanged + 1 : 0;
    }
    run.reset();
    log.report(state);
}

double smallest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double largest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// Both play the same levels and report the spread of their frames alike.
void playedLevels(benchmark::internal::Benchmark* b) {
    b->ArgName("level")
        ->Arg(37)
        ->Arg(175)
        ->Arg(kEndless)
        ->MinTime(2.0)
        ->Unit(benchmark::kMicrosecond)
        ->ComputeStatistics("min", smallest)
        ->ComputeStatistics("max", largest);
}

BENCHMARK(BM_PlayUpdate)->Apply(playedLevels);
BENCHMARK(BM_BotPlay)->Apply(playedLevels);

}  // namespace

BENCHMARK_MAIN();
