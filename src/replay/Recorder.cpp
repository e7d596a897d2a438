/*
 * Turns what the dispatcher and the host bridge report into lines of a recording. Each callback
 * stamps a RecordedEvent with the current frame count through event(), has Recording format it,
 * and hands the text to write(), the one place that touches the file after open(). open() comes
 * first, afterFrame() follows each frame, and finish() ends the run; a destructor without finish()
 * closes the file with no end line.
 */
#include "replay/Recorder.h"

#include "game/GameScene.h"
#include "game/StateHash.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"

#include <cerrno>
#include <cstring>

Recorder::~Recorder() {
    detach();
    if (_file != nullptr) std::fclose(_file);
}

bool Recorder::open(const std::string& path, const Recording& start, std::string& error) {
    _file = std::fopen(path.c_str(), "wb");
    if (_file == nullptr) {
        error = path + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    _path = path;
    // The start goes out before the observers are set, so no event can come ahead of it in the
    // file.
    write(Recording::startLine(start));
    if (_failed) {
        error = path + ": cannot be written";
        return false;
    }
    velk::Director::getInstance()->getEventDispatcher().setInputObserver(this);
    // The callback captures this, so detach() has to clear it before the recorder goes away.
    velk::HostBridge::getInstance().setNativeObserver([this](const std::string& className,
                                                             const std::string& method,
                                                             const std::vector<velk::HostArg>& args) {
        RecordedEvent call = event(RecordedEvent::Kind::HOST);
        call.hostClass = className;
        call.hostMethod = method;
        call.hostArgs = args;
        write(Recording::eventLine(call));
    });
    return true;
}

// Does nothing unless this recorder is the current input observer, so a second call, as from the
// destructor after finish(), is harmless.
void Recorder::detach() {
    velk::EventDispatcher& events = velk::Director::getInstance()->getEventDispatcher();
    if (events.getInputObserver() == this) {
        events.setInputObserver(nullptr);
        velk::HostBridge::getInstance().setNativeObserver(nullptr);
    }
}

RecordedEvent Recorder::event(RecordedEvent::Kind kind) const {
    RecordedEvent event;
    event.kind = kind;
    event.frame = static_cast<int64_t>(velk::Director::getInstance()->getTotalFrames());
    return event;
}

// After the first failure every later line is dropped, so the file has no gap in its middle;
// finish() reports the failure.
void Recorder::write(const std::string& line) {
    if (_file == nullptr || _failed) return;
    if (std::fputs(line.c_str(), _file) < 0 || std::fputc('\n', _file) == EOF || std::fflush(_file) != 0) {
        _failed = true;
        velk::logError("%s: the recording cannot be written on; it stops here", _path.c_str());
    }
}

void Recorder::afterFrame() {
    const int64_t frames = static_cast<int64_t>(velk::Director::getInstance()->getTotalFrames());
    // Frame 0 would pass the modulo test too, so it is ruled out by itself; checks fall at 600,
    // 1200 and so on.
    if (frames == 0 || frames % kCheckInterval != 0) return;
    RecordedEvent check = event(RecordedEvent::Kind::CHECK);
    check.hash = StateHash::textOf(GameScene::getRunning());
    write(Recording::eventLine(check));
}

bool Recorder::finish(std::string& error) {
    // Listening stops before the end line is written, because parse() refuses a line that follows
    // it.
    detach();
    if (_file == nullptr) return true;
    const int64_t frames = static_cast<int64_t>(velk::Director::getInstance()->getTotalFrames());
    write(Recording::endLine(frames, StateHash::textOf(GameScene::getRunning())));
    // fclose can still report a write error, so its result counts; clearing _file keeps the
    // destructor from closing it again.
    const bool closed = std::fclose(_file) == 0;
    _file = nullptr;
    if (_failed || !closed) {
        error = _path + ": the recording could not be written whole";
        return false;
    }
    return true;
}

void Recorder::touchesDelivered(velk::EventTouch::EventCode code,
                                const std::vector<std::pair<int, velk::Vec2>>& touches) {
    RecordedEvent touch = event(RecordedEvent::Kind::TOUCH);
    touch.code = code;
    touch.touches = touches;
    write(Recording::eventLine(touch));
}

void Recorder::keyDelivered(velk::KeyCode key, bool pressed) {
    RecordedEvent press = event(RecordedEvent::Kind::KEY);
    press.key = key;
    press.pressed = pressed;
    write(Recording::eventLine(press));
}

void Recorder::wheelDelivered(const velk::Vec2& worldPoint, float notches) {
    RecordedEvent wheel = event(RecordedEvent::Kind::WHEEL);
    wheel.point = worldPoint;
    wheel.notches = notches;
    write(Recording::eventLine(wheel));
}

void Recorder::applicationHidden() {
    _hiddenAt = std::chrono::steady_clock::now();
    write(Recording::eventLine(event(RecordedEvent::Kind::HIDDEN)));
}

// Needs applicationHidden() to have run before, since the time away is counted from _hiddenAt. The
// steady clock keeps a change of the system time out of it.
void Recorder::applicationShown() {
    RecordedEvent shown = event(RecordedEvent::Kind::SHOWN);
    shown.awayMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - _hiddenAt)
            .count();
    // The game's clock moves by frames alone; the time away is what a replay adds back.
    velk::Clock::getInstance().advanceMicros(shown.awayMicros);
    write(Recording::eventLine(shown));
}
