/*
 * Copies pixels out of SDL surfaces into bitmaps, and wraps a bitmap's memory as a surface without
 * copying it.
 */
#include "engine/backend/sdl/SdlBitmap.h"

#include <SDL.h>

#include <cstring>

namespace velk {

bool takeSurface(SDL_Surface* surface, Bitmap& out, std::string& error) {
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        // The source goes before the result is checked, so a failed conversion leaves nothing to
        // free.
        SDL_FreeSurface(surface);
        if (rgba == nullptr) {
            error = std::string("cannot convert the picture: ") + SDL_GetError();
            return false;
        }
    }
    out = Bitmap(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < out.height; ++y) {
        // SDL may pad its rows, so the source steps by the surface's pitch while the bitmap's own
        // pitch sets how many bytes are copied.
        std::memcpy(out.row(y), static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(out.getPitch()));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

SDL_Surface* borrowSurface(const Bitmap& bitmap) {
    if (bitmap.isEmpty()) return nullptr;
    // SDL's signature wants writable pixels; the callers only read them.
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(bitmap.pixels.data()), bitmap.width,
                                              bitmap.height, 32, bitmap.getPitch(), SDL_PIXELFORMAT_RGBA32);
}

}  // namespace velk
