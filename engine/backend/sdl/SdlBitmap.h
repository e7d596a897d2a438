#pragma once

// Between SDL surfaces and the engine's bitmaps: decoded surfaces become bitmaps, and bitmaps are
// lent to SDL as surfaces over their own pixels when they are uploaded or saved.

#include "engine/ui/Bitmap.h"

#include <string>

struct SDL_Surface;

namespace velk {

// Copies [surface] (any format) into [out] as RGBA and frees the surface, whatever happens.
// False, with [error] saying why, when the surface is null or cannot be converted.
bool takeSurface(SDL_Surface* surface, Bitmap& out, std::string& error);

// A surface over [bitmap]'s own pixels, for SDL calls that only read them (uploads, saving). The
// caller frees it (the pixels stay the bitmap's) while the bitmap is still alive. Null when empty.
SDL_Surface* borrowSurface(const Bitmap& bitmap);

}  // namespace velk
