/*
 * Turns a font name and a size into an open font. openFont() asks resolve() for a path and
 * openPath() for the font at that path; the map is loaded on the first lookup that needs it. _open
 * owns the fonts, while _byName holds plain pointers into it, so _byName must be cleared whenever
 * _open is. _reported keeps repeated failures from filling the log.
 */
#include "engine/ui/FontMap.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/ui/Utf8.h"

#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace velk {

namespace {

// stat() follows symbolic links, so a link to a font file counts, while a directory does not.
bool fileExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Used when the content pack has no font map (the pack's own map says the same).
const std::vector<std::string> kBuiltInRounded = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
};

// Besides serving without a map, this list is appended to the pack's own default list in load().
const std::vector<std::string> kBuiltInDefaults = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

}  // namespace

FontMap& FontMap::getInstance() {
    static FontMap instance;
    return instance;
}

bool FontMap::load(const std::string& name) {
    // Set before anything is read, so a missing or broken map is not tried again at each lookup.
    _loaded = true;
    // Names may mean other files under the new map. Fonts in _open can stay, as they are keyed by
    // path.
    _byName.clear();
    _fonts.clear();
    // The built-in lists go in first, so the early returns below leave a usable map.
    _fonts["ARLRDBD_0.TTF"] = kBuiltInRounded;
    _defaults = kBuiltInDefaults;
    std::string text = FileUtils::getInstance().getStringFromFile(name);
    if (text.empty()) {
        logWarning("%s: font map not found; using the built-in fonts", name.c_str());
        return false;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        logError("%s: font map is not a JSON object; using the built-in fonts", name.c_str());
        return false;
    }
    auto readList = [&](const nlohmann::json& value, const std::string& key) {
        std::vector<std::string> list;
        if (!value.is_array()) {
            logError("%s: \"%s\" is not a list of font files", name.c_str(), key.c_str());
            return list;
        }
        for (const auto& entry : value) {
            if (entry.is_string()) list.push_back(entry.get<std::string>());
        }
        return list;
    };
    if (doc.contains("fonts") && doc["fonts"].is_object()) {
        // An entry replaces a built-in one of the same name. A value that is not a list is stored
        // as an empty list, and resolve() then goes on to the default font.
        for (auto& [fontName, value] : doc["fonts"].items()) _fonts[fontName] = readList(value, fontName);
    }
    if (doc.contains("default")) {
        std::vector<std::string> list = readList(doc["default"], "default");
        if (!list.empty()) {
            // The built-in files stay as a last resort: a pack list of only a.ttf becomes a.ttf,
            // wqy-microhei.ttc, DejaVuSans.ttf, tried in that order.
            list.insert(list.end(), kBuiltInDefaults.begin(), kBuiltInDefaults.end());
            _defaults = list;
        }
    }
    return true;
}

void FontMap::ensureLoaded() {
    if (!_loaded) load();
}

std::string FontMap::getDefaultFontPath() {
    ensureLoaded();
    for (const std::string& path : _defaults) {
        if (fileExists(path)) return path;
    }
    return "";
}

std::string FontMap::resolve(const std::string& fontName) {
    ensureLoaded();
    if (!fontName.empty()) {
        // A file in the pack wins over a map entry of the same name.
        std::string packed = FileUtils::getInstance().fullPathForFilename(fontName);
        if (!packed.empty()) return packed;
        auto found = _fonts.find(fontName);
        if (found != _fonts.end()) {
            for (const std::string& path : found->second) {
                if (fileExists(path)) return path;
            }
        }
    }
    // Reached for an empty or unknown name, and also for a mapped name when none of its files
    // exists.
    return getDefaultFontPath();
}

void FontMap::setRasterizer(std::unique_ptr<FontRasterizer> rasterizer) {
    // The open fonts belong to the rasteriser that opened them.
    _byName.clear();
    // Must come before the assignment below, which destroys the old rasteriser.
    _open.clear();
    _rasterizer = std::move(rasterizer);
}

Font* FontMap::openPath(const std::string& path, int size) {
    if (path.empty()) return nullptr;
    // Clamped before the key is made, so sizes 0 and -5 share the entry for size 1.
    size = size < 1 ? 1 : size;
    auto key = std::make_pair(path, size);
    auto found = _open.find(key);
    if (found != _open.end()) return found->second.get();
    if (_rasterizer == nullptr) {
        // The empty key cannot clash with a path, because empty paths have already returned.
        if (!_reported[""]) logError("fonts: no font rasteriser is installed; texts are not drawn");
        _reported[""] = true;
        return nullptr;
    }
    std::string error;
    std::unique_ptr<Font> font = _rasterizer->openFont(path, size, error);
    // A failure is logged once per path but not remembered as an answer, so a later call tries the
    // file again.
    if (font == nullptr) {
        if (!_reported[path]) logError("%s: cannot open font: %s", path.c_str(), error.c_str());
        _reported[path] = true;
        return nullptr;
    }
    Font* opened = font.get();
    _open[key] = std::move(font);
    return opened;
}

Font* FontMap::openFont(const std::string& fontName, int size) {
    const std::vector<std::string>& paths = FileUtils::getInstance().getSearchPaths();
    // The search paths decide which pack file a name means, so a change drops the remembered names
    // but keeps the open fonts.
    if (paths != _byNameFor) {
        _byName.clear();
        _byNameFor = paths;
    }
    auto known = _byName.find(std::make_pair(fontName, size));
    if (known != _byName.end()) return known->second;
    Font* font = openPath(resolve(fontName), size);
    // Covers a file that exists but cannot be opened.
    if (font == nullptr) font = openPath(getDefaultFontPath(), size);
    // Only successes are remembered, so a call made before a rasteriser is installed does not
    // block later ones.
    if (font != nullptr) _byName[std::make_pair(fontName, size)] = font;
    if (font == nullptr && !_reported["*"]) {
        _reported["*"] = true;
        logError("fonts: no usable font for \"%s\"", fontName.c_str());
    }
    return font;
}

Font* FontMap::fontFor(Font* font, const std::string& utf8, int size) {
    if (font == nullptr) return nullptr;
    // nextCodePoint() moves i forward, hence no increment here.
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = nextCodePoint(utf8, i);
        if (cp == '\n' || cp == '\r' || cp == '\t') continue;
        // One missing glyph switches the whole text to the default font, so a text is never drawn
        // in two fonts.
        if (!font->hasGlyph(cp)) {
            Font* fallback = openPath(getDefaultFontPath(), size);
            return fallback != nullptr ? fallback : font;
        }
    }
    return font;
}

FontMap::~FontMap() {
    // Fonts before the rasteriser that opened them.
    _open.clear();
}

// Font pointers handed out earlier are invalid after this. The next lookup loads the map again.
void FontMap::reset() {
    _byName.clear();
    _open.clear();
    _fonts.clear();
    _defaults.clear();
    _reported.clear();
    _loaded = false;
}

}  // namespace velk
