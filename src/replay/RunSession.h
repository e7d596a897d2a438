#pragma once

// What goes along with one run of the program: the run report, the recording being made or the
// recording being played back, and the game's clock moving by frames. The program calls
// beforeFrame() and afterFrame() around every frame it steps, headless or in a window, and
// finish() once at the end.
//
// The frame clock: a recorded, replayed or headless run reads no wall clock; the game's clock
// starts at a set time and moves by the frame time of every frame that runs (and, in a
// recording, by the time the app spent in the background).

#include "game/RunReporter.h"
#include "replay/Recorder.h"
#include "replay/Replayer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class RunSession {
public:
    // Exit statuses finish() answers besides 0.
    static constexpr int kOutputFailed = 3;    // the report or the recording could not be written
    static constexpr int kReplayDiffered = 4;  // a replay did not go as recorded

    RunSession() = default;
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // Set-up, before the first frame.
    void startFrameClock(int64_t micros, float dt);
    void reportTo(const std::string& path, std::optional<uint32_t> seed, bool untilOver);
    bool recordTo(const std::string& path, const Recording& start, std::string& error);
    void replay(Recording recording, const std::string& name);

    // Around every frame; false: stop the run (the replay is at its end, or the game is over
    // with untilOver).
    bool beforeFrame();
    bool afterFrame();

    // Writes the report and the end of the recording, checks the replay; says what went wrong
    // on standard error and answers the exit status (0 when all is well).
    int finish();

    const RunReporter* getReporter() const { return _reporter.get(); }

private:
    std::unique_ptr<RunReporter> _reporter;
    std::string _reportPath;
    bool _untilOver = false;
    std::unique_ptr<Recorder> _recorder;
    std::unique_ptr<Replayer> _replayer;
    std::string _replayName;
    bool _frameClock = false;
    int64_t _frameMicros = 0;
    uint64_t _framesSeen = 0;
};
