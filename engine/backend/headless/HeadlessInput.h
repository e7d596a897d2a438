#pragma once

// Touches and keys as a test, the bot or a script sends them, in world coordinates (design
// pixels, y up). An injected event reaches the director's event dispatcher at once, as a device
// delivers it between frames; a queued tap waits for the frame it names and is delivered when the
// main loop polls before that frame.

#include "engine/backend/InputSource.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Types.h"

#include <vector>

namespace velk {

class HeadlessInput : public InputSource {
public:
    // At once
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    // Began and ended at one point, with no frame in between.
    void tap(const Vec2& location, int id = 0);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

    // Queued: a tap before frame [frame], counted from 0 by the polls.
    void queueTap(int frame, const Vec2& location, int id = 0);
    int getFrame() const { return _frame; }

    // The taps queued for the frame about to run, in the order they were queued.
    void poll() override;

private:
    struct QueuedTap {
        int frame = 0;
        Vec2 location;
        int id = 0;
    };

    std::vector<QueuedTap> _queued;
    int _frame = 0;
};

}  // namespace velk
