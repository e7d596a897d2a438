#pragma once

// Texts drawn by SDL_ttf (FreeType underneath), antialiased. Needs no display.

#include "engine/ui/FontRasterizer.h"

namespace velk {

class SdlFontRasterizer : public FontRasterizer {
public:
    SdlFontRasterizer();
    // Every font it opened must be closed first.
    ~SdlFontRasterizer() override;
    SdlFontRasterizer(const SdlFontRasterizer&) = delete;
    SdlFontRasterizer& operator=(const SdlFontRasterizer&) = delete;

    std::unique_ptr<Font> openFont(const std::string& path, int size, std::string& error) override;

private:
    bool _started = false;
};

}  // namespace velk
