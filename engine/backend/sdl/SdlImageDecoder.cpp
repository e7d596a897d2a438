#include "engine/backend/sdl/SdlImageDecoder.h"

#include "engine/backend/sdl/SdlBitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>

namespace velk {

bool SdlImageDecoder::decode(const unsigned char* data, size_t size, const std::string& name, Bitmap& out,
                             std::string& error) {
    if (data == nullptr || size == 0) {
        error = "the file is empty or cannot be read";
        return false;
    }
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
    SDL_Surface* surface = IMG_LoadTyped_RW(stream, 1, type.empty() ? nullptr : type.c_str());
    if (surface == nullptr) {
        error = IMG_GetError();
        return false;
    }
    return takeSurface(surface, out, error);
}

}  // namespace velk
