/*
 * Runs the game on a browser canvas: open creates the WebGL 2 context, installs the renderer,
 * picture decoder, font rasterizer and event callbacks, and run then has the browser call frame.
 * Events reach the canvas held in current() through free functions, are turned into world points
 * with the box fitToWindow last stored, and go on as touches, wheel turns or keys. Hiding the page
 * sets _background, which drops held touches and makes frame return early. open must succeed
 * before run, since frame draws through _renderer.
 */
#include "engine/backend/web/WebCanvas.h"

#include "engine/backend/web/StbFontRasterizer.h"
#include "engine/backend/web/StbImageDecoder.h"
#include "engine/backend/web/WebAudioBackend.h"
#include "engine/backend/web/WebGlRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyCode.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Log.h"
#include "engine/ui/FontMap.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextureCache.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <utility>

// The page's side, in web_page.js.
extern "C" {
// Fits the canvas into the window at the aspect; writes its CSS box (left, top, width, height)
// and drawing buffer size (width, height).
void velk_page_fit(const char* selector, double aspect, double* box, int* buffer);
// Turns the browser's back button into calls of velk_page_back.
void velk_page_guard_back();
void velk_page_ended();
}

namespace velk {

namespace {

// The canvas that receives browser events, null until open has a valid renderer. The callbacks are
// not unregistered when the canvas goes, so each user of this pointer checks it for null.
WebCanvas*& current() {
    static WebCanvas* canvas = nullptr;
    return canvas;
}

// Compares the DOM's code, which names the physical key whatever the keyboard layout. Unlisted
// keys give KEY_NONE, which onKey leaves to the browser.
KeyCode keyFor(const char* code) {
    struct Entry {
        const char* code;
        KeyCode key;
    };
    static const Entry kKeys[] = {
        {"Escape", KeyCode::KEY_BACK},
        {"BrowserBack", KeyCode::KEY_BACK},
        {"ContextMenu", KeyCode::KEY_MENU},
        {"Enter", KeyCode::KEY_ENTER},
        {"Space", KeyCode::KEY_SPACE},
        {"ArrowLeft", KeyCode::KEY_LEFT_ARROW},
        {"ArrowRight", KeyCode::KEY_RIGHT_ARROW},
        {"ArrowUp", KeyCode::KEY_UP_ARROW},
        {"ArrowDown", KeyCode::KEY_DOWN_ARROW},
        {"F1", KeyCode::KEY_F1},
        {"F2", KeyCode::KEY_F2},
        {"F3", KeyCode::KEY_F3},
        {"F4", KeyCode::KEY_F4},
    };
    for (const Entry& entry : kKeys) {
        if (std::strcmp(entry.code, code) == 0) return entry.key;
    }
    return KeyCode::KEY_NONE;
}

double nowSeconds() { return emscripten_get_now() / 1000.0; }

// The answer goes back to the browser: true means the event was taken and its default action is
// stopped.
EM_BOOL mouseThunk(int type, const EmscriptenMouseEvent* event, void*) {
    return current() != nullptr && current()->onMouse(type, *event) ? EM_TRUE : EM_FALSE;
}

EM_BOOL touchThunk(int type, const EmscriptenTouchEvent* event, void*) {
    return current() != nullptr && current()->onTouch(type, *event) ? EM_TRUE : EM_FALSE;
}

EM_BOOL wheelThunk(int, const EmscriptenWheelEvent* event, void*) {
    return current() != nullptr && current()->onWheel(*event) ? EM_TRUE : EM_FALSE;
}

EM_BOOL keyThunk(int type, const EmscriptenKeyboardEvent* event, void*) {
    return current() != nullptr && current()->onKey(type, *event) ? EM_TRUE : EM_FALSE;
}

EM_BOOL visibilityThunk(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (current() != nullptr) current()->onVisibility(event->hidden != 0);
    return EM_FALSE;
}

}  // namespace

WebCanvas::WebCanvas(WebCanvasOptions options) : _options(std::move(options)) {}

WebCanvas::~WebCanvas() {
    // Another canvas may have been opened since; its registration must stay.
    if (current() == this) current() = nullptr;
    AudioEngine::getInstance().reset();
    _renderer.reset();
}

bool WebCanvas::open() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // Without an alpha channel the page cannot show through pixels the game leaves transparent.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(_options.selector.c_str(), &attributes);
    // Emscripten gives a handle above 0 on success, and 0 or a negative error code otherwise.
    if (context <= 0) {
        logError("canvas: this browser cannot draw with WebGL 2 (error %d)", static_cast<int>(context));
        return false;
    }
    // GL calls go to the current context, so this has to come before the renderer is made.
    emscripten_webgl_make_context_current(context);
    _renderer = std::make_unique<WebGlRenderer>();
    if (!_renderer->isValid()) return false;
    current() = this;
    TextureCache::getInstance().setImageDecoder(std::make_unique<StbImageDecoder>());
    Director::getInstance()->setSceneChangeHandler(
        [] { TextureCache::getInstance().removeUnusedScenePictures(); });
    FontMap::getInstance().setRasterizer(std::make_unique<StbFontRasterizer>());
    Director::getInstance()->setFrameSize(_options.frameSize.width, _options.frameSize.height);
    // Done before the callbacks are registered, so the first pointer event already finds a
    // measured box.
    fitToWindow();

    const char* canvas = _options.selector.c_str();
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, mouseThunk);
    // Moves and releases are heard on the whole window, so a drag that leaves the canvas goes on
    // and letting go outside still ends it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, mouseThunk);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, mouseThunk);
    // The browser keeps sending a touch to the element where it began, so listening on the canvas
    // is enough even when the finger slides off it.
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, touchThunk);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, touchThunk);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, touchThunk);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, touchThunk);
    emscripten_set_wheel_callback(canvas, nullptr, EM_TRUE, wheelThunk);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyThunk);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyThunk);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, visibilityThunk);
    velk_page_guard_back();

    if (_options.sound) AudioEngine::getInstance().setBackend(std::make_unique<WebAudioBackend>());
    return true;
}

// Stores two sizes that may differ on dense screens: the CSS box, which pointer positions are
// measured in, and the drawing buffer in pixels, which the renderer uses.
void WebCanvas::fitToWindow() {
    double box[4] = {0, 0, 1, 1};
    int buffer[2] = {1, 1};
    velk_page_fit(_options.selector.c_str(), _options.frameSize.width / _options.frameSize.height, box,
                  buffer);
    _cssLeft = box[0];
    _cssTop = box[1];
    // pagePointToWorld divides by these, so an empty box, as in a collapsed window, counts as 1.
    _cssWidth = box[2] > 0 ? box[2] : 1;
    _cssHeight = box[3] > 0 ? box[3] : 1;
    _pixelWidth = buffer[0];
    _pixelHeight = buffer[1];
}

Vec2 WebCanvas::pagePointToWorld(double x, double y) const {
    // Scales from the CSS box to the frame. With a frame 960 wide and a box 480 wide starting at
    // 100, x 340 becomes 480, the middle.
    Vec2 framePixel(static_cast<float>((x - _cssLeft) * _options.frameSize.width / _cssWidth),
                    static_cast<float>((y - _cssTop) * _options.frameSize.height / _cssHeight));
    return Director::getInstance()->convertFramePointToWorld(framePixel);
}

Vec2 WebCanvas::worldToPagePoint(const Vec2& world) const {
    Director* director = Director::getInstance();
    Size visible = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();
    if (visible.width <= 0 || visible.height <= 0) return Vec2::ZERO;
    double u = (world.x - origin.x) / visible.width;
    // World y points up and page y down, hence the flip: with an origin of 0 and a visible height
    // of 640, a world y of 480 gives 0.25, a quarter of the way down the box.
    double v = 1.0 - (world.y - origin.y) / visible.height;
    return Vec2(static_cast<float>(_cssLeft + u * _cssWidth), static_cast<float>(_cssTop + v * _cssHeight));
}

// Forgets the button and the fingers as well as cancelling their touches, so a later move or
// release finds no record and cannot follow the cancel.
void WebCanvas::cancelHeldTouches() {
    _mouseDown = false;
    _fingers.clear();
    _held.cancelAll();
}

// The left button acts as touch 0. Moves and releases count only after a press on the canvas,
// since the window also reports those that began elsewhere.
bool WebCanvas::onMouse(int type, const EmscriptenMouseEvent& event) {
    using Code = EventTouch::EventCode;
    if (_background) return false;
    Vec2 at = pagePointToWorld(event.clientX, event.clientY);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (event.button != 0) return false;
        _mouseDown = true;
        _held.dispatch(Code::BEGAN, 0, at);
        return true;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (!_mouseDown) return false;
        _held.dispatch(Code::MOVED, 0, at);
        return true;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (event.button != 0 || !_mouseDown) return false;
        _mouseDown = false;
        _held.dispatch(Code::ENDED, 0, at);
        return true;
    default: return false;
    }
}

bool WebCanvas::onTouch(int type, const EmscriptenTouchEvent& event) {
    using Code = EventTouch::EventCode;
    // Still taken while hidden, so that no mouse events are made from it.
    if (_background) return true;
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& point = event.touches[i];
        // The event also lists fingers that are merely resting; only the changed ones are news.
        if (point.isChanged == 0) continue;
        const int finger = static_cast<int>(point.identifier);
        Vec2 at = pagePointToWorld(point.clientX, point.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // Browsers may use an identifier again after a finger lifts, so each new touch gets a
            // fresh number, and _fingers maps the browser's identifier to it.
            int id = _nextFingerId++;
            _fingers[finger] = id;
            _held.dispatch(Code::BEGAN, id, at);
            continue;
        }
        auto found = _fingers.find(finger);
        // The finger's touch was cancelled, or it began while the canvas was in the background.
        if (found == _fingers.end()) continue;
        int id = found->second;
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            _held.dispatch(Code::MOVED, id, at);
        } else {
            // Removed before the dispatch, so the record is already gone while listeners run; id
            // was copied out above.
            _fingers.erase(found);
            _held.dispatch(type == EMSCRIPTEN_EVENT_TOUCHEND ? Code::ENDED : Code::CANCELLED, id, at);
        }
    }
    // Taken: the browser must not also send the mouse events it makes from touches.
    return true;
}

bool WebCanvas::onWheel(const EmscriptenWheelEvent& event) {
    // One notch is about 100 pixels or 3 lines.
    double notches = event.deltaMode == DOM_DELTA_LINE   ? event.deltaY / 3.0
                     : event.deltaMode == DOM_DELTA_PAGE ? event.deltaY * 3.0
                                                         : event.deltaY / 100.0;
    Scene* scene = Director::getInstance()->getRunningScene();
    // A purely sideways turn has no notches and is left to the browser.
    if (scene == nullptr || notches == 0) return false;
    ScrollView::dispatchMouseWheel(scene, pagePointToWorld(event.mouse.clientX, event.mouse.clientY),
                                   static_cast<float>(notches));
    return true;
}

bool WebCanvas::onKey(int type, const EmscriptenKeyboardEvent& event) {
    KeyCode key = keyFor(event.code);
    if (key == KeyCode::KEY_NONE || _background) return false;
    // Key repeats are not passed on, but they are still taken, or a held arrow or space would
    // scroll the page.
    if (event.repeat == 0) {
        Director::getInstance()->getEventDispatcher().dispatchKey(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    }
    return true;
}

// The browser's back button has no press and release of its own, so listeners get both at once.
// Once the game has ended, _running is false and nothing is sent.
void WebCanvas::onBackButton() {
    if (_background || !_running) return;
    EventDispatcher& events = Director::getInstance()->getEventDispatcher();
    events.dispatchKey(KeyCode::KEY_BACK, true);
    events.dispatchKey(KeyCode::KEY_BACK, false);
}

void WebCanvas::onVisibility(bool hidden) {
    if (hidden) {
        enterBackground();
    } else {
        enterForeground();
    }
}

void WebCanvas::enterBackground() {
    if (_background) return;
    _background = true;
    // Touches are cancelled while the game is still active, before it hears that it goes to the
    // background.
    cancelHeldTouches();
    Application::enterBackground();
}

void WebCanvas::enterForeground() {
    if (!_background) return;
    _background = false;
    Application::enterForeground();
    // The time spent hidden is not a frame.
    Director::getInstance()->calculateDeltaTime(nowSeconds());
}

// Returns at once, as the main loop is set without simulating an endless one. The loop keeps a
// bare pointer to this canvas, which must therefore outlive it.
void WebCanvas::run(std::function<void()> afterFrame) {
    _afterFrame = std::move(afterFrame);
    _running = true;
    // Starts the clock here, so the time spent loading before run does not count as part of the
    // first frame.
    Director::getInstance()->calculateDeltaTime(nowSeconds());
    // Every animation frame of the browser; the game's frame time follows the real one.
    emscripten_set_main_loop_arg(frameThunk, this, 0, EM_FALSE);
}

void WebCanvas::frameThunk(void* self) { static_cast<WebCanvas*>(self)->frame(); }

void WebCanvas::frame() {
    Director* director = Director::getInstance();
    // Tested before _background, so a game that ended while hidden is still shut down by the next
    // frame.
    if (director->isEnded()) {
        emscripten_cancel_main_loop();
        _running = false;
        cancelHeldTouches();
        AudioEngine::getInstance().stopAllEffects();
        AudioEngine::getInstance().stopBackgroundMusic();
        velk_page_ended();
        return;
    }
    if (_background) return;
    double began = emscripten_get_now();
    // Measured anew each frame, so a resized window takes effect without a resize event.
    fitToWindow();
    director->mainLoop(director->calculateDeltaTime(nowSeconds()));
    AudioEngine::getInstance().update();
    _renderer->beginFrame(Rect(director->getVisibleOrigin(), director->getVisibleSize()), _pixelWidth,
                          _pixelHeight, Color4B(0, 0, 0, 255));
    director->drawScene(*_renderer);
    _renderer->endFrame();
    // Covers the update, sound and drawing calls as seen by the program, without afterFrame or the
    // time the GPU still needs.
    _frameMilliseconds = emscripten_get_now() - began;
    if (_afterFrame) _afterFrame();
}

}  // namespace velk

// Kept in the build and free of C++ name mangling so that the page's script can call it by name.
// It does nothing while no canvas is open.
extern "C" EMSCRIPTEN_KEEPALIVE void velk_page_back() {
    if (velk::WebCanvas* canvas = velk::current()) canvas->onBackButton();
}
