#pragma once

// The web backend's window: a canvas on the page, drawn with WebGL 2 once per animation frame
// of the browser, scaled to fit the browser window at the frame's aspect (letterboxed) and
// sharp on high-density screens. Mouse (touch id 0) and fingers (ids from 1, several at once)
// are touches; Escape, and the browser's back button, are the back key; a hidden page is the
// background and a shown page the foreground. When the director ends, the loop stops and the
// page is told.

#include "engine/core/EventTouch.h"
#include "engine/core/HeldTouches.h"
#include "engine/core/Types.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;
struct EmscriptenWheelEvent;
struct EmscriptenKeyboardEvent;

namespace velk {

class WebGlRenderer;

struct WebCanvasOptions {
    std::string selector = "#canvas";
    Size frameSize{480.0f, 853.3333f};
    bool sound = true;
};

class WebCanvas {
public:
    explicit WebCanvas(WebCanvasOptions options);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Creates the WebGL context, the renderer and the sound, and listens to the page's input;
    // false (logged) when the browser has no WebGL 2. Sets the director's frame size.
    bool open();

    // Starts the frames; returns at once (the browser calls each frame). [afterFrame] runs after
    // every frame is drawn.
    void run(std::function<void()> afterFrame);

    // The page's CSS pixel at (x, y) from the viewport's top-left corner, as a world point.
    Vec2 pagePointToWorld(double x, double y) const;
    // The world point's position on the page, in CSS pixels from the viewport's top-left corner.
    Vec2 worldToPagePoint(const Vec2& world) const;

    // The last frame's time in wasm and its drawing, for the page's statistics.
    double getFrameMilliseconds() const { return _frameMilliseconds; }
    const WebGlRenderer* getRenderer() const { return _renderer.get(); }

    // Event entry points (static callbacks of the page forward here).
    bool onMouse(int type, const EmscriptenMouseEvent& event);
    bool onTouch(int type, const EmscriptenTouchEvent& event);
    bool onWheel(const EmscriptenWheelEvent& event);
    bool onKey(int type, const EmscriptenKeyboardEvent& event);
    void onBackButton();
    void onVisibility(bool hidden);

private:
    void frame();
    void fitToWindow();
    void cancelHeldTouches();
    void enterBackground();
    void enterForeground();
    static void frameThunk(void* self);

    WebCanvasOptions _options;
    std::unique_ptr<WebGlRenderer> _renderer;
    std::function<void()> _afterFrame;
    bool _running = false;
    bool _background = false;
    bool _mouseDown = false;
    std::map<int, int> _fingers;  // browser touch identifier -> touch id
    HeldTouches _held;
    int _nextFingerId = 1;
    // The canvas on the page: CSS box and drawing buffer.
    double _cssLeft = 0, _cssTop = 0, _cssWidth = 1, _cssHeight = 1;
    int _pixelWidth = 1, _pixelHeight = 1;
    double _frameMilliseconds = 0;
};

}  // namespace velk
