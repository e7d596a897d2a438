#pragma once

// Pictures by content name. Each file is decoded once and kept until the cache is cleared; a name
// that cannot be loaded answers null and is logged once (a damaged file is not decoded again).

#include "engine/core/Ref.h"
#include "engine/ui/Texture2D.h"

#include <set>
#include <string>
#include <unordered_map>

namespace velk {

class TextureCache {
public:
    static TextureCache& getInstance();

    // Loading
    Texture2D* addImage(const std::string& name);
    Texture2D* getTextureForKey(const std::string& name) const;
    void addTexture(const std::string& key, Texture2D* texture);

    // The magenta and black checker drawn where a picture is missing.
    Texture2D* getPlaceholderTexture();

    // Clearing (tests and engine resets)
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();

private:
    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
    std::set<std::string> _reportedMissing;
    std::set<std::string> _undecodable;  // resolved paths that failed to decode
    RefPtr<Texture2D> _placeholder;
};

}  // namespace velk
