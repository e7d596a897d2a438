#pragma once

// A decoded picture. Every backend decodes images (headless too), so sizes and pixels are always
// real; a renderer uploads its own copy when it first draws the texture and drops it when the
// texture dies (it registers as an observer for that).

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

#include <cstdint>
#include <string>

struct SDL_Surface;

namespace velk {

class TextureObserver {
public:
    virtual void textureDestroyed(uint64_t serial) = 0;

protected:
    ~TextureObserver() = default;
};

class Texture2D : public Ref {
public:
    // Decodes the image file at [path] (a resolved path); null and a log line when it cannot.
    static Texture2D* createWithImageFile(const std::string& path);
    // Adopts [surface] (any format; converted to 32-bit RGBA). Null when the surface is null.
    static Texture2D* createWithSurface(SDL_Surface* surface, const std::string& name = "");
    // A picture of one colour, or a two-colour checker board when [cell] > 0.
    static Texture2D* createFilled(int width, int height, const Color4B& color,
                                   const Color4B& second = Color4B(), int cell = 0);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    const std::string& getPath() const { return _path; }
    // Unique for the life of the process; renderers key their uploaded copies by it.
    uint64_t getSerial() const { return _serial; }
    // 32-bit RGBA pixels (byte order R, G, B, A in memory).
    SDL_Surface* getSurface() const { return _surface; }
    Color4B getPixel(int x, int y) const;

    // Observers
    static void addObserver(TextureObserver* observer);
    static void removeObserver(TextureObserver* observer);
    static size_t getLiveCount();

private:
    Texture2D() = default;
    ~Texture2D() override;

    SDL_Surface* _surface = nullptr;
    int _width = 0;
    int _height = 0;
    uint64_t _serial = 0;
    std::string _path;
};

}  // namespace velk
