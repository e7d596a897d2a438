// velk: the desktop program. By default it starts the game as the phone does: the loading
// screen, the entry advertisement of the desktop host, then the level map.
//
// Usage: velk [options]; `velk --help` prints every option and the exit codes (the table in
// VelkOptions.cpp is the one list of them).

#include "app/ContentPack.h"
#include "app/DirectStart.h"
#include "app/GameApp.h"
#include "app/LoadingScene.h"
#include "bot/AutoPlayer.h"
#include "bot/PlayerKit.h"
#include "config/swCsvMgr.h"
#include "dialog/GameStarter.h"
#include "game/GameScene.h"
#include "platform/DesktopHost.h"
#include "programs/VelkOptions.h"
#include "programs/velk_showcase.h"
#include "replay/ContentHash.h"
#include "replay/Recording.h"
#include "replay/RunSession.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/backend/BackendFactory.h"
#include "engine/backend/HeadlessEngine.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Director.h"
#include "engine/services/AnalyticsFileSink.h"
#include "engine/services/Device.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Log.h"
#include "engine/services/ProfileLock.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Options = VelkOptions;

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kOpenFrameLimit = 1080000;  // five hours of play: a replay or --until-over
constexpr const char* kProgram = "velk " VELK_VERSION;
// Where the clock of a seeded headless run starts: 2024-01-01 12:00 UTC, the same day in
// every time zone from UTC-11 to UTC+11.
constexpr int64_t kSeededClockStart = 1704110400;

// What a run takes from its command line, or from the recording it replays: the options, and
// the frame, the start of the game's clock and the profile a replay begins with.
struct Run {
    Options options;
    std::optional<Recording> replay;
    std::optional<velk::Size> frame;
    std::optional<int64_t> clockMicros;
    std::optional<std::vector<velk::UserDefault::SavedValue>> profile;
    std::vector<int> props;  // the props the level starts with
};

int utcOffsetAt(int64_t micros) {
    std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return static_cast<int>(local.tm_gmtoff);
}

// A replay takes the run from its recording: start, seed, clock, frame, language, host and
// profile. False (said) when the recording asks for what this program does not know.
bool takeRunFrom(Run& run) {
    const Recording& recording = *run.replay;
    const RecordedStart& start = recording.start;
    Options& options = run.options;
    options.level = start.scene == "level" ? start.level : 0;
    options.endless = start.scene == "endless";
    options.seeded = true;
    options.seed = start.seed;
    options.deviceArguments = {"--language", start.language};
    for (const auto& [option, value] : start.host) {
        if (!DesktopHost::applyOption(option, value, options.host)) {
            std::fprintf(stderr, "velk: %s: the host setting %s %s is not known here\n",
                         options.replay.c_str(), option.c_str(), value.c_str());
            return false;
        }
    }
    run.frame = start.frame;
    run.clockMicros = start.clockMicros;
    run.profile = start.profile;
    run.props = start.props;
    if (recording.program != kProgram) {
        std::fprintf(stderr, "velk: %s was recorded by %s; this is %s (replaying anyway)\n",
                     options.replay.c_str(), recording.program.c_str(), kProgram);
    }
    return true;
}

// What the options leave open: a recording always has a seed, and recorded, replayed and
// headless runs have a frame clock.
void settleRun(Run& run) {
    Options& options = run.options;
    if (!options.record.empty() && !options.seeded) {
        options.seeded = true;
        options.seed = static_cast<unsigned>(std::time(nullptr));
    }
    if (run.clockMicros) return;
    if (options.clockSeconds) {
        run.clockMicros = *options.clockSeconds * 1000000;
    } else if (options.headless && options.seeded) {
        run.clockMicros = kSeededClockStart * 1000000;
    } else if (options.headless || !options.record.empty()) {
        // To the microsecond: an unseeded launch seeds its generators from this clock.
        run.clockMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    }
}

// The folder a content variable names, or the build's default; a variable set but empty names
// no folder.
std::string contentFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    return value != nullptr ? value : fallback;
}

// Zero when the content pack holds what the game needs; otherwise the exit code, after one line
// that names what is missing, where it was looked for and the variables that say where.
int checkContent() {
    const std::vector<std::string> missing = ContentPack::missingFiles();
    if (missing.empty()) return 0;
    const std::vector<std::string>& folders = velk::FileUtils::getInstance().getSearchPaths();
    std::string more;
    if (missing.size() > 1) more = " and " + std::to_string(missing.size() - 1) + " more files";
    std::fprintf(stderr,
                 "velk: the content pack is missing or incomplete: %s%s found neither in "
                 "VELK_GENERATED_CONTENT_DIR (\"%s\", the built pictures, sounds and tracks) nor in "
                 "VELK_CONTENT_DIR (\"%s\", the tables and layouts)\n",
                 missing.front().c_str(), more.c_str(), folders.size() > 0 ? folders[0].c_str() : "",
                 folders.size() > 1 ? folders[1].c_str() : "");
    return Options::kExitCannotRun;
}

// Zero when the asked-for start can be made; otherwise the exit code, after one line that says why.
int checkStart(const Options& options) {
    if (options.level == 0) return 0;
    const swCsvsection* levels = swCsvMgr::CreateInstance()->GetCsvsection();
    if (levels->GetByID(options.level) != nullptr) return 0;
    const std::vector<int> ids = levels->GetIDs();
    const int last = ids.empty() ? 0 : *std::max_element(ids.begin(), ids.end());
    std::fprintf(stderr, "velk: there is no level %d; the levels run from 1 to %d\n", options.level, last);
    return Options::kExitBadArguments;
}

// Points the file layer at the content and checks it, and the asked-for level, before anything
// is shown. Zero when the game can start, else the exit code (the reason is printed).
int setUpContent(const Options& options) {
    velk::FileUtils::getInstance().setSearchPaths(
        {contentFolder("VELK_GENERATED_CONTENT_DIR", VELK_DEFAULT_GENERATED_CONTENT_DIR),
         contentFolder("VELK_CONTENT_DIR", VELK_DEFAULT_CONTENT_DIR)});
    if (int status = checkContent()) return status;
    if (int status = checkStart(options)) return status;
    // The loading screen registers the animations; a direct start skips it.
    if (options.directStart()) {
        for (const std::string& name : LoadingScene::animationFiles()) {
            velk::ArmatureDataManager::getInstance().addArmatureFileInfo(name);
        }
    }
    return 0;
}

void seedRandom(const Options& options) {
    if (!options.seeded) return;
    velk::Random::seed(options.seed);
    velk::Random::srand(options.seed);
}

// Held for the whole run: one game per profile folder.
velk::ProfileLock& profileLock() {
    static velk::ProfileLock lock;
    return lock;
}

// After the engine is up: a fresh engine starts with an in-memory store and default seeds.
// Zero, or the exit code after a line that says why the game cannot start.
int setUpServices(const Run& run) {
    const Options& options = run.options;
    seedRandom(options);
    velk::Device::applyArguments(options.deviceArguments);
    velk::HostBridge::getInstance().setHost(std::make_unique<DesktopHost>(options.host));
    velk::UserDefault& store = velk::UserDefault::getInstance();
    if (run.profile) {
        // A replay starts from the profile it was recorded with and never touches a real one.
        store.openInMemory();
        for (const velk::UserDefault::SavedValue& value : *run.profile) {
            switch (value.kind) {
            case velk::UserDefault::Kind::INTEGER:
                store.setIntegerForKey(value.key.c_str(), value.number);
                break;
            case velk::UserDefault::Kind::BOOL:
                store.setBoolForKey(value.key.c_str(), value.number != 0);
                break;
            case velk::UserDefault::Kind::TEXT: store.setStringForKey(value.key.c_str(), value.text); break;
            }
        }
        return 0;
    }
    if (options.headless && options.profile.empty()) {
        store.openInMemory();
        return 0;
    }
    std::string folder = velk::UserDefault::resolveProfileFolder(options.profile);
    if (folder.empty()) {
        velk::logError("velk: no profile folder could be made; the profile is kept in memory");
        store.openInMemory();
        store.reportNoFolder("no folder for the profile could be made");
        return 0;
    }
    std::string whyNot;
    if (!profileLock().acquire(folder, whyNot)) {
        std::fprintf(stderr, "velk: %s; close it first, or start with another --profile\n", whyNot.c_str());
        return Options::kExitCannotRun;
    }
    velk::FileUtils::getInstance().setWritablePath(folder);
    store.openFile(folder + "/" + velk::UserDefault::kProfileFileName);
    return 0;
}

// The kit the automatic player brings, when one is asked for: written into the in-memory stores
// before the game starts; answers the props the level starts with.
std::vector<int> applyKit(const Options& options) {
    if (options.kit == Options::Kit::PROFILE) return {};
    // An endless run comes after the pack: its player has played every level.
    const int before = options.level > 0 ? options.level : PlayerKit::levelCount() + 1;
    PlayerKit kit = options.kit == Options::Kit::OWNED ? PlayerKit::forLevel(before) : PlayerKit::none();
    if (options.level == 0) kit.props.clear();
    kit.apply();
    return kit.props;
}

// Launches the game. A direct start replaces the loading screen before its first frame (the
// loading screen has opened the stores by then) with the level map and the game above it.
// Without one the automatic player, when asked for, plays the whole game from the map.
// False when nothing can be shown.
bool launch(const Options& options, const std::vector<int>& props, velk::RefPtr<AutoPlayer>& player) {
    if (!GameApp::createApplication().onLaunch()) return false;
    // The launch seeds both generators from the clock; a given seed wins, so runs repeat.
    seedRandom(options);
    if (!options.directStart()) {
        if (options.autoplay) {
            player = AutoPlayer::create(options.botProfile, options.seeded ? options.seed : 0);
            if (player) player->follow();
        }
        return true;
    }
    // What the loading screen would have loaded over its frames is needed before the first one.
    LoadingScene::finishStartUp();
    if (options.showcase) {
        velk::Scene* showcase = ShowcaseScene::create();
        if (showcase != nullptr) velk::Director::getInstance()->replaceScene(showcase);
        return showcase != nullptr;
    }
    velk::Scene* game = options.endless ? DirectStart::start(1, MODE_ENDLESS)
                                        : DirectStart::start(options.level, MODE_LEVEL, props);
    if (game == nullptr) return false;
    if (options.autoplay)
        game->addChild(AutoPlayer::create(options.botProfile, options.seeded ? options.seed : 0));
    return true;
}

// The run's start as a recording keeps it; the frame is filled in once the view exists.
Recording recordingStart(const Run& run) {
    const Options& options = run.options;
    Recording recording;
    recording.program = kProgram;
    recording.content = ContentHash::toText(ContentHash::ofSearchPaths());
    recording.dt = kFrameTime;
    RecordedStart& start = recording.start;
    start.scene = options.endless ? "endless" : options.level > 0 ? "level" : "map";
    start.level = options.level;
    start.seed = options.seed;
    start.autoplay = options.autoplay;
    start.clockMicros = run.clockMicros.value_or(0);
    start.utcOffsetSeconds = utcOffsetAt(start.clockMicros);
    start.language = options.deviceArguments.size() == 2
                         ? options.deviceArguments[1]
                         : velk::Device::getLanguageCode(velk::Device::getCurrentLanguage());
    start.host = options.hostArguments;
    start.profile = velk::UserDefault::getInstance().getAllValues();
    start.props = run.props;
    return recording;
}

// A replay plays in the time zone it was recorded in: the game's calendar reads local dates.
void useRecordedTimeZone(const RecordedStart& start) {
    if (utcOffsetAt(start.clockMicros) == start.utcOffsetSeconds) return;
    const int west = -start.utcOffsetSeconds;
    char zone[32];
    std::snprintf(zone, sizeof zone, "REC%c%02d:%02d:%02d", west < 0 ? '-' : '+', std::abs(west) / 3600,
                  std::abs(west) / 60 % 60, std::abs(west) % 60);
    setenv("TZ", zone, 1);
    tzset();
}

// The companions of the run, once the services and the content are up; false (said) when a
// replay cannot go on here.
bool prepareSession(Run& run, RunSession& session) {
    const Options& options = run.options;
    if (run.replay) {
        const std::string content = ContentHash::toText(ContentHash::ofSearchPaths());
        if (content != run.replay->content) {
            std::fprintf(stderr,
                         "velk: %s: recorded with other content (content %s; the content pack here is %s)\n",
                         options.replay.c_str(), run.replay->content.c_str(), content.c_str());
            return false;
        }
        useRecordedTimeZone(run.replay->start);
    }
    if (run.clockMicros) session.startFrameClock(*run.clockMicros, run.replay ? run.replay->dt : kFrameTime);
    if (!options.report.empty() || options.untilOver) {
        session.reportTo(options.report,
                         options.seeded ? std::optional<uint32_t>(options.seed) : std::nullopt,
                         options.untilOver);
    }
    if (run.replay) session.replay(std::move(*run.replay), options.replay);
    return true;
}

// Once launched, when the frame is known.
bool startRecording(const Options& options, Recording start, RunSession& session) {
    if (options.record.empty()) return true;
    start.start.frame = velk::Director::getInstance()->getFrameSize();
    std::string error;
    if (session.recordTo(options.record, start, error)) return true;
    std::fprintf(stderr, "velk: %s\n", error.c_str());
    return false;
}

int exitStatusOf(int finished) {
    if (finished == RunSession::kReplayDiffered) return Options::kExitReplayDiffered;
    if (finished == RunSession::kOutputFailed) return Options::kExitScreenshotFailed;
    return Options::kExitDone;
}

// The default window reports a frame of exactly 9:16 so that a 720-wide design is 1280 tall.
velk::Size frameSizeFor(const Run& run) {
    if (run.frame) return *run.frame;
    const Options& options = run.options;
    if (!options.customWindow) return velk::Size(GameApp::kWindowWidth, GameApp::kWindowHeight);
    return velk::Size(static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight));
}

int runHeadless(Run& run) {
    const Options& options = run.options;
    // The same frame as the window would report, so both show the same visible area.
    velk::HeadlessEngine engine(frameSizeFor(run), velk::Size(720.0f, 1280.0f),
                                velk::ResolutionPolicy::FIXED_WIDTH);
    int status = setUpServices(run);
    const float dt = run.replay ? run.replay->dt : kFrameTime;
    RunSession session;
    if (status == 0) status = setUpContent(options);
    if (status == 0 && !prepareSession(run, session)) status = Options::kExitBadArguments;
    // The kit goes into the stores before the start is recorded, so that a replay starts from it.
    if (status == 0 && !run.replay) run.props = applyKit(options);
    Recording start = status == 0 && !options.record.empty() ? recordingStart(run) : Recording();
    velk::RefPtr<AutoPlayer> player;
    if (status == 0)
        status = launch(options, run.props, player) ? Options::kExitDone : Options::kExitCannotRun;
    if (status == 0 && !startRecording(options, std::move(start), session))
        status = Options::kExitScreenshotFailed;
    if (status == 0) {
        const bool open = !options.replay.empty() || options.untilOver;
        const int frames = options.frames > 0 ? options.frames : open ? kOpenFrameLimit : 1;
        for (int frame = 0; frame < frames; ++frame) {
            if (!session.beforeFrame()) break;
            for (const Options::Tap& tap : options.taps) {
                if (tap.frame == frame) engine.tap(velk::Vec2(tap.x, tap.y));
            }
            engine.step(dt);
            if (!session.afterFrame()) break;
        }
        if (!options.screenshot.empty() && !velk::OffscreenRenderer::saveScreenshot(options.screenshot))
            status = Options::kExitScreenshotFailed;
        const int finished = exitStatusOf(session.finish());
        if (finished != 0) status = finished;
    }
    velk::Director::getInstance()->reset();
    GameApp::destroyApplication();
    return status;
}

// Zero when a window can be seen; otherwise the exit code, after one line that says why.
int checkDisplay() {
    std::string reason;
    if (velk::isBackendAvailable(velk::BackendKind::DESKTOP, reason)) return 0;
    std::fprintf(stderr,
                 "velk: no display to show the window on (%s); run with --headless to play without a window, "
                 "or under a virtual display (xvfb-run)\n",
                 reason.c_str());
    return Options::kExitCannotRun;
}

int runWindow(Run& run) {
    const Options& options = run.options;
    std::unique_ptr<velk::Backend> window = velk::createBackend(velk::BackendKind::DESKTOP);
    velk::Director* director = velk::Director::getInstance();
    // A replay steps the recorded frame time and hears nothing but the window closing; a
    // recording steps a fixed frame time, so that its replay meets the same frames.
    velk::ViewOptions stepping;
    if (run.replay) {
        stepping.liveInput = false;
        stepping.fixedDt = run.replay->dt;
        stepping.speed = options.speed;
    } else if (!options.record.empty()) {
        stepping.fixedDt = kFrameTime;
    }
    // The game asks for its window at launch; a --window size overrides the one it asks for.
    director->setViewFactory(
        [&window, &run, &stepping](const std::string& title, const velk::Rect& rect, float zoom) {
            velk::ViewOptions windowOptions = stepping;
            windowOptions.title = title;
            windowOptions.frameSize = velk::Size(rect.size.width * zoom, rect.size.height * zoom);
            windowOptions.pixelWidth = static_cast<int>(windowOptions.frameSize.width);
            windowOptions.pixelHeight = static_cast<int>(windowOptions.frameSize.height);
            if (run.frame) {
                windowOptions.frameSize = *run.frame;
                windowOptions.pixelWidth = static_cast<int>(run.frame->width + 0.5f);
                windowOptions.pixelHeight = static_cast<int>(run.frame->height + 0.5f);
            } else if (run.options.customWindow) {
                windowOptions.pixelWidth = run.options.windowWidth;
                windowOptions.pixelHeight = run.options.windowHeight;
                windowOptions.frameSize = frameSizeFor(run);
            }
            return window->open(windowOptions);
        });
    int status = setUpServices(run);
    RunSession session;
    if (status == 0) status = setUpContent(options);
    if (status == 0 && !prepareSession(run, session)) status = Options::kExitBadArguments;
    // Bad arguments are told first; then, without a display, the window would run unseen for ever.
    if (status == 0) status = checkDisplay();
    // The kit goes into the stores before the start is recorded, so that a replay starts from it.
    if (status == 0 && !run.replay) run.props = applyKit(options);
    Recording start = status == 0 && !options.record.empty() ? recordingStart(run) : Recording();
    // The game's reports go to a file in the profile folder; a replay's go nowhere.
    if (options.replay.empty()) {
        velk::Analytics::setInstance(
            std::make_unique<velk::AnalyticsFileSink>(velk::AnalyticsFileSink::defaultPath()));
    }
    velk::RefPtr<AutoPlayer> player;
    if (status == 0)
        status = launch(options, run.props, player) ? Options::kExitDone : Options::kExitCannotRun;
    if (status == 0 && !startRecording(options, std::move(start), session))
        status = Options::kExitScreenshotFailed;
    if (status == 0) {
        window->setBeforeFrame([&session] { return session.beforeFrame(); });
        window->setAfterFrame([&session] { return session.afterFrame(); });
        window->run(options.frames, options.screenshot);
        const int finished = exitStatusOf(session.finish());
        if (finished != 0) status = finished;
    }
    director->reset();
    GameApp::destroyApplication();
    velk::HostBridge::getInstance().reset();
    velk::Analytics::setInstance(nullptr);
    window.reset();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    switch (Options::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    case Options::Outcome::HELP: std::fputs(Options::usage().c_str(), stdout); return Options::kExitDone;
    case Options::Outcome::BAD_ARGUMENTS:
        std::fprintf(stderr, "%s\n", error.c_str());
        return Options::kExitBadArguments;
    case Options::Outcome::RUN: break;
    }
    Run run{options, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}};
    if (!options.replay.empty()) {
        run.replay = Recording::load(options.replay, error);
        if (!run.replay) {
            std::fprintf(stderr, "velk: %s\n", error.c_str());
            return Options::kExitBadArguments;
        }
        if (!takeRunFrom(run)) return Options::kExitBadArguments;
    }
    settleRun(run);
    return run.options.headless ? runHeadless(run) : runWindow(run);
}
