/*
 * Ties the optional parts of a run (frame clock, recorder, replayer, reporter) to the frames the
 * director steps. The set-up calls create the parts wanted, and the others stay null and are
 * skipped. afterFrame() moves the clock first and then lets the recorder and the reporter look.
 * finish() closes the parts and folds their results into one exit status.
 */
#include "replay/RunSession.h"

#include "engine/core/Director.h"
#include "engine/services/Clock.h"

#include <cmath>
#include <cstdio>

void RunSession::startFrameClock(int64_t micros, float dt) {
    _frameClock = true;
    // Rounded once to whole microseconds, so each frame adds the same amount: a dt of 1/60 gives
    // 16667.
    _frameMicros = std::llround(static_cast<double>(dt) * 1e6);
    velk::Clock::getInstance().setFixedTimeMicros(micros);
    // Frames counted before this point must not move the clock.
    _framesSeen = velk::Director::getInstance()->getTotalFrames();
}

void RunSession::reportTo(const std::string& path, std::optional<uint32_t> seed, bool untilOver) {
    _reportPath = path;
    _untilOver = untilOver;
    _reporter = std::make_unique<RunReporter>(seed);
}

bool RunSession::recordTo(const std::string& path, const Recording& start, std::string& error) {
    _recorder = std::make_unique<Recorder>();
    if (_recorder->open(path, start, error)) return true;
    // A recorder that failed to open is dropped, so afterFrame() and finish() never touch it.
    _recorder.reset();
    return false;
}

void RunSession::replay(Recording recording, const std::string& name) {
    _replayName = name;
    _replayer = std::make_unique<Replayer>(std::move(recording));
    _replayer->attach();
}

bool RunSession::beforeFrame() { return !_replayer || _replayer->beforeFrame(); }

bool RunSession::afterFrame() {
    const uint64_t frames = velk::Director::getInstance()->getTotalFrames();
    // Only a frame that ran moves the clock: a stopped director (the app in the background)
    // steps nothing.
    if (_frameClock && frames > _framesSeen) {
        // Multiplied by the frames gone by, so two frames since the last call move the clock by
        // two steps.
        velk::Clock::getInstance().advanceMicros(static_cast<int64_t>(frames - _framesSeen) * _frameMicros);
    }
    _framesSeen = frames;
    if (_recorder) _recorder->afterFrame();
    if (_reporter) _reporter->observe();
    return !(_untilOver && _reporter && _reporter->isOver());
}

int RunSession::finish() {
    int status = 0;
    std::string error;
    if (_recorder && !_recorder->finish(error)) {
        std::fprintf(stderr, "velk: %s\n", error.c_str());
        status = kOutputFailed;
    }
    if (_replayer) {
        std::string summary;
        const bool same = _replayer->finish(summary);
        std::fprintf(stderr, "velk: %s: %s\n", _replayName.c_str(), summary.c_str());
        // The last failure decides the status: this one replaces a failed recording, and a failed
        // report below replaces this.
        if (!same) status = kReplayDiffered;
    }
    if (_reporter && !_reportPath.empty() && !_reporter->report().writeFile(_reportPath, &error)) {
        std::fprintf(stderr, "velk: %s: the report %s\n", _reportPath.c_str(), error.c_str());
        status = kOutputFailed;
    }
    // getReporter() answers null from here on.
    _reporter.reset();
    return status;
}
