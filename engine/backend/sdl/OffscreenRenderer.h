#pragma once

// Drawing into a picture in memory with SDL's software renderer: no window and no display server.
// The headless backend, tests, tools and benchmarks use it to see exactly what a player sees.

#include "engine/backend/sdl/SdlRenderer.h"

#include <memory>
#include <string>

struct SDL_Surface;

namespace velk {

class OffscreenRenderer {
public:
    OffscreenRenderer(int pixelWidth, int pixelHeight);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool isValid() const { return _renderer != nullptr; }
    // The drawing interface; valid only when isValid().
    SdlRenderer& getRenderer() { return *_renderer; }

    void setView(const Rect& worldRect) { _renderer->setView(worldRect); }
    void clear(const Color4B& color) { _renderer->clear(color); }
    // Makes every queued drawing land in the picture; reads below call it themselves.
    void finish();

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // Pixel (x, y) counted from the top-left corner.
    Color4B getPixel(int x, int y);
    bool savePng(const std::string& path);

    // Draws what the director shows now (its visible area, the fade included) over black.
    void drawDirector();
    // One call for tools and tests: the current frame at [scale] x the visible size, as a PNG.
    static bool saveScreenshot(const std::string& path, float scale = 1.0f);

private:
    int _width = 0;
    int _height = 0;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
};

}  // namespace velk
