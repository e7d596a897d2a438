#pragma once

// Texts drawn by SDL_ttf (FreeType underneath), antialiased. Needs no display. Each font file
// is read into memory once; every size and outline opened of it reads from there.

#include "engine/ui/FontRasterizer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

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
    std::map<std::string, std::shared_ptr<const std::vector<unsigned char>>> _files;
};

}  // namespace velk
