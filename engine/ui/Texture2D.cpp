#include "engine/ui/Texture2D.h"

#include "engine/services/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <vector>

namespace velk {

namespace {

// Never destroyed: cached textures may die during exit, after other statics have gone.
std::vector<TextureObserver*>& observers() {
    static auto* list = new std::vector<TextureObserver*>();
    return *list;
}

uint64_t nextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

size_t& liveCount() {
    static size_t count = 0;
    return count;
}

}  // namespace

Texture2D* Texture2D::createWithImageFile(const std::string& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (surface == nullptr) {
        logError("%s: cannot decode image: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    return createWithSurface(surface, path);
}

Texture2D* Texture2D::createWithSurface(SDL_Surface* surface, const std::string& name) {
    if (surface == nullptr) return nullptr;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (rgba == nullptr) {
            logError("%s: cannot convert picture: %s", name.c_str(), SDL_GetError());
            return nullptr;
        }
    }
    auto* texture = new (std::nothrow) Texture2D();
    if (texture == nullptr) {
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    texture->_surface = rgba;
    texture->_width = rgba->w;
    texture->_height = rgba->h;
    texture->_serial = nextSerial();
    texture->_path = name;
    ++liveCount();
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createFilled(int width, int height, const Color4B& color, const Color4B& second,
                                   int cell) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            bool odd = cell > 0 && ((x / cell + y / cell) % 2 == 1);
            const Color4B& c = odd ? second : color;
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    SDL_UnlockSurface(surface);
    return createWithSurface(surface, "");
}

Texture2D::~Texture2D() {
    // Walk a copy: an observer may unregister while it forgets the texture.
    std::vector<TextureObserver*> snapshot = observers();
    for (TextureObserver* observer : snapshot) observer->textureDestroyed(_serial);
    SDL_FreeSurface(_surface);
    --liveCount();
}

Color4B Texture2D::getPixel(int x, int y) const {
    if (_surface == nullptr || x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    const auto* row = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch;
    return Color4B(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
}

void Texture2D::addObserver(TextureObserver* observer) {
    auto& list = observers();
    if (std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void Texture2D::removeObserver(TextureObserver* observer) {
    auto& list = observers();
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

size_t Texture2D::getLiveCount() { return liveCount(); }

}  // namespace velk
