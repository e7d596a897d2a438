/*
 * Turns content names into shared textures. A name is looked up as given, then by its resolved
 * path, and the file is read when both miss, so names that resolve to one path share a texture.
 * Failures are remembered by name, which limits logging, and by path, which stops further
 * decoding, until removeAllTextures. Install the decoder before asking for images: a path that
 * addImage failed on without one stays marked too. The returned pointers are borrowed from the
 * cache's own references, so a user that keeps a picture must hold its own reference.
 */
#include "engine/ui/TextureCache.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <utility>
#include <vector>

namespace velk {

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

void TextureCache::setImageDecoder(std::unique_ptr<ImageDecoder> decoder) { _decoder = std::move(decoder); }

Texture2D* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    auto found = _textures.find(name);
    if (found != _textures.end()) return found->second.get();

    std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        if (_reportedMissing.insert(name).second) logError("%s: image not found", name.c_str());
        return nullptr;
    }
    // Another name may already have loaded this file; the new name then becomes one more key for
    // the same texture, and nothing is decoded.
    auto byPath = _textures.find(path);
    if (byPath != _textures.end()) {
        _textures[name] = byPath->second;
        return byPath->second.get();
    }
    if (_undecodable.count(path) != 0) return nullptr;
    Texture2D* texture = decode(path);
    if (texture == nullptr) {
        _reportedMissing.insert(name);
        _undecodable.insert(path);
        return nullptr;
    }
    // The two keys mean two references held by the cache (one when name and path are equal), which
    // removeUnusedTextures has to allow for.
    _textures[name] = texture;
    _textures[path] = texture;
    return texture;
}

bool TextureCache::decodeFile(const std::string& path, Bitmap& out, std::string& error) {
    ++_loads;
    if (_decoder == nullptr) {
        error = "no picture decoder is installed";
        return false;
    }
    std::vector<unsigned char> data = FileUtils::getInstance().getDataFromFile(path);
    return _decoder->decode(data.data(), data.size(), path, out, error);
}

// Reads the header first, because the size decides whether the pixels are decoded now or left to
// the texture. A deferred picture does not add to the load count here, while failed attempts do.
Texture2D* TextureCache::decode(const std::string& path) {
    if (_decoder == nullptr) {
        ++_loads;
        logError("%s: cannot decode image: no picture decoder is installed", path.c_str());
        return nullptr;
    }
    std::vector<unsigned char> data = FileUtils::getInstance().getDataFromFile(path);
    std::string error;
    // A scene's picture is decoded when it is first drawn: a scene may hold one it never shows.
    int width = 0, height = 0;
    if (!_decoder->readSize(data.data(), data.size(), path, width, height, error)) {
        ++_loads;
        logError("%s: cannot decode image: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    // The cast widens the product to 64 bits before it can overflow an int. The limit is 921600
    // pixels: 720 x 1280 is deferred, 512 x 512 (262144) is decoded at once.
    if (static_cast<int64_t>(width) * height >= kScenePicturePixels)
        return Texture2D::createFromFile(path, width, height);
    ++_loads;
    Bitmap bitmap;
    if (!_decoder->decode(data.data(), data.size(), path, bitmap, error)) {
        logError("%s: cannot decode image: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithBitmap(std::move(bitmap), path);
    if (texture == nullptr) {
        logError("%s: cannot decode image: the picture is empty", path.c_str());
        return nullptr;
    }
    // Lets the texture decode its pixels again after a renderer has released them.
    texture->setFromFile();
    return texture;
}

// Tries the loaded texture, then the remembered size, then the file's header. A header that cannot
// be read also marks the path, so a later addImage returns null without trying.
Size TextureCache::getImageSize(const std::string& name) {
    if (Texture2D* texture = getTextureForKey(name)) return texture->getContentSize();
    auto known = _sizes.find(name);
    if (known != _sizes.end()) return known->second;
    if (name.empty()) return Size();
    std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        if (_reportedMissing.insert(name).second) logError("%s: image not found", name.c_str());
        return Size();
    }
    if (_undecodable.count(path) != 0) return Size();
    if (_decoder == nullptr) {
        logError("%s: cannot decode image: no picture decoder is installed", path.c_str());
        return Size();
    }
    std::vector<unsigned char> data = FileUtils::getInstance().getDataFromFile(path);
    int width = 0, height = 0;
    std::string error;
    if (!_decoder->readSize(data.data(), data.size(), path, width, height, error)) {
        logError("%s: cannot decode image: %s", path.c_str(), error.c_str());
        _reportedMissing.insert(name);
        _undecodable.insert(path);
        return Size();
    }
    Size size(static_cast<float>(width), static_cast<float>(height));
    _sizes[name] = size;
    return size;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto found = _textures.find(name);
    return found == _textures.end() ? nullptr : found->second.get();
}

// Replaces what the key held before. As addImage looks at the keys first, an added texture takes
// precedence over a file of that name.
void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    ++_loads;
    if (texture == nullptr) return;
    _textures[key] = texture;
}

Texture2D* TextureCache::getPlaceholderTexture() {
    if (!_placeholder) {
        _placeholder = Texture2D::createFilled(32, 32, Color4B(255, 0, 255, 255), Color4B(0, 0, 0, 255), 8);
    }
    return _placeholder.get();
}

// Drops one key. A picture loaded under a name and a path stays under the other, and addImage
// finds it again there.
void TextureCache::removeTextureForKey(const std::string& name) { _textures.erase(name); }

void TextureCache::removeUnusedTextures(int64_t minimumPixels) {
    // A picture is held here once per name and path it is known by; a count above that is a user.
    std::unordered_map<const Texture2D*, unsigned> entries;
    for (const auto& [key, texture] : _textures) ++entries[texture.get()];
    for (auto it = _textures.begin(); it != _textures.end();) {
        const Texture2D* texture = it->second.get();
        const int64_t pixels = static_cast<int64_t>(texture->getPixelsWide()) * texture->getPixelsHigh();
        // With two keys, a count of 2 means no outside user and 3 means one. Erasing the first key
        // lowers the count to 1 while the tally stays 2, so the test must be <= for the second key
        // to go as well.
        if (pixels >= minimumPixels && texture->getReferenceCount() <= entries[texture]) {
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

// The decoder and the load count survive. Textures held elsewhere live on, but the next addImage
// makes a new one.
void TextureCache::removeAllTextures() {
    _textures.clear();
    _sizes.clear();
    _reportedMissing.clear();
    _undecodable.clear();
    _placeholder.reset();
}

}  // namespace velk
