/*
 * Replays a recording with two cursors: one over the whole event list, moved by frame number in
 * beforeFrame(), and one over the host calls alone, moved each time the host bridge reports a
 * call. Input events are pushed into the engine as if live, while host calls are only compared,
 * since the host makes them itself. State checks, host calls and the end check report into one
 * string that keeps the first difference. Frame numbers come from the director's total on both
 * paths. Call attach() before the host calls to be checked can happen, and finish() last, as it
 * drops the observer.
 */
#include "replay/Replayer.h"

#include "game/GameScene.h"
#include "game/StateHash.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/ui/ScrollView.h"

#include <sstream>

namespace {

// Renders a call as text for the divergence messages; strings are quoted, so the number 5 and the
// string "5" read differently.
std::string describe(const std::string& className, const std::string& method,
                     const std::vector<velk::HostArg>& args) {
    std::ostringstream text;
    text << className << "." << method << "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text << ", ";
        std::visit(
            [&text](const auto& value) {
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
                    text << '"' << value << '"';
                } else {
                    text << value;
                }
            },
            args[i]);
    }
    text << ")";
    return text.str();
}

}  // namespace

Replayer::Replayer(Recording recording) : _recording(std::move(recording)) {
    // Host calls are matched by their order among themselves, not by their place among the input
    // events, so their positions are collected once here.
    for (size_t i = 0; i < _recording.events.size(); ++i) {
        if (_recording.events[i].kind == RecordedEvent::Kind::HOST) _hostCalls.push_back(i);
    }
}

Replayer::~Replayer() {
    // The observer captures this and must not outlive the object. After finish() the flag is down,
    // so an observer that someone else has set since then is left in place.
    if (_attached) velk::HostBridge::getInstance().setNativeObserver(nullptr);
}

void Replayer::attach() {
    _attached = true;
    velk::HostBridge::getInstance().setNativeObserver(
        [this](const std::string& className, const std::string& method,
               const std::vector<velk::HostArg>& args) { hostCalled(className, method, args); });
}

int64_t Replayer::frames() const {
    return static_cast<int64_t>(velk::Director::getInstance()->getTotalFrames());
}

bool Replayer::beforeFrame() {
    const int64_t now = frames();
    // Relies on the events being in frame order, as the loop ends at the first later one. Events
    // of frames already passed are delivered too, so none is left behind if the counter moves by
    // more than one.
    while (_next < _recording.events.size() && _recording.events[_next].frame <= now) {
        deliver(_recording.events[_next++]);
    }
    // With a last frame of 100, the calls at frames 0 to 99 answer true and the call at 100
    // answers false. Events stamped 100 have been delivered by then.
    return now < _recording.lastFrame();
}

void Replayer::deliver(const RecordedEvent& event) {
    velk::Director* director = velk::Director::getInstance();
    switch (event.kind) {
    case RecordedEvent::Kind::TOUCH:
        director->getEventDispatcher().dispatchTouches(event.code, event.touches);
        break;
    case RecordedEvent::Kind::KEY:
        director->getEventDispatcher().dispatchKey(event.key, event.pressed);
        break;
    case RecordedEvent::Kind::WHEEL:
        if (velk::Scene* scene = director->getRunningScene())
            velk::ScrollView::dispatchMouseWheel(scene, event.point, event.notches);
        break;
    case RecordedEvent::Kind::HIDDEN:
        if (velk::Application* app = velk::Application::getInstance()) app->onEnterBackground();
        break;
    case RecordedEvent::Kind::SHOWN:
        // The time away is added before the foreground handler runs, so whatever the handler reads
        // from the clock already includes it.
        velk::Clock::getInstance().advanceMicros(event.awayMicros);
        if (velk::Application* app = velk::Application::getInstance()) app->onEnterForeground();
        break;
    case RecordedEvent::Kind::HOST: break;  // the host makes it again; hostCalled checks it
    case RecordedEvent::Kind::CHECK: {
        // The check runs at its place in the event list: input listed before it for the same frame
        // has been delivered, input after it has not.
        const std::string hash = StateHash::textOf(GameScene::getRunning());
        if (hash != event.hash) diverged(event.frame, "state hash " + hash + ", recorded " + event.hash);
        break;
    }
    }
}

void Replayer::hostCalled(const std::string& className, const std::string& method,
                          const std::vector<velk::HostArg>& args) {
    const int64_t now = frames();
    // A call beyond the end of the recorded ones has no counterpart to compare with.
    if (_nextHostCall >= _hostCalls.size()) {
        diverged(now, "the host called " + describe(className, method, args) +
                          ", which the recording does not have");
        return;
    }
    // The cursor moves on whether or not the call matches, so each live call uses up one recorded
    // call.
    const RecordedEvent& expected = _recording.events[_hostCalls[_nextHostCall++]];
    // The frame is part of the match: the same call with the same arguments one frame late is a
    // difference.
    if (expected.frame != now || expected.hostClass != className || expected.hostMethod != method ||
        expected.hostArgs != args) {
        diverged(now, "the host called " + describe(className, method, args) + "; the recording has " +
                          describe(expected.hostClass, expected.hostMethod, expected.hostArgs) +
                          " at frame " + std::to_string(expected.frame));
    }
}

void Replayer::diverged(int64_t frame, const std::string& what) {
    // Later differences tend to follow from the first, so they are dropped.
    if (!_divergence.empty()) return;
    _divergence = "frame " + std::to_string(frame) + ": " + what;
}

bool Replayer::finish(std::string& summary) {
    if (_attached) {
        velk::HostBridge::getInstance().setNativeObserver(nullptr);
        _attached = false;
    }
    const int64_t now = frames();
    // Only the first owed call is named, even when several are left.
    if (_nextHostCall < _hostCalls.size()) {
        const RecordedEvent& owed = _recording.events[_hostCalls[_nextHostCall]];
        diverged(now, "the host never called " + describe(owed.hostClass, owed.hostMethod, owed.hostArgs) +
                          " recorded at frame " + std::to_string(owed.frame));
    }
    const std::string hash = StateHash::textOf(GameScene::getRunning());
    // Without a recorded end there is nothing to compare, so only a difference found earlier can
    // fail such a replay.
    if (!_recording.endFrame) {
        summary =
            "replayed " + std::to_string(now) + " frames of a recording without an end; state hash " + hash;
    } else if (now != *_recording.endFrame) {
        // The end hash belongs to the recorded end frame, so it is not compared when the run stops
        // on another one.
        summary = "stopped at frame " + std::to_string(now) + " of " + std::to_string(*_recording.endFrame) +
                  "; state hash " + hash;
    } else if (hash != _recording.endHash) {
        diverged(now, "state hash " + hash + ", recorded " + _recording.endHash);
    } else {
        summary = "replayed " + std::to_string(now) + " frames; state hash " + hash + " as recorded";
    }
    // A difference replaces whatever summary was chosen above.
    if (!_divergence.empty()) summary = "diverged at " + _divergence;
    return _divergence.empty();
}
