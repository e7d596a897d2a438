#pragma once

// What the desktop host shows in place of an advertisement, a video or the app wall: a dark
// full-screen panel with a caption over the running scene, swallowing every touch, for a few
// seconds. Then it removes itself and calls its finish function with true. Where skipping is
// allowed a tap ends it early with false; if its scene leaves the stage first, it ends with
// false on the next frame.

#include "engine/ui/Layout.h"

#include <functional>
#include <string>

class HostOverlay : public velk::Layout {
public:
    using Finish = std::function<void(bool toTheEnd)>;

    static constexpr int kZOrder = 1 << 20;
    static constexpr const char* kName = "HostOverlay";

    // Shows an overlay on the running scene, or with no running scene finishes on the next
    // frame. Answers the overlay or null.
    static HostOverlay* show(const std::string& caption, float seconds, bool skippable, Finish finish);

    static HostOverlay* create(const std::string& caption, float seconds, bool skippable, Finish finish);
    using velk::Layout::init;
    bool init(const std::string& caption, float seconds, bool skippable, Finish finish);

    void onExit() override;
    // Ends now, as a tap on a skippable overlay does.
    void skip() { end(false); }

private:
    void end(bool toTheEnd);

    Finish _finish;
    bool _done = false;
};
