#pragma once

// Pictures by content name. Each file is decoded once and kept until the cache is cleared; a name
// that cannot be loaded answers null and is logged once (a damaged file is not decoded again).
// Files are decoded by the decoder the backend installed; without one no file loads.

#include "engine/core/Ref.h"
#include "engine/ui/ImageDecoder.h"
#include "engine/ui/Texture2D.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace velk {

class TextureCache {
public:
    static TextureCache& getInstance();

    // Decoder (the backend's; null uninstalls it). Clearing the cache keeps it.
    void setImageDecoder(std::unique_ptr<ImageDecoder> decoder);
    ImageDecoder* getImageDecoder() const { return _decoder.get(); }

    // Loading
    Texture2D* addImage(const std::string& name);
    Texture2D* getTextureForKey(const std::string& name) const;
    void addTexture(const std::string& key, Texture2D* texture);

    // The magenta and black checker drawn where a picture is missing.
    Texture2D* getPlaceholderTexture();

    // Pictures decoded or added since the process started: what a test of a frame's work counts.
    uint64_t getLoadCount() const { return _loads; }

    // Clearing (tests and engine resets)
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();

private:
    Texture2D* decode(const std::string& path);

    std::unique_ptr<ImageDecoder> _decoder;
    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
    std::set<std::string> _reportedMissing;
    std::set<std::string> _undecodable;  // resolved paths that failed to decode
    RefPtr<Texture2D> _placeholder;
    uint64_t _loads = 0;
};

}  // namespace velk
