#include "engine/backend/sdl/DesktopWindow.h"

#include "engine/backend/sdl/SdlAudioBackend.h"
#include "engine/backend/sdl/SdlFontRasterizer.h"
#include "engine/backend/sdl/SdlImageDecoder.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Log.h"
#include "engine/ui/FontMap.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <utility>

namespace velk {

namespace {

KeyCode keyFor(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return KeyCode::KEY_BACK;
    case SDL_SCANCODE_MENU: return KeyCode::KEY_MENU;
    case SDL_SCANCODE_RETURN: return KeyCode::KEY_ENTER;
    case SDL_SCANCODE_SPACE: return KeyCode::KEY_SPACE;
    case SDL_SCANCODE_LEFT: return KeyCode::KEY_LEFT_ARROW;
    case SDL_SCANCODE_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
    case SDL_SCANCODE_UP: return KeyCode::KEY_UP_ARROW;
    case SDL_SCANCODE_DOWN: return KeyCode::KEY_DOWN_ARROW;
    case SDL_SCANCODE_F1: return KeyCode::KEY_F1;
    case SDL_SCANCODE_F2: return KeyCode::KEY_F2;
    case SDL_SCANCODE_F3: return KeyCode::KEY_F3;
    case SDL_SCANCODE_F4: return KeyCode::KEY_F4;
    default: return KeyCode::KEY_NONE;
    }
}

double nowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The video system is up: false, with the reason, when it runs on a driver that shows nothing
// and nobody asked for that driver.
bool displayIsSeen(std::string& reason) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver != nullptr ? driver : "";
    if (name != "offscreen" && name != "dummy") return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && SDL_strcasecmp(asked, name.c_str()) == 0) return true;
    reason = "SDL found no display, only its \"" + name + "\" driver, which shows nothing";
    return false;
}

}  // namespace

bool DesktopWindow::findDisplay(std::string& reason) {
    // With neither display named, asking SDL only adds the noise of its failed attempts; a
    // driver asked for by name (a console one, say) is still tried.
    auto named = [](const char* variable) {
        const char* value = SDL_getenv(variable);
        return value != nullptr && value[0] != '\0';
    };
    if (!named("SDL_VIDEODRIVER") && !named("DISPLAY") && !named("WAYLAND_DISPLAY")) {
        reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    const bool seen = displayIsSeen(reason);
    // A display that is seen stays connected for the window that follows: connecting costs
    // about as much as opening the window. The window's SDL_Quit closes it.
    if (!seen) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return seen;
}

DesktopWindow::DesktopWindow() {
    TextureCache::getInstance().setImageDecoder(std::make_unique<SdlImageDecoder>());
    Director::getInstance()->setSceneChangeHandler(
        [] { TextureCache::getInstance().removeUnusedScenePictures(); });
    FontMap::getInstance().setRasterizer(std::make_unique<SdlFontRasterizer>());
}

DesktopWindow::~DesktopWindow() {
    // The sound backend lives in the audio engine; take it back to the recorder before SDL goes.
    AudioEngine::getInstance().reset();
    _renderer.reset();
    if (_sdlRenderer != nullptr) SDL_DestroyRenderer(_sdlRenderer);
    if (_window != nullptr) SDL_DestroyWindow(_window);
    // The whole SDL session belongs to the window; quitting it also closes its desktop-bus link.
    SDL_Quit();
}

bool DesktopWindow::open(const ViewOptions& options) {
    if (_window != nullptr) {
        logError("window: already open");
        return false;
    }
    _options = options;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logError("window: cannot start the video system: %s", SDL_GetError());
        return false;
    }
    std::string unseen;
    if (!displayIsSeen(unseen)) {
        logError("window: not opened: %s", unseen.c_str());
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A finger is reported as a finger, not also as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               _options.pixelWidth, _options.pixelHeight, SDL_WINDOW_SHOWN);
    if (_window == nullptr) {
        logError("window: cannot open a %dx%d window: %s", _options.pixelWidth, _options.pixelHeight,
                 SDL_GetError());
        return false;
    }
    _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (_sdlRenderer == nullptr) _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (_sdlRenderer == nullptr) {
        logError("window: cannot create a renderer: %s", SDL_GetError());
        return false;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdlRenderer, &w, &h);
    _renderer = std::make_unique<SdlRenderer>(_sdlRenderer, w, h);
    // The window draws every picture the game shows: what it has uploaded needs no copy in memory.
    _renderer->setReleasePixelsAfterUpload(true);
    Director::getInstance()->setFrameSize(_options.frameSize.width, _options.frameSize.height);
    // The sound device opens once the first picture is up (run): it can take longer than a frame.
    return true;
}

void DesktopWindow::openSound() {
    if (!_options.sound || _soundOpened) return;
    _soundOpened = true;
    if (auto mixer = SdlAudioBackend::create()) AudioEngine::getInstance().setBackend(std::move(mixer));
}

Renderer& DesktopWindow::getRenderer() { return *_renderer; }

void DesktopWindow::poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleEvent(event);
}

Vec2 DesktopWindow::windowPointToWorld(float x, float y) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(_window, &w, &h);
    Vec2 framePixel(x * _options.frameSize.width / w, y * _options.frameSize.height / h);
    return Director::getInstance()->convertFramePointToWorld(framePixel);
}

int DesktopWindow::touchIdForFinger(long long finger, bool create) {
    auto found = _fingers.find(finger);
    if (found != _fingers.end()) return found->second;
    if (!create) return -1;
    int id = _nextFingerId++;
    _fingers[finger] = id;
    return id;
}

void DesktopWindow::cancelHeldTouches() {
    _mouseDown = false;
    _fingers.clear();
    _held.cancelAll();
}

void DesktopWindow::enterBackground() {
    if (_background) return;
    _background = true;
    cancelHeldTouches();
    Application::enterBackground();
}

void DesktopWindow::enterForeground() {
    if (!_background) return;
    _background = false;
    Application::enterForeground();
    // Whatever the application did, the time spent hidden is not a frame.
    Director::getInstance()->calculateDeltaTime(nowSeconds());
}

void DesktopWindow::handleEvent(const SDL_Event& event) {
    using Code = EventTouch::EventCode;
    if (event.type == SDL_QUIT) _quit = true;
    if (!_options.liveInput) return;
    switch (event.type) {
    case SDL_QUIT: break;
    case SDL_WINDOWEVENT:
        // Only minimising counts: windows are hidden and shown again while renderers are set up.
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            enterBackground();
        } else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                   event.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
            enterForeground();
        }
        break;
    case SDL_APP_DIDENTERBACKGROUND: enterBackground(); break;
    case SDL_APP_DIDENTERFOREGROUND: enterForeground(); break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
            _mouseDown = true;
            _held.dispatch(Code::BEGAN, 0, windowPointToWorld(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (_mouseDown && event.motion.which != SDL_TOUCH_MOUSEID) {
            _held.dispatch(Code::MOVED, 0, windowPointToWorld(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && _mouseDown && event.button.which != SDL_TOUCH_MOUSEID) {
            _mouseDown = false;
            _held.dispatch(Code::ENDED, 0, windowPointToWorld(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        float notches = static_cast<float>(event.wheel.y);
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        // Wheel away from the user shows what lies above.
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            ScrollView::dispatchMouseWheel(
                scene, windowPointToWorld(static_cast<float>(x), static_cast<float>(y)), -notches);
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int w = 1, h = 1;
        SDL_GetWindowSize(_window, &w, &h);
        Vec2 at = windowPointToWorld(event.tfinger.x * w, event.tfinger.y * h);
        bool down = event.type == SDL_FINGERDOWN;
        int id = touchIdForFinger(static_cast<long long>(event.tfinger.fingerId), down);
        if (id < 0) break;
        if (event.type == SDL_FINGERUP) _fingers.erase(static_cast<long long>(event.tfinger.fingerId));
        Code touchCode = down ? Code::BEGAN : event.type == SDL_FINGERUP ? Code::ENDED : Code::MOVED;
        _held.dispatch(touchCode, id, at);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.repeat != 0) break;
        KeyCode key = keyFor(event.key.keysym.scancode);
        if (key != KeyCode::KEY_NONE)
            Director::getInstance()->getEventDispatcher().dispatchKey(key, event.type == SDL_KEYDOWN);
        break;
    }
    default: break;
    }
}

bool DesktopWindow::drawFrame(const std::string& screenshot) {
    Director* director = Director::getInstance();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdlRenderer, &w, &h);
    _renderer->setPixelSize(w, h);
    _renderer->setView(Rect(director->getVisibleOrigin(), director->getVisibleSize()));
    _renderer->clear(Color4B(0, 0, 0, 255));
    director->drawScene(*_renderer);
    _renderer->flush();
    // Read back before presenting: the back buffer is undefined afterwards.
    bool written = screenshot.empty() || saveScreenshot(screenshot);
    SDL_RenderPresent(_sdlRenderer);
    return written;
}

bool DesktopWindow::saveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdlRenderer, &w, &h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return false;
    bool ok = SDL_RenderReadPixels(_sdlRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                   surface->pitch) == 0 &&
              IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) logError("%s: cannot write the screenshot: %s", path.c_str(), SDL_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

bool DesktopWindow::run(int frames, const std::string& screenshot) {
    if (_window == nullptr) {
        logError("window: not open");
        return false;
    }
    Director* director = Director::getInstance();
    // The first picture goes up before the first step: what the launch built (the splash) is
    // seen while the rest loads, and the sound device is opened behind it.
    if (!_shownFirst) {
        _shownFirst = true;
        drawFrame(std::string());
        openSound();
    }
    director->calculateDeltaTime(nowSeconds());
    int done = 0;
    bool written = false;
    double began = nowSeconds();
    // Frames are paced against a fixed schedule so that the rate does not drift; after a stall
    // (or a return from the background) the schedule restarts from now instead of catching up.
    double nextFrame = began;
    while (!_quit && !director->isEnded()) {
        SDL_Event event;
        if (_background) {
            // Hidden: sleep in the event queue instead of drawing.
            if (SDL_WaitEventTimeout(&event, 100) != 0) handleEvent(event);
            nextFrame = nowSeconds();
            continue;
        }
        poll();
        if (_quit || _background) continue;

        const float realDt = director->calculateDeltaTime(nowSeconds());
        const float dt = _options.fixedDt > 0.0f ? _options.fixedDt : realDt;
        _stepCarry += _options.speed;
        bool goOn = true;
        for (; _stepCarry >= 1.0f && goOn; _stepCarry -= 1.0f) {
            if (_beforeFrame && !_beforeFrame()) {
                goOn = false;
                break;
            }
            director->mainLoop(dt);
            AudioEngine::getInstance().update();
            goOn = !_afterFrame || _afterFrame();
            if (++done >= frames && frames > 0) goOn = false;
        }
        written = drawFrame(goOn ? std::string() : screenshot) && !goOn;
        if (!goOn) break;

        double interval = director->getAnimationInterval();
        nextFrame += interval;
        double now = nowSeconds();
        if (now > nextFrame + interval) nextFrame = now;
        if (nextFrame > now) SDL_Delay(static_cast<Uint32>((nextFrame - now) * 1000.0 + 0.5));
    }
    double seconds = nowSeconds() - began;
    if (seconds > 0) logInfo("window: %d frames in %.2f s (%.1f per second)", done, seconds, done / seconds);
    return screenshot.empty() || written;
}

}  // namespace velk
