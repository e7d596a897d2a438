#pragma once

// The desktop backend: a window titled "VELK" (480 x 853 pixels by default, reporting a frame of
// 480 x 853.3333 so that a 720-wide design fills it exactly), the whole node tree drawn every
// frame, mouse (touch id 0) and touch fingers (ids from 1) as touches, Escape / Back as the back
// key, minimise and restore as background and foreground, a steady 60 frames per second with the
// real frame time (the frame clock restarts after the window comes back). For a replay it can
// step a fixed frame time, several frames per drawn frame, and hear nothing but its closing.

#include "engine/core/EventTouch.h"
#include "engine/core/HeldTouches.h"
#include "engine/core/Types.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace velk {

class SdlRenderer;

struct DesktopWindowOptions {
    std::string title = "VELK";
    int pixelWidth = 480;
    int pixelHeight = 853;
    Size frameSize{480.0f, 853.3333f};
    bool sound = true;
    // Off: mouse, touch, keys and minimising are not passed on (a replay brings its own input).
    bool liveInput = true;
    // Seconds stepped per frame; 0 for the real time since the last frame.
    float fixedDt = 0.0f;
    // Frames stepped per drawn frame (0.5: one every other drawn frame).
    float speed = 1.0f;
};

class DesktopWindow {
public:
    explicit DesktopWindow(DesktopWindowOptions options);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Whether a window would be seen. Without a display SDL falls back to drivers that show
    // nothing ("offscreen", "dummy"), and a window nobody sees would run for ever; those count
    // only when SDL_VIDEODRIVER names them. False, with the reason, when no display is usable.
    static bool findDisplay(std::string& reason);

    // Opens the window and the sound; false (logged) when no display can be used. Sets the
    // director's frame size.
    bool open();

    // Runs until the window is closed or the director ends. With [frames] > 0 it stops after that
    // many frames; with a [screenshot] path it writes the last frame there as a PNG.
    int run(int frames = 0, const std::string& screenshot = "");
    // Called before and after every frame is stepped; answering false ends run() (before that
    // frame, or after it).
    void setBeforeFrame(std::function<bool()> beforeFrame) { _beforeFrame = std::move(beforeFrame); }
    void setAfterFrame(std::function<bool()> afterFrame) { _afterFrame = std::move(afterFrame); }

private:
    void handleEvent(const SDL_Event& event);
    void enterBackground();
    void enterForeground();
    void drawFrame(const std::string& screenshot);
    bool saveScreenshot(const std::string& path);
    Vec2 windowPointToWorld(float x, float y) const;
    int touchIdForFinger(long long finger, bool create);
    // Touches held when the window goes away end as cancelled, so no widget stays pressed.
    void cancelHeldTouches();

    DesktopWindowOptions _options;
    std::function<bool()> _beforeFrame;
    std::function<bool()> _afterFrame;
    float _stepCarry = 0.0f;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    bool _quit = false;
    bool _background = false;
    bool _mouseDown = false;
    std::map<long long, int> _fingers;
    HeldTouches _held;
    int _nextFingerId = 1;
};

}  // namespace velk
