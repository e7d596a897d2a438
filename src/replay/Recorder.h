#pragma once

// Writes a Recording of the run while it happens: the start line at once, then every input and
// every host call as it is delivered, a state hash every kCheckInterval frames, and the end
// line at finish(). Each line is flushed as it is written, so a run that dies leaves a file
// that replays up to its last event. While attached it is the event dispatcher's input
// observer and the host bridge's native observer.

#include "replay/Recording.h"

#include "engine/core/InputObserver.h"

#include <chrono>
#include <cstdio>
#include <string>

class Recorder : public velk::InputObserver {
public:
    static constexpr int64_t kCheckInterval = 600;

    Recorder() = default;
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Creates the file, writes the start of the recording and begins listening; false with
    // a reason when the file cannot be written.
    bool open(const std::string& path, const Recording& start, std::string& error);
    // After every frame (the state hash checkpoints).
    void afterFrame();
    // Writes the end with the state hash of this moment and stops listening; false with a
    // reason when a line could not be written.
    bool finish(std::string& error);

    void touchesDelivered(velk::EventTouch::EventCode code,
                          const std::vector<std::pair<int, velk::Vec2>>& touches) override;
    void keyDelivered(velk::KeyCode key, bool pressed) override;
    void wheelDelivered(const velk::Vec2& worldPoint, float notches) override;
    void applicationHidden() override;
    void applicationShown() override;

private:
    RecordedEvent event(RecordedEvent::Kind kind) const;
    void write(const std::string& line);
    void detach();

    std::FILE* _file = nullptr;
    std::string _path;
    bool _failed = false;
    std::chrono::steady_clock::time_point _hiddenAt;
};
