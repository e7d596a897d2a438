#pragma once

// A recorded run: where it started and every input it got, frame by frame, so that it can be
// played again to the same end. Written by Recorder, played by Replayer.
//
// The file is JSON lines (one object per line, UTF-8). The first line is the start:
//   {"format":"velk-recording","version":1,"program":"velk 1.0","content":"<16 hex digits>",
//    "dt":0.016666668,
//    "start":{"scene":"level","level":37,"seed":3,"autoplay":true,"clock_us":1704110400000000,
//             "utc_offset_s":3600,"frame":[480,853.3333],"language":"en",
//             "host":{"--ads":"watch"},"profile":{"save_gold":200,"sound_switch":true}}}
// "content" is the ContentHash of the content pack; "dt" the seconds every frame steps;
// "scene" is "map" (the normal start), "level" or "endless"; "autoplay" says that the
// automatic player took the shots (its taps are in the file; a replay does not run it);
// "clock_us" is the game's clock at the start in microseconds since 1970 (it then moves by
// "dt" a frame); "utc_offset_s" the local time zone's offset then; "frame" the frame size
// in pixels; "host" the desktop host's settings as its options; "profile" every saved value
// the run started with (integers, booleans and texts); "props", only when a level started
// with props, their ids.
//
// Then one line per event, in the order they happened. "f" is the number of frames run
// before it: input with "f" K reached the game after frame K-1 and before frame K.
//   {"f":120,"touch":"began","points":[[97,351.5,640]]}  began, moved, ended or cancelled;
//                                                        [id, x, y] in design points, y up
//   {"f":130,"key":"back","pressed":true}                a key went down (true) or up
//   {"f":131,"wheel":[360,500],"notches":-1}             a mouse wheel turn at a point
//   {"f":400,"app":"hidden"}                             the app went to the background
//   {"f":400,"app":"shown","away_us":5000000}            ... and came back after that long
//   {"f":200,"host":"AdvertisementFactory.EnterAdvShowCompelete","args":[]}
//                                                        the host called the game during frame
//                                                        "f" (ints, floats with a point, texts)
//   {"f":600,"hash":"<16 hex digits>"}                   StateHash after "f" frames
// The last line is the end:
//   {"end":5318,"state_hash":"<16 hex digits>"}
// A file without an end (the program was stopped) replays to its last event.
//
// Host calls are kept to check a replay by, not fed to it: the same desktop host, set up as
// recorded, makes them again, and a replay that does not hear them at the same frames has
// drifted.

#include "engine/core/EventTouch.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Types.h"
#include "engine/services/HostBridge.h"
#include "engine/services/UserDefault.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct RecordedStart {
    std::string scene = "map";
    int level = 0;
    uint32_t seed = 0;
    bool autoplay = false;
    int64_t clockMicros = 0;
    int utcOffsetSeconds = 0;
    velk::Size frame{480.0f, 853.3333f};
    std::string language = "en";
    std::map<std::string, std::string> host;
    std::vector<velk::UserDefault::SavedValue> profile;
    std::vector<int> props;  // the props a level started with
};

struct RecordedEvent {
    enum class Kind { TOUCH, KEY, WHEEL, HIDDEN, SHOWN, HOST, CHECK };
    Kind kind = Kind::TOUCH;
    int64_t frame = 0;
    velk::EventTouch::EventCode code = velk::EventTouch::EventCode::BEGAN;
    std::vector<std::pair<int, velk::Vec2>> touches;
    velk::KeyCode key = velk::KeyCode::KEY_NONE;
    bool pressed = false;
    velk::Vec2 point;
    float notches = 0.0f;
    int64_t awayMicros = 0;
    std::string hostClass;
    std::string hostMethod;
    std::vector<velk::HostArg> hostArgs;
    std::string hash;

    bool operator==(const RecordedEvent& other) const = default;
};

class Recording {
public:
    static constexpr const char* kFormat = "velk-recording";
    static constexpr int kVersion = 1;

    std::string program;
    std::string content;
    float dt = 1.0f / 60.0f;
    RecordedStart start;
    std::vector<RecordedEvent> events;
    std::optional<int64_t> endFrame;
    std::string endHash;

    // The frame the replay stops at: the end, or the last event's frame for a cut-off file.
    int64_t lastFrame() const;

    // Reading. Null with "FILE:LINE: what" (or "FILE: what") when the file is not a recording
    // this program knows: another format, another version, a damaged line.
    static std::optional<Recording> load(const std::string& path, std::string& error);
    static std::optional<Recording> parse(const std::string& text, const std::string& name,
                                          std::string& error);

    // The lines, as written.
    static std::string startLine(const Recording& recording);
    static std::string eventLine(const RecordedEvent& event);
    static std::string endLine(int64_t frame, const std::string& stateHash);

    static const char* touchName(velk::EventTouch::EventCode code);
    static const char* keyName(velk::KeyCode key);
};
