#pragma once

// The desktop backend: a window titled "VELK" (480 x 853 pixels by default, reporting a frame of
// 480 x 853.3333 so that a 720-wide design fills it exactly), the whole node tree drawn every
// frame, mouse (touch id 0) and touch fingers (ids from 1) as touches, Escape / Back as the back
// key, minimise and restore as background and foreground, a steady 60 frames per second with the
// real frame time (the frame clock restarts after the window comes back). For a replay it can
// step a fixed frame time, several frames per drawn frame, and hear nothing but its closing.
// Pictures and fonts are decoded by SDL_image and SDL_ttf, the sound is played by SDL_mixer.

#include "engine/backend/Backend.h"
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

class DesktopWindow : public Backend, private InputSource {
public:
    // Installs SDL's picture decoder and font rasteriser.
    DesktopWindow();
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Whether a window would be seen. Without a display SDL falls back to drivers that show
    // nothing ("offscreen", "dummy"), and a window nobody sees would run for ever; those count
    // only when SDL_VIDEODRIVER names them. False, with the reason, when no display is usable.
    static bool findDisplay(std::string& reason);

    // Opens the window; false (logged) when no display can be used. Sets the director's frame
    // size. The sound opens in run(), once the first picture is shown.
    bool open(const ViewOptions& options) override;
    // The window's renderer; only once the window is open.
    Renderer& getRenderer() override;
    // The window's events: touches and keys go to the director, the others to the window.
    InputSource& getInput() override { return *this; }

    // Runs until the window is closed or the director ends, paced to the director's interval.
    // The screenshot is of the last frame drawn.
    bool run(int frames = 0, const std::string& screenshot = "") override;

private:
    void poll() override;
    void handleEvent(const SDL_Event& event);
    void enterBackground();
    void enterForeground();
    // False when the frame was to be saved and could not be.
    bool drawFrame(const std::string& screenshot);
    void openSound();
    bool saveScreenshot(const std::string& path);
    Vec2 windowPointToWorld(float x, float y) const;
    int touchIdForFinger(long long finger, bool create);
    // Touches held when the window goes away end as cancelled, so no widget stays pressed.
    void cancelHeldTouches();

    ViewOptions _options;
    float _stepCarry = 0.0f;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    bool _quit = false;
    bool _soundOpened = false;
    bool _shownFirst = false;
    bool _background = false;
    bool _mouseDown = false;
    std::map<long long, int> _fingers;
    HeldTouches _held;
    int _nextFingerId = 1;
};

}  // namespace velk
