/*
 * Turns the command line into a VelkOptions, or into an error text for the user. One table, kRows,
 * drives both parsing and the usage text: parse() finds the row of each argument, works out its
 * value and calls the row's reader, which writes straight into the options. Rules that span
 * several options are checked after the loop, once everything has been read. Because the options
 * are filled as the arguments are met, they may be partly changed when parse() reports bad
 * arguments.
 */
#include "programs/VelkOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

using Options = VelkOptions;

// Accepts a decimal number only if it takes up the whole text and lies within low..high, both
// included; `out` is written on success alone. "12x" fails because parsing stops at the x, and
// "abc" because it stops at once. Leading spaces and a plus sign pass, as strtoll skips them.
bool readNumber(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look out of range.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

// The upper bound of 1000000000 fits a 32-bit int, so the cast below cannot lose anything.
bool readInt(const std::string& text, int low, int& out) {
    long long value = 0;
    if (!readNumber(text, low, 1000000000LL, value)) return false;
    out = static_cast<int>(value);
    return true;
}

// One option. `value` names its argument in the usage; null for a flag. `read` answers false
// on a bad value, and `expects` then says what it needs. An optional value is read as "" when
// the next argument is another option or there is none.
struct Row {
    const char* name;
    const char* value;
    const char* help;
    // May be null only in a row without a value whose reader always answers true: parse() appends
    // it to a std::string when a value is missing or refused, and a null pointer must not get
    // there.
    const char* expects;
    bool (*read)(const std::string& value, Options& options);
    bool optional = false;
};

// The host judges the value first, and only an accepted one is noted in hostArguments, under the
// option's own name.
bool hostOption(const char* name, const std::string& value, Options& options) {
    if (!DesktopHost::applyOption(name, value, options.host)) return false;
    options.hostArguments[name] = value;
    return true;
}

// Checks only that a name was given; the file itself is not touched here. An empty name is stored
// too, but the false answer makes parse() fail.
bool readFile(const std::string& value, std::string& out) {
    out = value;
    return !value.empty();
}

// What may go with --replay: the run itself comes from the recording.
bool goesWithReplay(const std::string& name) {
    // This is a list of what is allowed, so a new option is refused together with --replay until
    // its name is added here.
    for (const char* allowed :
         {"--headless", "--replay", "--speed", "--frames", "--screenshot", "--report"}) {
        if (name == allowed) return true;
    }
    return false;
}

// The usage lists the rows in this order. The readers are lambdas without captures, since a plain
// function pointer holds them; all they can change is the options passed in.
const Row kRows[] = {
    {"--headless", nullptr, "no window: frames are stepped at 1/60 s and drawn offscreen", nullptr,
     [](const std::string&, Options& o) {
         o.headless = true;
         return true;
     }},
    {"--frames", "K", "stop after K frames (headless default 1; a window runs until closed)",
     "a positive number", [](const std::string& v, Options& o) { return readInt(v, 1, o.frames); }},
    {"--screenshot", "FILE", "write the picture of the last frame as a PNG", "a file name",
     [](const std::string& v, Options& o) {
         o.screenshot = v;
         return !v.empty();
     }},
    {"--window", "WxH", "window size in pixels (default 480x853); headless runs take its shape",
     "WxH, for example 480x853",
     [](const std::string& v, Options& o) {
         // The extra %c catches trailing text: "480x853" fills two fields and passes, while
         // "480x853a" fills three and is refused.
         int w = 0, h = 0;
         char tail = 0;
         if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 ||
             h > 8192)
             return false;
         o.windowWidth = w;
         o.windowHeight = h;
         o.customWindow = true;
         return true;
     }},
    {"--seed", "S", "seed both random generators (same seed, same game); default: the clock",
     "a number from 0 to 4294967295",
     [](const std::string& v, Options& o) {
         // Read through a long long because the range goes up to the largest unsigned, beyond what
         // readInt() takes.
         long long seed = 0;
         if (!readNumber(v, 0, std::numeric_limits<unsigned>::max(), seed)) return false;
         o.seeded = true;
         o.seed = static_cast<unsigned>(seed);
         return true;
     }},
    {"--profile", "DIR", "folder of the saved profile (default ~/.local/share/velk; headless: in memory)",
     "a folder",
     [](const std::string& v, Options& o) {
         o.profile = v;
         return !v.empty();
     }},
    {"--language", "L", "device language: en, zh, zh_TW, ... (default: the locale)", "a language code",
     [](const std::string& v, Options& o) {
         o.deviceArguments = {"--language", v};
         return !v.empty();
     }},
    {"--tap", "X,Y@K", "headless: tap the design point (X, Y), y up, before frame K (repeatable)",
     "X,Y@FRAME, for example 360,640@30",
     [](const std::string& v, Options& o) {
         // "360,640@30" fills three fields: x 360, y 640, frame 30. A fourth means trailing text
         // and is refused. The point itself is not checked against any bounds, and each use of the
         // option adds another tap.
         Options::Tap tap;
         char tail = 0;
         if (std::sscanf(v.c_str(), "%f,%f@%d%c", &tap.x, &tap.y, &tap.frame, &tail) != 3 || tap.frame < 0)
             return false;
         o.taps.push_back(tap);
         return true;
     }},
    {"--level", "N", "start chapter level N directly, over the level map", "a level number from 1",
     [](const std::string& v, Options& o) { return readInt(v, 1, o.level); }},
    {"--endless", nullptr, "start an endless run at stage 1 directly, over the level map", nullptr,
     [](const std::string&, Options& o) {
         o.endless = true;
         return true;
     }},
    {"--showcase", nullptr, "show the engine showcase scene instead of the game", nullptr,
     [](const std::string&, Options& o) {
         o.showcase = true;
         return true;
     }},
    {"--autoplay", "[PROFILE]",
     "the automatic player plays, as a novice, casual (default) or expert player: the level or endless run "
     "asked for, else the whole game from the map",
     "novice, casual or expert",
     [](const std::string& v, Options& o) {
         // With no value, named() is not called and botProfile keeps its default.
         o.autoplay = true;
         return v.empty() || BotProfile::named(v, o.botProfile);
     },
     true},
    {"--kit", "owned|none",
     "headless, with --autoplay and a profile in memory: play with the skills and props a player at that "
     "level owns, or with none",
     "owned or none",
     [](const std::string& v, Options& o) {
         // Kit::PROFILE doubles as the mark of an unknown word here, so it cannot be asked for by
         // name; it stays in place only when --kit is not given.
         o.kit = v == "owned"  ? Options::Kit::OWNED
                 : v == "none" ? Options::Kit::NONE
                               : Options::Kit::PROFILE;
         return o.kit != Options::Kit::PROFILE;
     }},
    {"--ads", "MODE", "rewarded videos: watch (to the end), skip, or none (never available)",
     "watch, skip or none", [](const std::string& v, Options& o) { return hostOption("--ads", v, o); }},
    {"--interstitial", "on|off", "whether an interstitial advertisement is ready", "on or off",
     [](const std::string& v, Options& o) { return hostOption("--interstitial", v, o); }},
    {"--app-wall", "N", "number of entries of the app wall", "a number from 0 to 1000",
     [](const std::string& v, Options& o) { return hostOption("--app-wall", v, o); }},
    {"--banner-height", "H", "height of the banner (0: no banner)", "a height from 0 to 2000",
     [](const std::string& v, Options& o) { return hostOption("--banner-height", v, o); }},
    {"--country", "CC", "country the host reports (default: the locale's territory)", "a country code",
     [](const std::string& v, Options& o) { return hostOption("--country", v, o); }},
    {"--report", "FILE", "at exit, write what the run came to as one JSON object (src/game/RunReport.h)",
     "a file name", [](const std::string& v, Options& o) { return readFile(v, o.report); }},
    {"--until-over", nullptr, "stop once the first game is over and its report final (--frames: the limit)",
     nullptr,
     [](const std::string&, Options& o) {
         o.untilOver = true;
         return true;
     }},
    {"--record", "FILE", "record every input of the run to FILE (src/replay/Recording.h), for --replay",
     "a file name", [](const std::string& v, Options& o) { return readFile(v, o.record); }},
    {"--replay", "FILE", "play a recording to its last frame and check it ends as recorded", "a file name",
     [](const std::string& v, Options& o) { return readFile(v, o.replay); }},
    {"--speed", "N", "with --replay in a window: N frames per drawn frame (default 1)",
     "a number of frames above 0, for example 4",
     [](const std::string& v, Options& o) {
         // strtof also reads "nan" and "inf". Writing the test as !(speed > 0) turns away NaN, for
         // which every comparison is false, and the upper limit turns away infinity. Fractions
         // such as 0.5 pass.
         char* end = nullptr;
         const float speed = std::strtof(v.c_str(), &end);
         if (v.empty() || *end != '\0' || !(speed > 0.0f) || speed > 1000.0f) return false;
         o.speed = speed;
         return true;
     }},
    {"--clock", "SECONDS", "the game's clock starts here (since 1970); headless default: fixed with --seed",
     "seconds since 1970",
     [](const std::string& v, Options& o) {
         long long seconds = 0;
         if (!readNumber(v, 0, 32503680000LL, seconds)) return false;
         o.clockSeconds = seconds;
         return true;
     }},
    {"--help", nullptr, "print this text and exit", nullptr,
     [](const std::string&, Options&) { return true; }},
};

// Names must match in full, with no abbreviations; null means the option is unknown.
const Row* findRow(const std::string& name) {
    for (const Row& row : kRows) {
        if (name == row.name) return &row;
    }
    return nullptr;
}

std::string pointer() { return " (velk --help lists the options)"; }

}  // namespace

VelkOptions::Outcome VelkOptions::parse(const std::vector<std::string>& arguments, VelkOptions& options,
                                        std::string& error) {
    // Sets the message and gives back the outcome, so that a failed check can do both in one
    // return statement.
    auto bad = [&error](const std::string& what) {
        error = "velk: " + what + pointer();
        return Outcome::BAD_ARGUMENTS;
    };
    // Names in the order given, kept for the --replay check, which must know what was typed and
    // not just what the options now hold.
    std::vector<std::string> given;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::string value;
        bool inlineValue = false;
        // "--name=value" as well as "--name value".
        const size_t equals = name.find('=');
        // Only the first "=" splits, so "--profile=a=b" gives the value "a=b". Arguments that do
        // not start with "--" are left whole.
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            inlineValue = true;
        }
        // Answered before the table is searched, so the --help row serves only the usage text.
        // Later arguments are not looked at, but an error in an earlier one has already been
        // returned.
        if (name == "-h" || name == "--help") return Outcome::HELP;
        const Row* row = findRow(name);
        if (row == nullptr) return bad("unknown option " + name);
        given.push_back(name);
        if (row->value == nullptr) {
            if (inlineValue) return bad(name + " takes no value");
        } else if (!inlineValue) {
            // Only an optional value gives way to a following option: "--autoplay --headless"
            // leaves the value empty and reads --headless on the next turn. A required value takes
            // the next argument whatever it looks like, so "--frames --headless" is refused as a
            // bad number, and a tap at a negative x still works.
            const bool next = i + 1 < arguments.size() && arguments[i + 1].rfind("-", 0) != 0;
            if (next || !row->optional) {
                if (i + 1 >= arguments.size()) return bad(name + " needs " + row->expects);
                value = arguments[++i];
            }
        }
        if (!row->read(value, options))
            return bad(name + " needs " + row->expects + ", not \"" + value + "\"");
    }
    // Each of these picks what the run opens with, so at most one may be set.
    const int starts = (options.level > 0 ? 1 : 0) + (options.endless ? 1 : 0) + (options.showcase ? 1 : 0);
    if (starts > 1) return bad("--level, --endless and --showcase cannot be used together");
    // Returning here skips the checks below; the options they concern are not on the --replay list
    // and have been refused by then.
    if (!options.replay.empty()) {
        for (const std::string& name : given) {
            if (!goesWithReplay(name))
                return bad("--replay takes the whole run from the recording; " + name + " cannot go with it");
        }
        return Outcome::RUN;
    }
    if (options.autoplay && options.showcase) return bad("--autoplay cannot be used with --showcase");
    // A kit rewrites the stores: never a profile kept on disk.
    if (options.kit != Kit::PROFILE &&
        (!options.autoplay || !options.directStart() || !options.headless || !options.profile.empty()))
        return bad("--kit needs --autoplay with --level N or --endless, --headless and no --profile");
    if (!options.record.empty() && options.showcase)
        return bad("--record records the game, not the showcase");
    return Outcome::RUN;
}

std::string VelkOptions::usage() {
    std::string text =
        "Usage: velk [options]\n"
        "Starts the game in a window as a phone would: the loading screen, the entry advertisement of\n"
        "the desktop host, then the level map.\n\n"
        "Options:\n";
    for (const Row& row : kRows) {
        std::string left = std::string("  ") + row.name;
        if (row.value != nullptr) left += std::string(" ") + row.value;
        // Pads the left part to 24 characters so the help texts line up. "  --interstitial on|off"
        // has 23 and gets one space; a part of 24 or more would get two and push its help text to
        // the right.
        if (left.size() < 24) left.resize(24, ' ');
        else left += "  ";
        text += left + row.help + "\n";
    }
    text +=
        "\nHeadless, recorded and replayed runs read no wall clock: the game's clock starts at --clock\n"
        "(headless with --seed: 2024-01-01 12:00 UTC; else the time of the start) and moves by the\n"
        "frame time. A recording always has a seed; without --seed it takes one from the clock.\n"
        "\nExit codes:\n"
        "  0  done\n"
        "  1  cannot run: no display for the window, no content pack, nothing could be shown, or\n"
        "     the profile is in use by another running game\n"
        "  2  bad arguments (an unknown option, a bad value, a level that does not exist, a recording\n"
        "     made with other content or in a format this program does not know)\n"
        "  3  the screenshot, the report or the recording could not be written\n"
        "  4  a replay did not go as recorded (the first difference is named)\n"
        "\nEnvironment:\n"
        "  VELK_CONTENT_DIR            the content pack (tables, layouts, paths); default: the source "
        "tree's\n"
        "  VELK_GENERATED_CONTENT_DIR  the built pictures, sounds and tracks; default: the build's "
        "content/\n";
    return text;
}
