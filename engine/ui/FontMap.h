#pragma once

// Font names used by the game ("ARLRDBD_0.TTF", or none for the default font) resolved to font
// files. A name that is itself a file of the content pack is used as it stands; otherwise the map
// "fonts/fontmap.json" of the content pack lists, per name, font files of the system's packages
// in order of preference:
//   { "fonts":   { "ARLRDBD_0.TTF": ["/usr/share/fonts/.../DejaVuSans-Bold.ttf", ...] },
//     "default": ["/usr/share/fonts/.../wqy-microhei.ttc", ...] }
// The default font must carry Latin and Chinese glyphs; a text with a glyph its font lacks is
// drawn in the default font instead. Fonts are opened by the rasteriser the backend installed.

#include "engine/ui/FontRasterizer.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velk {

class FontMap {
public:
    static FontMap& getInstance();

    // Loads [name] from the content pack; without it the built-in choices below are used.
    bool load(const std::string& name = "fonts/fontmap.json");

    // The font file for [fontName]; the default font for an empty or unknown name. Empty only when
    // no candidate exists on this system.
    std::string resolve(const std::string& fontName);
    std::string getDefaultFontPath();

    // Rasteriser (the backend's; null uninstalls it). Installing closes the fonts of the last one.
    void setRasterizer(std::unique_ptr<FontRasterizer> rasterizer);
    FontRasterizer* getRasterizer() const { return _rasterizer.get(); }

    // Open fonts, shared and kept until reset(). Null (logged once) when no font can be opened.
    Font* openFont(const std::string& fontName, int size);
    // The font to draw [utf8] with: [font] itself when it has every glyph, else the default font.
    Font* fontFor(Font* font, const std::string& utf8, int size);

    // Closes every font and forgets the map (tests and engine resets); the rasteriser stays.
    void reset();

    ~FontMap();

private:
    FontMap() = default;

    void ensureLoaded();
    Font* openPath(const std::string& path, int size);

    std::unique_ptr<FontRasterizer> _rasterizer;
    bool _loaded = false;
    std::map<std::string, std::vector<std::string>> _fonts;
    std::vector<std::string> _defaults;
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> _open;
    // openFont's answers by name and size, so a text rendered again looks no file up; they hold
    // while the search paths are the ones they were found through.
    std::map<std::pair<std::string, int>, Font*> _byName;
    std::vector<std::string> _byNameFor;
    std::map<std::string, bool> _reported;
};

}  // namespace velk
