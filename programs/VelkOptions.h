#pragma once

// The desktop program's command line. Every option is one row of the table in VelkOptions.cpp:
// its name, its value, one line of help and how it is read. The same table parses the
// arguments and prints the usage, so the two cannot disagree. To add an option, add a row.

#include "bot/BotProfile.h"
#include "platform/DesktopHost.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct VelkOptions {
    // Exit codes of the program, also listed by the usage.
    static constexpr int kExitDone = 0;
    static constexpr int kExitCannotRun = 1;  // no display, no content pack, nothing to show
    static constexpr int kExitBadArguments = 2;
    static constexpr int kExitScreenshotFailed = 3;  // or the report, or the recording
    static constexpr int kExitReplayDiffered = 4;

    enum class Outcome { RUN, HELP, BAD_ARGUMENTS };
    struct Tap {
        float x = 0, y = 0;
        int frame = 0;
    };

    // Reads the arguments (without the program name). BAD_ARGUMENTS comes with one line in
    // `error` that names the fault and points to --help.
    static Outcome parse(const std::vector<std::string>& arguments, VelkOptions& options, std::string& error);
    // The text --help prints: every option on its own line, then the exit codes.
    static std::string usage();

    // A level, an endless run or the showcase instead of the game's own start.
    bool directStart() const { return endless || level > 0 || showcase; }

    bool headless = false;
    int frames = 0;
    std::string screenshot;
    int windowWidth = 480;
    int windowHeight = 853;
    bool customWindow = false;
    bool seeded = false;
    unsigned seed = 0;
    std::string profile;
    std::vector<std::string> deviceArguments;
    std::vector<Tap> taps;
    int level = 0;
    bool endless = false;
    bool showcase = false;
    bool autoplay = false;
    BotProfile botProfile;  // how the automatic player plays
    // What the automatic player brings to the level: what the profile holds, or the kit of a
    // player who has come this far (PlayerKit), or nothing.
    enum class Kit { PROFILE, OWNED, NONE };
    Kit kit = Kit::PROFILE;
    DesktopHost::Settings host;
    // The host options as given, for a recording to repeat them.
    std::map<std::string, std::string> hostArguments;

    // Reports, recordings and replays (replay/RunSession.h).
    std::string report;
    bool untilOver = false;
    std::string record;
    std::string replay;
    float speed = 1.0f;
    std::optional<int64_t> clockSeconds;
};
