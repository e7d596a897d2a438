#include "engine/backend/sdl/SdlFontRasterizer.h"

#include "engine/backend/sdl/SdlBitmap.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace velk {

namespace {

SDL_Color toSdl(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

int toSdl(LineAlignment alignment) {
    switch (alignment) {
    case LineAlignment::CENTER: return TTF_WRAPPED_ALIGN_CENTER;
    case LineAlignment::RIGHT: return TTF_WRAPPED_ALIGN_RIGHT;
    default: return TTF_WRAPPED_ALIGN_LEFT;
    }
}

// One line without a wrap width takes the plain renderer; it draws the same pixels as the
// wrapping one would.
SDL_Surface* renderLines(TTF_Font* font, const std::string& text, const Color4B& color, int wrapWidth) {
    if (wrapWidth > 0)
        return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), toSdl(color),
                                              static_cast<Uint32>(wrapWidth));
    if (text.find('\n') != std::string::npos)
        return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), toSdl(color), 0);
    return TTF_RenderUTF8_Blended(font, text.c_str(), toSdl(color));
}

class SdlFont : public Font {
public:
    explicit SdlFont(TTF_Font* font) : _font(font) {}
    ~SdlFont() override { TTF_CloseFont(_font); }
    SdlFont(const SdlFont&) = delete;
    SdlFont& operator=(const SdlFont&) = delete;

    bool hasGlyph(uint32_t codePoint) const override { return TTF_GlyphIsProvided32(_font, codePoint) != 0; }

    bool render(const std::string& utf8, const TextStyle& style, Bitmap& out, std::string& error) override {
        // Alignment and outline are settings of the shared font: set for this text, every time.
        TTF_SetFontWrappedAlign(_font, toSdl(style.alignment));
        SDL_Surface* face = renderLines(_font, utf8, style.color, style.wrapWidth);
        if (face == nullptr) {
            error = TTF_GetError();
            return false;
        }
        SDL_Surface* picture = face;
        if (style.outlineWidth > 0) {
            TTF_SetFontOutline(_font, style.outlineWidth);
            SDL_Surface* back = renderLines(_font, utf8, style.outlineColor, style.wrapWidth);
            TTF_SetFontOutline(_font, 0);
            // Without an outline picture the text goes without its outline.
            if (back != nullptr) {
                SDL_Rect at{style.outlineWidth, style.outlineWidth, face->w, face->h};
                SDL_SetSurfaceBlendMode(face, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(face, nullptr, back, &at);
                SDL_FreeSurface(face);
                picture = back;
            }
        }
        return takeSurface(picture, out, error);
    }

private:
    TTF_Font* _font;
};

}  // namespace

SdlFontRasterizer::SdlFontRasterizer() : _started(TTF_Init() == 0) {}

SdlFontRasterizer::~SdlFontRasterizer() {
    if (_started) TTF_Quit();
}

std::unique_ptr<Font> SdlFontRasterizer::openFont(const std::string& path, int size, std::string& error) {
    if (!_started) {
        error = std::string("cannot start the font engine: ") + TTF_GetError();
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), size < 1 ? 1 : size);
    if (font == nullptr) {
        error = TTF_GetError();
        return nullptr;
    }
    return std::make_unique<SdlFont>(font);
}

}  // namespace velk
