#pragma once

// Pictures by content name. Each file is decoded once and kept while something uses it; a name
// that cannot be loaded answers null and is logged once (a damaged file is not decoded again).
// Files are decoded by the decoder the backend installed; without one no file loads.
// Pictures of a screen's size or more (backgrounds, tracks, map pages) are what one scene draws:
// they are decoded when first drawn, not when loaded; when the scenes change, those that nothing
// but this cache holds are let go, and loaded again if asked for. Smaller ones stay until the
// cache is cleared: frames may need them at once, and all of them together weigh less than two
// backgrounds.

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
    // A picture's size in pixels without keeping its pixels: the loaded texture's, else read
    // from the file's header. Zero (logged once, as addImage does) when it cannot be loaded.
    Size getImageSize(const std::string& name);

    // The magenta and black checker drawn where a picture is missing.
    Texture2D* getPlaceholderTexture();

    // Pictures decoded or added since the process started: what a test of a frame's work counts.
    uint64_t getLoadCount() const { return _loads; }
    // Reads and decodes the file at [path] (a resolved path) without keeping it; counted as a load.
    bool decodeFile(const std::string& path, Bitmap& out, std::string& error);

    // Clearing (tests and engine resets)
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();
    // Drops the pictures of at least [minimumPixels] pixels that nothing but this cache holds.
    void removeUnusedTextures(int64_t minimumPixels = 0);
    // What the scene change handler drops: pictures the size of a 720 x 1280 screen or more.
    static constexpr int64_t kScenePicturePixels = 720 * 1280;
    void removeUnusedScenePictures() { removeUnusedTextures(kScenePicturePixels); }

private:
    Texture2D* decode(const std::string& path);

    std::unique_ptr<ImageDecoder> _decoder;
    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
    std::set<std::string> _reportedMissing;
    std::set<std::string> _undecodable;            // resolved paths that failed to decode
    std::unordered_map<std::string, Size> _sizes;  // read by getImageSize, by name
    RefPtr<Texture2D> _placeholder;
    uint64_t _loads = 0;
};

}  // namespace velk
