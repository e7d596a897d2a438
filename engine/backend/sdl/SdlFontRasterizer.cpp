#include "engine/backend/sdl/SdlFontRasterizer.h"

#include "engine/backend/sdl/SdlBitmap.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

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

using FontFile = std::shared_ptr<const std::vector<unsigned char>>;

TTF_Font* openFromMemory(const FontFile& file, int size) {
    SDL_RWops* source = SDL_RWFromConstMem(file->data(), static_cast<int>(file->size()));
    return source != nullptr ? TTF_OpenFontRW(source, 1, size) : nullptr;
}

class SdlFont : public Font {
public:
    SdlFont(TTF_Font* font, FontFile file, int size) : _font(font), _file(std::move(file)), _size(size) {}
    ~SdlFont() override {
        for (const auto& [width, outlined] : _outlined) TTF_CloseFont(outlined);
        TTF_CloseFont(_font);
    }
    SdlFont(const SdlFont&) = delete;
    SdlFont& operator=(const SdlFont&) = delete;

    bool hasGlyph(uint32_t codePoint) const override { return TTF_GlyphIsProvided32(_font, codePoint) != 0; }

    bool render(const std::string& utf8, const TextStyle& style, Bitmap& out, std::string& error) override {
        // Alignment is a setting of the shared font: set for this text, every time.
        TTF_SetFontWrappedAlign(_font, toSdl(style.alignment));
        SDL_Surface* face = renderLines(_font, utf8, style.color, style.wrapWidth);
        if (face == nullptr) {
            error = TTF_GetError();
            return false;
        }
        SDL_Surface* picture = face;
        if (TTF_Font* outlined = style.outlineWidth > 0 ? outlinedFont(style.outlineWidth) : nullptr) {
            TTF_SetFontWrappedAlign(outlined, toSdl(style.alignment));
            SDL_Surface* back = renderLines(outlined, utf8, style.outlineColor, style.wrapWidth);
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
    // The same face kept open with the outline set for good: setting an outline on the shared
    // font throws its glyph cache away, so every outlined text would stroke all its glyphs again.
    TTF_Font* outlinedFont(int width) {
        auto found = _outlined.find(width);
        if (found != _outlined.end()) return found->second;
        TTF_Font* font = openFromMemory(_file, _size);
        if (font != nullptr) TTF_SetFontOutline(font, width);
        _outlined[width] = font;
        return font;
    }

    TTF_Font* _font;
    FontFile _file;  // the faces read from it while they are open
    int _size;
    std::map<int, TTF_Font*> _outlined;  // by outline width; null when it could not be opened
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
    FontFile& file = _files[path];
    if (file == nullptr) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            _files.erase(path);
            error = "cannot read the file";
            return nullptr;
        }
        file = std::make_shared<const std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                                  std::istreambuf_iterator<char>());
    }
    TTF_Font* font = openFromMemory(file, size < 1 ? 1 : size);
    if (font == nullptr) {
        error = TTF_GetError();
        return nullptr;
    }
    return std::make_unique<SdlFont>(font, file, size < 1 ? 1 : size);
}

}  // namespace velk
