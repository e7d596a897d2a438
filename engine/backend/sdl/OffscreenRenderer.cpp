/*
 * Draws into a block of RGBA pixels in memory and reads them back singly or as a PNG. The
 * constructor builds a surface, SDL's software renderer on it and the engine's renderer on top,
 * stopping at the first failure, so the presence of the last proves that all three exist. Drawing
 * is queued on the way down, and both reads call finish() first to bring it into the surface.
 */
#include "engine/backend/sdl/OffscreenRenderer.h"

#include "engine/core/Director.h"
#include "engine/services/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

namespace velk {

OffscreenRenderer::OffscreenRenderer(int pixelWidth, int pixelHeight)
    : _width(pixelWidth < 1 ? 1 : pixelWidth), _height(pixelHeight < 1 ? 1 : pixelHeight) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32);
    if (_surface == nullptr) {
        logError("offscreen: cannot create a %dx%d picture: %s", _width, _height, SDL_GetError());
        return;
    }
    _sdlRenderer = SDL_CreateSoftwareRenderer(_surface);
    if (_sdlRenderer == nullptr) {
        logError("offscreen: cannot create the software renderer: %s", SDL_GetError());
        return;
    }
    _renderer = std::make_unique<SdlRenderer>(_sdlRenderer, _width, _height);
}

OffscreenRenderer::~OffscreenRenderer() {
    // Textures belong to the SDL renderer: forget them before it goes.
    _renderer.reset();
    if (_sdlRenderer != nullptr) SDL_DestroyRenderer(_sdlRenderer);
    if (_surface != nullptr) SDL_FreeSurface(_surface);
}

void OffscreenRenderer::finish() {
    // Upper layer first: what it flushes may still wait in SDL's own queue, which the second call
    // empties into the surface.
    if (_renderer) _renderer->flush();
    if (_sdlRenderer != nullptr) SDL_RenderFlush(_sdlRenderer);
}

Color4B OffscreenRenderer::getPixel(int x, int y) {
    if (_surface == nullptr || x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    finish();
    // Rows are pitch bytes apart, which can be more than 4 * width. RGBA32 fixes the byte order in
    // memory as red, green, blue, alpha, so x = 3 reads bytes 12 to 15 of its row.
    const auto* row = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch;
    return Color4B(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
}

bool OffscreenRenderer::savePng(const std::string& path) {
    if (_surface == nullptr) return false;
    finish();
    if (IMG_SavePNG(_surface, path.c_str()) != 0) {
        logError("%s: cannot write picture: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

void OffscreenRenderer::drawDirector() {
    if (!isValid()) return;
    const Director* director = Director::getInstance();
    setView(Rect(director->getVisibleOrigin(), director->getVisibleSize()));
    clear(Color4B(0, 0, 0, 255));
    director->drawScene(*_renderer);
    finish();
}

bool OffscreenRenderer::saveScreenshot(const std::string& path, float scale) {
    Size visible = Director::getInstance()->getVisibleSize();
    // Written as a negation so that NaN falls back to 1 along with zero and negative scales.
    if (!(scale > 0)) scale = 1.0f;
    OffscreenRenderer picture(static_cast<int>(std::lround(visible.width * scale)),
                              static_cast<int>(std::lround(visible.height * scale)));
    if (!picture.isValid()) return false;
    picture.drawDirector();
    return picture.savePng(path);
}

}  // namespace velk
