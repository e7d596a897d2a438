#include "replay/Recording.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

using Json = nlohmann::ordered_json;
using Code = velk::EventTouch::EventCode;
using velk::KeyCode;

// Used both ways, by touchName() to write and by readEvent() to read. The texts are part of the
// file format: changing one makes recordings that hold the old text unreadable.
constexpr std::pair<Code, const char*> kTouchNames[] = {
    {Code::BEGAN, "began"}, {Code::MOVED, "moved"}, {Code::ENDED, "ended"}, {Code::CANCELLED, "cancelled"}};

// As with the touch names, the texts are part of the format. A key without a row here is written
// as "none" and comes back as KEY_NONE, so a key that matters to a replay needs its own row.
constexpr std::pair<KeyCode, const char*> kKeyNames[] = {{KeyCode::KEY_NONE, "none"},
                                                         {KeyCode::KEY_BACK, "back"},
                                                         {KeyCode::KEY_MENU, "menu"},
                                                         {KeyCode::KEY_ENTER, "enter"},
                                                         {KeyCode::KEY_SPACE, "space"},
                                                         {KeyCode::KEY_LEFT_ARROW, "left"},
                                                         {KeyCode::KEY_RIGHT_ARROW, "right"},
                                                         {KeyCode::KEY_UP_ARROW, "up"},
                                                         {KeyCode::KEY_DOWN_ARROW, "down"},
                                                         {KeyCode::KEY_F1, "f1"},
                                                         {KeyCode::KEY_F2, "f2"},
                                                         {KeyCode::KEY_F3, "f3"},
                                                         {KeyCode::KEY_F4, "f4"}};

// A line that is not what it should be: the reason, for "FILE:LINE: reason".
struct Bad {
    std::string what;
};

// The result refers into the object passed in and lives only as long as that object does.
const Json& member(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) throw Bad{std::string("\"") + key + "\" is missing"};
    return *found;
}

// Checks the JSON type before converting. The library would otherwise turn 3.7 into the int 3
// without a word, and would report a text in place of a number with an exception of its own, which
// parse() does not catch.
template <typename T>
T get(const Json& object, const char* key) {
    const Json& value = member(object, key);
    if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) throw Bad{std::string("\"") + key + "\" is not a text"};
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) throw Bad{std::string("\"") + key + "\" is not true or false"};
    } else if constexpr (std::is_integral_v<T>) {
        if (!value.is_number_integer()) throw Bad{std::string("\"") + key + "\" is not a whole number"};
    } else {
        if (!value.is_number()) throw Bad{std::string("\"") + key + "\" is not a number"};
    }
    return value.get<T>();
}

// For values that sit in an array and so have no key; the second argument names the value in the
// message. Whole numbers pass as well, so 640 and 640.0 read the same.
float number(const Json& value, const char* what) {
    if (!value.is_number()) throw Bad{std::string(what) + " is not a number"};
    return value.get<float>();
}

// The JSON type alone carries the kind of a value, with no separate tag. That is why a BOOL, held
// as a number, must be written as true or false: written as 1, it would come back from
// readProfile() as an INTEGER.
Json profileJson(const std::vector<velk::UserDefault::SavedValue>& values) {
    // Started as an object because a default Json is null, which readProfile() refuses when there
    // are no saved values.
    Json profile = Json::object();
    for (const velk::UserDefault::SavedValue& value : values) {
        switch (value.kind) {
        case velk::UserDefault::Kind::INTEGER: profile[value.key] = value.number; break;
        case velk::UserDefault::Kind::BOOL: profile[value.key] = value.number != 0; break;
        case velk::UserDefault::Kind::TEXT: profile[value.key] = value.text; break;
        }
    }
    return profile;
}

// The reverse of profileJson(): true gives BOOL with number 1, 200 gives INTEGER, a text gives
// TEXT. A number with a fraction is refused, as no kind can hold it.
std::vector<velk::UserDefault::SavedValue> readProfile(const Json& profile) {
    if (!profile.is_object()) throw Bad{"\"profile\" is not an object"};
    std::vector<velk::UserDefault::SavedValue> values;
    for (const auto& [key, entry] : profile.items()) {
        velk::UserDefault::SavedValue value;
        value.key = key;
        if (entry.is_boolean()) {
            value.kind = velk::UserDefault::Kind::BOOL;
            value.number = entry.get<bool>() ? 1 : 0;
        } else if (entry.is_number_integer()) {
            value.kind = velk::UserDefault::Kind::INTEGER;
            value.number = entry.get<int>();
        } else if (entry.is_string()) {
            value.kind = velk::UserDefault::Kind::TEXT;
            value.text = entry.get<std::string>();
        } else {
            throw Bad{"profile value \"" + key + "\" is not a whole number, true/false or a text"};
        }
        values.push_back(std::move(value));
    }
    return values;
}

// Every key is required except "props". A missing or mistyped one throws, so the defaults of
// RecordedStart do not stand in for a damaged start.
RecordedStart readStart(const Json& start) {
    if (!start.is_object()) throw Bad{"\"start\" is not an object"};
    RecordedStart out;
    out.scene = get<std::string>(start, "scene");
    if (out.scene != "map" && out.scene != "level" && out.scene != "endless")
        throw Bad{"scene \"" + out.scene + "\" is not map, level or endless"};
    out.level = get<int>(start, "level");
    out.seed = get<uint32_t>(start, "seed");
    out.autoplay = get<bool>(start, "autoplay");
    out.clockMicros = get<int64_t>(start, "clock_us");
    out.utcOffsetSeconds = get<int>(start, "utc_offset_s");
    const Json& frame = member(start, "frame");
    if (!frame.is_array() || frame.size() != 2) throw Bad{"\"frame\" is not [width, height]"};
    out.frame = velk::Size(number(frame[0], "the frame width"), number(frame[1], "the frame height"));
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(out.frame.width > 0.0f) || !(out.frame.height > 0.0f)) throw Bad{"the frame has no size"};
    out.language = get<std::string>(start, "language");
    const Json& host = member(start, "host");
    if (!host.is_object()) throw Bad{"\"host\" is not an object"};
    for (const auto& [option, value] : host.items()) {
        if (!value.is_string()) throw Bad{"host setting \"" + option + "\" is not a text"};
        out.host[option] = value.get<std::string>();
    }
    out.profile = readProfile(member(start, "profile"));
    // startLine() leaves the key out when there are no props, so its absence means an empty list.
    // The test also guards the [] below, which on a const object needs the key to exist.
    if (start.contains("props")) {
        const Json& props = start["props"];
        if (!props.is_array()) throw Bad{"\"props\" is not a list"};
        for (const Json& id : props) {
            if (!id.is_number_integer()) throw Bad{"a prop id is not a whole number"};
            out.props.push_back(id.get<int>());
        }
    }
    return out;
}

// Rebuilds each argument's type from how the number is written: 2 becomes an int and 2.0 a float.
// The difference matters because hostArgs are compared by type as well as by value in
// RecordedEvent's operator==.
std::vector<velk::HostArg> readHostArgs(const Json& args) {
    if (!args.is_array()) throw Bad{"\"args\" is not a list"};
    std::vector<velk::HostArg> out;
    for (const Json& arg : args) {
        if (arg.is_number_integer()) {
            out.emplace_back(arg.get<int>());
        } else if (arg.is_number_float()) {
            out.emplace_back(arg.get<float>());
        } else if (arg.is_string()) {
            out.emplace_back(arg.get<std::string>());
        } else {
            throw Bad{"a host argument is not a number or a text"};
        }
    }
    return out;
}

// The key that is present decides the kind, tested in the order below, and only the fields of that
// kind are filled; the rest keep their defaults. An end line has no "f", so parse() must pick it
// out before calling this.
RecordedEvent readEvent(const Json& line) {
    RecordedEvent event;
    event.frame = get<int64_t>(line, "f");
    if (event.frame < 0) throw Bad{"\"f\" is negative"};
    if (line.contains("touch")) {
        event.kind = RecordedEvent::Kind::TOUCH;
        const std::string name = get<std::string>(line, "touch");
        bool known = false;
        for (const auto& [code, text] : kTouchNames) {
            if (name == text) {
                event.code = code;
                known = true;
            }
        }
        if (!known) throw Bad{"touch \"" + name + "\" is not began, moved, ended or cancelled"};
        const Json& points = member(line, "points");
        if (!points.is_array() || points.empty()) throw Bad{"\"points\" is not a list of [id, x, y]"};
        for (const Json& point : points) {
            // The size is tested before the elements are touched, since the checks and reads that
            // follow index up to point[2].
            if (!point.is_array() || point.size() != 3 || !point[0].is_number_integer())
                throw Bad{"a point is not [id, x, y]"};
            event.touches.emplace_back(point[0].get<int>(),
                                       velk::Vec2(number(point[1], "x"), number(point[2], "y")));
        }
    } else if (line.contains("key")) {
        event.kind = RecordedEvent::Kind::KEY;
        const std::string name = get<std::string>(line, "key");
        bool known = false;
        for (const auto& [key, text] : kKeyNames) {
            if (name == text) {
                event.key = key;
                known = true;
            }
        }
        if (!known) throw Bad{"key \"" + name + "\" is not known"};
        event.pressed = get<bool>(line, "pressed");
    } else if (line.contains("wheel")) {
        event.kind = RecordedEvent::Kind::WHEEL;
        const Json& at = member(line, "wheel");
        if (!at.is_array() || at.size() != 2) throw Bad{"\"wheel\" is not [x, y]"};
        event.point = velk::Vec2(number(at[0], "x"), number(at[1], "y"));
        event.notches = number(member(line, "notches"), "\"notches\"");
    } else if (line.contains("app")) {
        const std::string what = get<std::string>(line, "app");
        if (what == "hidden") {
            event.kind = RecordedEvent::Kind::HIDDEN;
        } else if (what == "shown") {
            event.kind = RecordedEvent::Kind::SHOWN;
            event.awayMicros = get<int64_t>(line, "away_us");
            if (event.awayMicros < 0) throw Bad{"\"away_us\" is negative"};
        } else {
            throw Bad{"app \"" + what + "\" is not hidden or shown"};
        }
    } else if (line.contains("host")) {
        event.kind = RecordedEvent::Kind::HOST;
        const std::string call = get<std::string>(line, "host");
        const size_t dot = call.find('.');
        // Both halves must have text: ".show" fails with the dot at 0, and "Ads." fails because
        // the dot at 3 plus 1 equals the size 4.
        if (dot == std::string::npos || dot == 0 || dot + 1 == call.size())
            throw Bad{"host call \"" + call + "\" is not Class.method"};
        // The split is at the first dot, so a class name must not contain one; any later dot stays
        // in the method name.
        event.hostClass = call.substr(0, dot);
        event.hostMethod = call.substr(dot + 1);
        event.hostArgs = readHostArgs(member(line, "args"));
    } else if (line.contains("hash")) {
        event.kind = RecordedEvent::Kind::CHECK;
        event.hash = get<std::string>(line, "hash");
    } else {
        throw Bad{"not an event this program knows"};
    }
    return event;
}

}  // namespace

// The last event has the highest frame because parse() refuses events that go back in time. With
// neither an end nor an event the result is 0.
int64_t Recording::lastFrame() const {
    if (endFrame) return *endFrame;
    return events.empty() ? 0 : events.back().frame;
}

// Reads the whole file into memory and leaves the rest to parse(), with the path as the name shown
// in messages.
std::optional<Recording> Recording::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, error);
}

// On failure nothing of the recording is returned, even if earlier lines were good. Messages about
// the file as a whole carry only its name; those about a single line carry the line number too.
std::optional<Recording> Recording::parse(const std::string& text, const std::string& name,
                                          std::string& error) {
    Recording recording;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    try {
        while (std::getline(lines, line)) {
            ++number;
            // Counted above but otherwise ignored, so the numbers in messages match those of a
            // text editor. Since this comes before the end test, blank lines may follow the end.
            if (line.empty()) continue;
            if (recording.endFrame) throw Bad{"nothing may follow the end"};
            // With exceptions turned off, bad JSON comes back as a discarded value, which the next
            // test turns into a message.
            Json json = Json::parse(line, nullptr, false);
            if (json.is_discarded() || !json.is_object()) {
                if (number == 1) {
                    error = name + ": not a Velk recording";
                    return std::nullopt;
                }
                throw Bad{"not a JSON object"};
            }
            if (number == 1) {
                auto format = json.find("format");
                if (format == json.end() || *format != kFormat) {
                    error = name + ": not a Velk recording";
                    return std::nullopt;
                }
                const int version = get<int>(json, "version");
                // Tested before the other fields are read, so a file of another version gets this
                // message and not a complaint about some missing key.
                if (version != kVersion) {
                    error = name + ": recording format version " + std::to_string(version) +
                            " is not known (this program reads version " + std::to_string(kVersion) + ")";
                    return std::nullopt;
                }
                recording.program = get<std::string>(json, "program");
                recording.content = get<std::string>(json, "content");
                recording.dt = get<float>(json, "dt");
                // Accepts more than 0 and up to 1 second a frame; 1/60 is the default.
                if (!(recording.dt > 0.0f) || recording.dt > 1.0f) throw Bad{"\"dt\" is not a frame time"};
                recording.start = readStart(member(json, "start"));
                continue;
            }
            if (json.contains("end")) {
                recording.endFrame = get<int64_t>(json, "end");
                recording.endHash = get<std::string>(json, "state_hash");
                continue;
            }
            RecordedEvent event = readEvent(json);
            // Frames may repeat but not fall: after an event at 400, another at 400 is fine and
            // one at 399 is refused. The first event is measured against 0.
            const int64_t previous = recording.events.empty() ? 0 : recording.events.back().frame;
            if (event.frame < previous)
                throw Bad{"frame " + std::to_string(event.frame) + " comes after frame " +
                          std::to_string(previous)};
            recording.events.push_back(std::move(event));
        }
        // Only a text without a single line gets here with the counter at 0.
        if (number == 0) {
            error = name + ": empty, not a Velk recording";
            return std::nullopt;
        }
        // Comparing the last event is enough, as the frames never fall. An event at the end frame
        // itself is allowed.
        if (recording.endFrame && !recording.events.empty() &&
            recording.events.back().frame > *recording.endFrame)
            throw Bad{"an event comes after the end frame"};
    } catch (const Bad& bad) {
        // Gives, for example, run.txt:12: "f" is negative. For the check after the loop the number
        // is that of the last line read.
        error = name + ":" + std::to_string(number) + ": " + bad.what;
        return std::nullopt;
    }
    return recording;
}

// ordered_json keeps keys in the order they are added, so the line comes out in the order written
// here.
std::string Recording::startLine(const Recording& recording) {
    const RecordedStart& start = recording.start;
    // An object from the outset, so that no host settings are written as {} and not as null, which
    // readStart() refuses.
    Json host = Json::object();
    for (const auto& [option, value] : start.host) host[option] = value;
    Json json;
    json["format"] = kFormat;
    json["version"] = kVersion;
    json["program"] = recording.program;
    json["content"] = recording.content;
    json["dt"] = recording.dt;
    // The library makes an object of a braced list when each element is a pair that begins with a
    // text; the two plain numbers under "frame" become an array instead.
    json["start"] = {{"scene", start.scene},
                     {"level", start.level},
                     {"seed", start.seed},
                     {"autoplay", start.autoplay},
                     {"clock_us", start.clockMicros},
                     {"utc_offset_s", start.utcOffsetSeconds},
                     {"frame", {start.frame.width, start.frame.height}},
                     {"language", start.language},
                     {"host", host},
                     {"profile", profileJson(start.profile)}};
    if (!start.props.empty()) json["start"]["props"] = start.props;
    return json.dump();
}

// dump() without an indent gives a single line and escapes line breaks inside texts, so one event
// cannot spread over two lines. The fields written for each kind have to be those readEvent() asks
// for.
std::string Recording::eventLine(const RecordedEvent& event) {
    Json json;
    json["f"] = event.frame;
    switch (event.kind) {
    case RecordedEvent::Kind::TOUCH: {
        json["touch"] = touchName(event.code);
        Json points = Json::array();
        for (const auto& [id, at] : event.touches) points.push_back({id, at.x, at.y});
        json["points"] = points;
        break;
    }
    case RecordedEvent::Kind::KEY:
        json["key"] = keyName(event.key);
        json["pressed"] = event.pressed;
        break;
    case RecordedEvent::Kind::WHEEL:
        json["wheel"] = {event.point.x, event.point.y};
        json["notches"] = event.notches;
        break;
    case RecordedEvent::Kind::HIDDEN: json["app"] = "hidden"; break;
    case RecordedEvent::Kind::SHOWN:
        json["app"] = "shown";
        json["away_us"] = event.awayMicros;
        break;
    case RecordedEvent::Kind::HOST: {
        json["host"] = event.hostClass + "." + event.hostMethod;
        // A call without arguments must give [], since readHostArgs() refuses null.
        Json args = Json::array();
        for (const velk::HostArg& arg : event.hostArgs) {
            // visit() passes on the value in the type it holds, so an int is stored as a whole
            // number and a float as a float, as readHostArgs() needs to tell them apart.
            std::visit([&args](const auto& value) { args.push_back(value); }, arg);
        }
        json["args"] = args;
        break;
    }
    case RecordedEvent::Kind::CHECK: json["hash"] = event.hash; break;
    }
    return json.dump();
}

// The "end" key is what parse() knows this line by, and it must be the last one written. The hash
// is under "state_hash", not the "hash" of a checkpoint.
std::string Recording::endLine(int64_t frame, const std::string& stateHash) {
    Json json;
    json["end"] = frame;
    json["state_hash"] = stateHash;
    return json.dump();
}

// A linear search of the same table that readEvent() uses, so a listed code reads back as itself;
// a code without a row gives "began".
const char* Recording::touchName(velk::EventTouch::EventCode code) {
    for (const auto& [known, text] : kTouchNames) {
        if (known == code) return text;
    }
    return "began";
}

const char* Recording::keyName(velk::KeyCode key) {
    for (const auto& [known, text] : kKeyNames) {
        if (known == key) return text;
    }
    return "none";
}
