/*
 * Opens font files, breaks text into lines of glyphs and paints them into a four-byte-per-pixel
 * bitmap with stb_truetype. openFont reads a path once and gives each StbFont a share of the
 * bytes. A render then runs in a fixed order: layOut settles breaks and whole-pixel advances,
 * drawGlyph gathers the glyphs in one coverage plane, grow derives the outline from that plane,
 * and the colours are mixed last. Measuring and placing use the same rounded advances, so the line
 * widths that size and align the picture agree with where the glyphs land.
 */
#include "engine/backend/web/StbFontRasterizer.h"

#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace velk {

namespace {

struct Glyph {
    // The font's own glyph number, not a code point; 0 is the glyph for characters the font lacks.
    int index = 0;
    int advance = 0;  // whole pixels, kerning with the next glyph included
};

using Line = std::vector<Glyph>;

// Adds advances, not ink, so a glyph leaning past its advance is not counted and drawGlyph clips
// it at the bitmap's edge.
int widthOf(const Line& line) {
    int width = 0;
    for (const Glyph& glyph : line) width += glyph.advance;
    return width;
}

class StbFont : public Font {
public:
    StbFont(std::shared_ptr<const std::vector<unsigned char>> file, const stbtt_fontinfo& info, int size)
        : _file(std::move(file)), _info(info) {
        _scale = stbtt_ScaleForMappingEmToPixels(&_info, static_cast<float>(size));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&_info, &ascent, &descent, &gap);
        // Font units run upwards from the baseline, so descent is normally negative and
        // subtracting it adds to the height. At a scale of 0.02, an ascent of 890 and a descent of
        // -130 give an ascent of 18 (17.8) and a height of 21 (20.4).
        _ascent = static_cast<int>(std::ceil(ascent * _scale));
        _height = static_cast<int>(std::ceil((ascent - descent) * _scale));
        _lineSkip = static_cast<int>(std::ceil((ascent - descent + gap) * _scale));
    }

    bool hasGlyph(uint32_t codePoint) const override {
        return stbtt_FindGlyphIndex(&_info, static_cast<int>(codePoint)) != 0;
    }

    bool render(const std::string& utf8, const TextStyle& style, Bitmap& out, std::string& error) override {
        // Empty text comes back as one empty line, so it has zero width and fails below with out
        // untouched.
        std::vector<Line> lines = layOut(utf8, style.wrapWidth);
        int widest = 0;
        for (const Line& line : lines) widest = std::max(widest, widthOf(line));
        const bool several = lines.size() > 1;
        // Alignment needs the full wrap width to work in, but a single line stays tight: wrapped
        // at 200, a lone line of 120 gives a picture 120 wide, while two lines give 200.
        int width = several && style.wrapWidth > 0 ? style.wrapWidth : widest;
        int height = several ? static_cast<int>(lines.size()) * _lineSkip : _height;
        if (width <= 0 || height <= 0) {
            error = "text has zero width";
            return false;
        }
        // Coverage of the glyphs, then the picture in the text's colours.
        const int pad = std::max(0, style.outlineWidth);
        // The outline needs room on each side: a text of 100 by 30 with an outline of 2 makes a
        // picture of 104 by 34. A negative outline width counts as none.
        const int coverageWidth = width + 2 * pad, coverageHeight = height + 2 * pad;
        std::vector<uint8_t> coverage(static_cast<size_t>(coverageWidth) * coverageHeight);
        for (size_t l = 0; l < lines.size(); ++l) {
            const Line& line = lines[l];
            int lineWidth = widthOf(line);
            // Spaces at a line's end may carry it past the wrap width, which makes x negative
            // here; drawGlyph cuts off what falls outside.
            int x = style.alignment == LineAlignment::CENTER  ? (width - lineWidth) / 2
                    : style.alignment == LineAlignment::RIGHT ? width - lineWidth
                                                              : 0;
            // Rows count downwards, so each line's baseline lies one ascent below the top of its
            // line skip.
            int baseline = static_cast<int>(l) * _lineSkip + _ascent;
            for (const Glyph& glyph : line) {
                drawGlyph(glyph.index, pad + x, pad + baseline, coverage, coverageWidth, coverageHeight);
                x += glyph.advance;
            }
        }
        out = Bitmap(coverageWidth, coverageHeight);
        std::vector<uint8_t> outline;
        if (pad > 0) outline = grow(coverage, coverageWidth, coverageHeight, pad);
        for (size_t i = 0; i < coverage.size(); ++i) {
            uint8_t* px = out.pixels.data() + i * 4;
            const float face = coverage[i] / 255.0f * (style.color.a / 255.0f);
            const float back = pad > 0 ? outline[i] / 255.0f * (style.outlineColor.a / 255.0f) : 0.0f;
            // The face over its outline ("over" with straight alpha).
            const float alpha = face + back * (1.0f - face);
            // Besides saving work, this keeps mix from dividing by zero.
            if (alpha <= 0.0f) continue;
            // Dividing by alpha turns the weighted sum back into straight colour. With face 0.5
            // over back 1, alpha is 1 and a front of 255 over 0 gives 128. Without an outline the
            // text colour comes out unchanged and only alpha carries the soft edge.
            auto mix = [&](uint8_t front, uint8_t behind) {
                return static_cast<uint8_t>(
                    std::lround((front * face + behind * back * (1.0f - face)) / alpha));
            };
            px[0] = mix(style.color.r, style.outlineColor.r);
            px[1] = mix(style.color.g, style.outlineColor.g);
            px[2] = mix(style.color.b, style.outlineColor.b);
            px[3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
        return true;
    }

private:
    // Rounds each advance by itself, so 520 units at a scale of 0.02 take 10 pixels, not 10.4. The
    // bearing is left out because the bitmap box used in drawGlyph already contains it.
    Glyph glyphFor(uint32_t codePoint) const {
        Glyph glyph;
        glyph.index = stbtt_FindGlyphIndex(&_info, static_cast<int>(codePoint));
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&_info, glyph.index, &advance, &bearing);
        glyph.advance = static_cast<int>(std::lround(advance * _scale));
        return glyph;
    }

    // Lines of glyphs: breaks at '\n', and within [wrap] pixels when it is above 0.
    std::vector<Line> layOut(const std::string& utf8, int wrap) const {
        // There is a line from the start, so lines.back() is valid throughout. A text ending in a
        // line break ends with an empty line, which counts towards the height.
        std::vector<Line> lines(1);
        std::vector<uint32_t> codes;  // code points of the current line, for its spaces
        int lineWidth = 0;
        size_t lastSpace = std::string::npos;  // index in the current line
        for (size_t i = 0; i < utf8.size();) {
            // The loop has no step of its own and relies on nextCodePoint moving i past what it
            // read.
            uint32_t cp = nextCodePoint(utf8, i);
            if (cp == '\r') continue;
            if (cp == '\n') {
                lines.emplace_back();
                codes.clear();
                lineWidth = 0;
                lastSpace = std::string::npos;
                continue;
            }
            Line& line = lines.back();
            Glyph glyph = glyphFor(cp);
            if (!line.empty()) {
                // Kerning belongs to the pair: it widens or narrows the glyph before.
                int kern = static_cast<int>(
                    std::lround(stbtt_GetGlyphKernAdvance(&_info, line.back().index, glyph.index) * _scale));
                line.back().advance += kern;
                lineWidth += kern;
            }
            // A space never starts a new line but hangs over the edge. The check for an empty line
            // lets a glyph wider than the wrap width stand alone instead of leaving an empty line
            // before it.
            if (wrap > 0 && !line.empty() && lineWidth + glyph.advance > wrap && cp != ' ') {
                Line next;
                std::vector<uint32_t> nextCodes;
                // The space itself is dropped and what followed it moves down. With glyphs of 10
                // pixels and a wrap of 40, "ab cd" overflows at d: lastSpace is 2, the line
                // shrinks to "ab" and the next one starts with "c", then takes d. Without a space,
                // next stays empty and only the new glyph moves.
                if (lastSpace != std::string::npos) {
                    next.assign(line.begin() + static_cast<long>(lastSpace) + 1, line.end());
                    nextCodes.assign(codes.begin() + static_cast<long>(lastSpace) + 1, codes.end());
                    line.resize(lastSpace);
                }
                lines.push_back(std::move(next));
                codes = std::move(nextCodes);
                lineWidth = widthOf(lines.back());
                lastSpace = std::string::npos;
                for (size_t k = 0; k < codes.size(); ++k) {
                    if (codes[k] == ' ') lastSpace = k;
                }
            }
            Line& current = lines.back();
            // Taken before the push, so it is the index the space is about to get, counted in the
            // new line if one has just begun.
            if (cp == ' ') lastSpace = current.size();
            current.push_back(glyph);
            codes.push_back(cp);
            lineWidth += glyph.advance;
        }
        return lines;
    }

    void drawGlyph(int index, int x, int baseline, std::vector<uint8_t>& coverage, int width,
                   int height) const {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The box is relative to the pen position on the baseline with y downwards, so y0 is
        // negative for ink above it: baseline 18 and y0 -14 start at row 4.
        stbtt_GetGlyphBitmapBox(&_info, index, _scale, _scale, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        // Glyphs without ink, such as the space, have an empty box; their advance still moves the
        // pen in render.
        if (w <= 0 || h <= 0) return;
        std::vector<uint8_t> glyph(static_cast<size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&_info, glyph.data(), w, h, w, _scale, _scale, index);
        for (int gy = 0; gy < h; ++gy) {
            int y = baseline + y0 + gy;
            if (y < 0 || y >= height) continue;
            for (int gx = 0; gx < w; ++gx) {
                int px = x + x0 + gx;
                if (px < 0 || px >= width) continue;
                uint8_t& cell = coverage[static_cast<size_t>(y) * width + px];
                // Neighbours may overlap by kerning or slant. The larger value keeps the shared
                // pixels within a byte, where a sum could wrap around.
                cell = std::max(cell, glyph[static_cast<size_t>(gy) * w + gx]);
            }
        }
    }

    // The coverage grown by [radius] pixels in every direction (a round brush).
    static std::vector<uint8_t> grow(const std::vector<uint8_t>& coverage, int width, int height,
                                     int radius) {
        // Results go to a second plane, because reading values already grown would spread the
        // coverage further with each pixel.
        std::vector<uint8_t> out(coverage.size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint8_t best = 0;
                // Once best is 255 nothing can raise it, so the remaining rows are skipped.
                for (int dy = -radius; dy <= radius && best < 255; ++dy) {
                    int yy = y + dy;
                    if (yy < 0 || yy >= height) continue;
                    for (int dx = -radius; dx <= radius; ++dx) {
                        int xx = x + dx;
                        // The added radius rounds the brush out. For 2 the limit is 6, so (2,1)
                        // with 5 is in and (2,2) with 8 is out; for 1 the limit is 2 and the
                        // corners count too.
                        if (xx < 0 || xx >= width || dx * dx + dy * dy > radius * radius + radius) continue;
                        best = std::max(best, coverage[static_cast<size_t>(yy) * width + xx]);
                    }
                }
                out[static_cast<size_t>(y) * width + x] = best;
            }
        }
        return out;
    }

    // _info points into these bytes, so the font holds them itself and stays usable after the
    // rasterizer is gone.
    std::shared_ptr<const std::vector<unsigned char>> _file;
    stbtt_fontinfo _info;
    float _scale = 1.0f;
    int _ascent = 0;
    int _height = 0;
    int _lineSkip = 0;
};

}  // namespace

std::unique_ptr<Font> StbFontRasterizer::openFont(const std::string& path, int size, std::string& error) {
    std::shared_ptr<const std::vector<unsigned char>>& file = _files[path];
    if (file == nullptr) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            // The lookup above has already put in an empty entry; removing it lets a later call
            // start afresh. The reference file is dead from here on and must not be used.
            _files.erase(path);
            error = "cannot read the file";
            return nullptr;
        }
        file = std::make_shared<const std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                                  std::istreambuf_iterator<char>());
    }
    stbtt_fontinfo info;
    // Finds where the first face starts, in a plain font file as well as in a collection; a
    // negative answer means neither was recognised.
    const int offset = stbtt_GetFontOffsetForIndex(file->data(), 0);
    if (offset < 0 || stbtt_InitFont(&info, file->data(), offset) == 0) {
        error = "not a TrueType font";
        return nullptr;
    }
    // A size below 1 becomes 1, which keeps the scale above zero.
    return std::make_unique<StbFont>(file, info, size < 1 ? 1 : size);
}

}  // namespace velk
