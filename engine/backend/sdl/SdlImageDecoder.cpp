/*
 * Turns encoded picture bytes in memory into bitmaps through SDL_image, with takeSurface copying
 * the result out. The size query reads a PNG's header straight from the bytes and leaves the rest
 * to the base class.
 */
#include "engine/backend/sdl/SdlImageDecoder.h"

#include "engine/backend/sdl/SdlBitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstdint>
#include <cstring>

namespace velk {

bool SdlImageDecoder::decode(const unsigned char* data, size_t size, const std::string& name, Bitmap& out,
                             std::string& error) {
    if (data == nullptr || size == 0) {
        error = "the file is empty or cannot be read";
        return false;
    }
    // SDL takes the length as an int, so a larger size would not survive the cast below.
    if (size > static_cast<size_t>(INT_MAX)) {
        error = "the file is too large";
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (stream == nullptr) {
        error = SDL_GetError();
        return false;
    }
    // The extension is only a hint for formats without a signature, as when loading from a file.
    size_t dot = name.find_last_of('.');
    std::string type = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    // The 1 makes SDL_image close the stream, on failure too.
    SDL_Surface* surface = IMG_LoadTyped_RW(stream, 1, type.empty() ? nullptr : type.c_str());
    if (surface == nullptr) {
        error = IMG_GetError();
        return false;
    }
    return takeSurface(surface, out, error);
}

bool SdlImageDecoder::readSize(const unsigned char* data, size_t size, const std::string& name, int& width,
                               int& height, std::string& error) {
    // A PNG's first chunk must be its header, which starts with the width and height.
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 24 bytes are the signature (8), the chunk's length (4) and type (4), then width at 16
    // and height at 20.
    if (data != nullptr && size >= 24 && std::memcmp(data, kSignature, 8) == 0 &&
        std::memcmp(data + 12, "IHDR", 4) == 0) {
        auto word = [data](size_t at) {
            // The highest byte comes first: 00 00 05 00 gives 1280.
            return static_cast<uint32_t>(data[at]) << 24 | static_cast<uint32_t>(data[at + 1]) << 16 |
                   static_cast<uint32_t>(data[at + 2]) << 8 | static_cast<uint32_t>(data[at + 3]);
        };
        const uint32_t w = word(16), h = word(20);
        // A zero size, or one too large for an int, falls through to the base class.
        if (w > 0 && h > 0 && w <= static_cast<uint32_t>(INT_MAX) && h <= static_cast<uint32_t>(INT_MAX)) {
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            return true;
        }
    }
    return ImageDecoder::readSize(data, size, name, width, height, error);
}

}  // namespace velk
