#pragma once

// What the engine runs on: a view to draw frames on, a source of touches and keys, the sound
// device, and the decoders of pictures and fonts. One is chosen at start-up by the backend
// factory (BackendFactory.h): the desktop window, or the headless backend that draws nothing
// (tests, the bot, simulations). Making a backend installs its decoders in the texture cache
// and the font map (they stay until another backend installs its own); opening it sets the
// director's frame, attaches the view and gives the audio engine its sound device.

#include "engine/backend/InputSource.h"
#include "engine/core/Renderer.h"
#include "engine/core/Types.h"

#include <functional>
#include <string>
#include <utility>

namespace velk {

struct ViewOptions {
    std::string title = "VELK";
    // The target's size in pixels, and the frame size the director is told (the default frame
    // of 480 x 853.3333 makes a 720-wide design exactly 1280 tall).
    int pixelWidth = 480;
    int pixelHeight = 853;
    Size frameSize{480.0f, 853.3333f};
    bool sound = true;

    // The main loop. Seconds stepped per frame; 0 for the real time since the last frame (the
    // headless backend then steps the director's frame interval).
    float fixedDt = 0.0f;
    // Desktop: frames stepped per drawn frame (0.5: one every other drawn frame), and whether the
    // device's mouse, touches, keys and minimising are passed on (a replay brings its own input).
    float speed = 1.0f;
    bool liveInput = true;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Opens the view and the sound; false (logged) when there is no display to open.
    virtual bool open(const ViewOptions& options) = 0;
    virtual Renderer& getRenderer() = 0;
    virtual InputSource& getInput() = 0;

    // The main loop, until the director ends or the window closes, [frames] (> 0) have run or a
    // frame hook says stop. Every frame polls the input, runs the director, lets the audio engine
    // forget the sounds that ended, and draws. With a [screenshot] path the last frame is also
    // written there as a PNG. False when the view is not open or the picture was not written.
    virtual bool run(int frames = 0, const std::string& screenshot = "") = 0;

    // Called before and after every frame is stepped; answering false ends run() (before that
    // frame, or after it).
    void setBeforeFrame(std::function<bool()> beforeFrame) { _beforeFrame = std::move(beforeFrame); }
    void setAfterFrame(std::function<bool()> afterFrame) { _afterFrame = std::move(afterFrame); }

protected:
    std::function<bool()> _beforeFrame;
    std::function<bool()> _afterFrame;
};

}  // namespace velk
