#pragma once

// The desktop stand-in for the app's host. It answers the host calls the game makes and calls
// the game back the way the phone's host does, always on the engine thread and never inside
// the call that caused it:
// - the entry, start, replay, next and exit advertisements show as a short full-screen overlay,
//   then their completion arrives;
// - a rewarded video loads on request (reported a frame later), and when shown is watched to
//   the end (reward), skipped (no reward; a tap on the overlay skips too) or is never
//   available, as set; after each showing the next video loads;
// - the banner reports itself loaded once shown, and answers height requests;
// - app-wall count, banner height, country and whether an interstitial is ready are settings.
// The leaderboard is not available: its calls answer false or nothing.

#include "engine/services/HostBridge.h"

#include <memory>
#include <optional>
#include <string>

class DesktopHost : public velk::Host {
public:
    enum class VideoMode { WATCH, SKIP, NONE };
    struct Settings {
        VideoMode video = VideoMode::WATCH;
        bool interstitialLoaded = true;
        int appWallCount = 0;
        float bannerHeight = 0.0f;  // 0: no banner ever loads
        std::string country;        // "" : the device's (the locale's territory)
        float adSeconds = 1.5f;
        float videoSeconds = 3.0f;
    };

    DesktopHost();
    explicit DesktopHost(Settings settings);
    ~DesktopHost() override;

    // Command-line style settings ("--ads watch|skip|none", "--app-wall N", "--banner-height H",
    // "--country CC", "--interstitial on|off"). False, with a log line, for an unknown option
    // or a bad value; the setting then stays as it was.
    static bool applyOption(const std::string& option, const std::string& value, Settings& settings);

    const Settings& getSettings() const;
    std::optional<velk::HostValue> callStaticMethod(const velk::HostCall& call) override;

    // What the host keeps between calls; shared with the callbacks it has scheduled.
    struct State;

private:
    std::shared_ptr<State> _state;
};
