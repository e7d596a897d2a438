/*
 * Resolves picture names to shared SpriteFrame objects, loading atlas lists on demand. Lookups
 * first run addAtlases(), which feeds each list in the index to addSpriteFramesWithFile(). _frames
 * holds every registered name, while _listed marks the subset that came from lists, so lookups by
 * file name can ignore the rest. Lookups by frame name fall back to a loose image, and then to
 * null or the placeholder.
 */
#include "engine/ui/SpriteFrameCache.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/ui/TextureCache.h"

#include <nlohmann/json.hpp>

namespace velk {

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& listName) {
    FileUtils& files = FileUtils::getInstance();
    std::string text = files.getStringFromFile(listName);
    if (text.empty()) {
        logError("%s: frame list not found", listName.c_str());
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        logError("%s: frame list is not a JSON object", listName.c_str());
        return false;
    }
    if (!doc.contains("texture") || !doc["texture"].is_string()) {
        logError("%s: frame list names no \"texture\"", listName.c_str());
        return false;
    }
    std::string textureName = doc["texture"].get<std::string>();
    // Loaded before the frames are read, because their bounds are checked against its pixel size.
    Texture2D* texture = TextureCache::getInstance().addImage(textureName);
    if (texture == nullptr) return false;
    if (!doc.contains("frames") || !doc["frames"].is_object()) {
        logError("%s: frame list has no \"frames\" object", listName.c_str());
        return false;
    }
    for (auto& [name, value] : doc["frames"].items()) {
        if (!value.is_array() || value.size() != 4 || !value[0].is_number() || !value[1].is_number() ||
            !value[2].is_number() || !value[3].is_number()) {
            logError("%s: frame \"%s\" is not [x, y, width, height]", listName.c_str(), name.c_str());
            // A bad entry costs only itself: the other frames still register and the list counts
            // as added.
            continue;
        }
        // Compared as read, before any narrowing: a frame must lie inside its picture.
        const double x = value[0].get<double>(), y = value[1].get<double>();
        const double w = value[2].get<double>(), h = value[3].get<double>();
        // Touching the edge is allowed: in a picture 256 pixels wide, x 200 with width 56 passes
        // and 57 does not.
        if (!(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= texture->getPixelsWide() &&
              y + h <= texture->getPixelsHigh())) {
            logError("%s: frame \"%s\" lies outside %s", listName.c_str(), name.c_str(), textureName.c_str());
            continue;
        }
        Rect rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
        // A later list replaces an earlier frame of the same name; sprites already showing the old
        // one keep it through their own reference.
        _frames[name] = SpriteFrame::create(texture, rect);
        _listed.insert(name);
    }
    return true;
}

void SpriteFrameCache::addAtlases() {
    if (_atlasesAdded) return;
    FileUtils& files = FileUtils::getInstance();
    // The flag stays false while there is no index, so a later lookup finds one that appears
    // afterwards.
    if (!files.isFileExist(kAtlasIndex)) return;
    // Set before parsing, so a broken index is reported once and not at every lookup.
    _atlasesAdded = true;
    nlohmann::json index = nlohmann::json::parse(files.getStringFromFile(kAtlasIndex), nullptr, false);
    if (index.is_discarded() || !index.is_object() || !index.contains("lists") ||
        !index["lists"].is_array()) {
        logError("%s: not an object with a \"lists\" array", kAtlasIndex);
        return;
    }
    for (const nlohmann::json& list : index["lists"]) {
        if (!list.is_string()) {
            logError("%s: a list name is not a string", kAtlasIndex);
            continue;
        }
        // The result is ignored, so one failed list does not stop those after it.
        addSpriteFramesWithFile(list.get<std::string>());
    }
}

SpriteFrame* SpriteFrameCache::getListedFrame(const std::string& name) {
    addAtlases();
    if (_listed.count(name) == 0) return nullptr;
    auto found = _frames.find(name);
    return found != _frames.end() ? found->second.get() : nullptr;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr) return;
    _frames[name] = frame;
    // The name now belongs to a frame set by hand, so getListedFrame() must stop answering for it.
    _listed.erase(name);
}

bool SpriteFrameCache::isSpriteFrameRegistered(const std::string& name) const {
    return _frames.count(name) != 0;
}

SpriteFrame* SpriteFrameCache::getFrameForFile(const std::string& name) {
    if (SpriteFrame* listed = getListedFrame(name)) return listed;
    Texture2D* texture = TextureCache::getInstance().addImage(name);
    // This frame is not stored: each call for a loose picture makes a new one around the texture.
    return texture != nullptr ? SpriteFrame::createWithTexture(texture) : nullptr;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    addAtlases();
    auto found = _frames.find(name);
    if (found != _frames.end()) return found->second.get();
    // A name already reported is not searched for on disk again until removeAllSpriteFrames().
    // Registering a frame under it still works, since _frames is consulted first.
    if (name.empty() || _reportedMissing.count(name) != 0) return nullptr;

    // No list registered it: a loose picture of the same name stands in.
    if (FileUtils::getInstance().isFileExist(name)) {
        if (Texture2D* texture = TextureCache::getInstance().addImage(name)) {
            SpriteFrame* frame = SpriteFrame::createWithTexture(texture);
            // Kept out of _listed, because this is a whole picture and not an atlas cell.
            _frames[name] = frame;
            return frame;
        }
    }
    _reportedMissing.insert(name);
    logError("%s: no sprite frame or image of that name", name.c_str());
    return nullptr;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameOrPlaceholder(const std::string& name) {
    SpriteFrame* frame = getSpriteFrameByName(name);
    return frame != nullptr ? frame : getPlaceholderFrame();
}

SpriteFrame* SpriteFrameCache::getPlaceholderFrame() {
    if (!_placeholder) {
        _placeholder = SpriteFrame::createWithTexture(TextureCache::getInstance().getPlaceholderTexture());
        if (_placeholder) _placeholder->setPlaceholder(true);
    }
    return _placeholder.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // The atlas index is not read again after this, so a removed atlas name can next resolve to a
    // loose image.
    _frames.erase(name);
    _listed.erase(name);
}

void SpriteFrameCache::removeAllSpriteFrames() {
    _frames.clear();
    _listed.clear();
    // Lets the next lookup register the atlases afresh, for instance after the content has
    // changed.
    _atlasesAdded = false;
    _reportedMissing.clear();
    _placeholder.reset();
}

}  // namespace velk
