#pragma once

// Draws texts of TrueType fonts into pixels. The engine never reads font files itself: the
// backend installs its rasteriser in the font map when it opens. The font map decides which
// file a font name means and keeps the open fonts; texts and labels only ask for pictures.

#include "engine/core/Types.h"
#include "engine/ui/Bitmap.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velk {

enum class LineAlignment { LEFT, CENTER, RIGHT };

struct TextStyle {
    // The glyphs' colour; covered pixels take its red, green and blue, the coverage is the alpha.
    Color4B color = Color4B::WHITE;
    // Above 0, a line also breaks at the last space before it would pass this many pixels.
    int wrapWidth = 0;
    // Where the lines of a text of several lines sit against the widest one.
    LineAlignment alignment = LineAlignment::LEFT;
    // Above 0, the glyphs are drawn over an outline this many pixels wide, and the picture grows
    // by as much on every side.
    int outlineWidth = 0;
    Color4B outlineColor = Color4B::BLACK;
};

// One font file opened at one size.
class Font {
public:
    virtual ~Font() = default;

    virtual bool hasGlyph(uint32_t codePoint) const = 0;
    // [utf8] drawn into [out], lines breaking at '\n' (and at the wrap width). False, with
    // [error] saying why, when nothing could be drawn.
    virtual bool render(const std::string& utf8, const TextStyle& style, Bitmap& out, std::string& error) = 0;
};

class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;

    // The font file at [path] at [size] pixels (at least 1); null, with [error] saying why, when
    // it cannot be opened.
    virtual std::unique_ptr<Font> openFont(const std::string& path, int size, std::string& error) = 0;
};

}  // namespace velk
