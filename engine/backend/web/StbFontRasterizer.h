#pragma once

// Texts drawn in the wasm build by the stb TrueType library over the same font files as the
// desktop (a collection's first face). Metrics follow the desktop's font engine: the size is the
// em in pixels, one line is ascent to descent rounded up, lines of a wrapped text are a line skip
// apart and the picture of several lines is as wide as the wrap width. Lines break at the last
// space that keeps them within the wrap width, or before the glyph that passes it when there is
// none (Chinese). An outline is the glyphs' coverage grown by the outline width, under them.

#include "engine/ui/FontRasterizer.h"

#include <map>
#include <memory>
#include <vector>

namespace velk {

class StbFontRasterizer : public FontRasterizer {
public:
    std::unique_ptr<Font> openFont(const std::string& path, int size, std::string& error) override;

private:
    // Font files are read once and shared by every size opened from them.
    std::map<std::string, std::shared_ptr<const std::vector<unsigned char>>> _files;
};

}  // namespace velk
