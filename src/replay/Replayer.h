#pragma once

// Plays a Recording back. Before every frame it delivers the input recorded for that frame, in
// the recorded order, and compares the state hash where the recording has one; while attached
// it hears every host call and checks it against the recorded ones. The first difference is
// kept (a replay that differs once has drifted for good); finish() compares the end.

#include "replay/Recording.h"

#include <string>

class Replayer {
public:
    explicit Replayer(Recording recording);
    ~Replayer();
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;

    const Recording& getRecording() const { return _recording; }

    // Listens to the host bridge from now on.
    void attach();
    // Before each frame: delivers its input; false (delivering nothing) once the recording's
    // last frame has run.
    bool beforeFrame();
    // After the last frame: checks the end state and the host calls still owed. True when the
    // replay went exactly as recorded; the summary says what was found either way.
    bool finish(std::string& summary);
    // The first difference from the recording, "" while there is none.
    const std::string& getDivergence() const { return _divergence; }

private:
    void deliver(const RecordedEvent& event);
    void hostCalled(const std::string& className, const std::string& method,
                    const std::vector<velk::HostArg>& args);
    void diverged(int64_t frame, const std::string& what);
    int64_t frames() const;

    Recording _recording;
    size_t _next = 0;
    std::vector<size_t> _hostCalls;  // indices of the recorded host calls, in order
    size_t _nextHostCall = 0;
    std::string _divergence;
    bool _attached = false;
};
