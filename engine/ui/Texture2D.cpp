/*
 * Keeps a picture's pixels in memory, either handed over complete or decoded from a file when they
 * are needed. A file texture starts with just its size; reloadPixels() fills it in, and
 * releasePixels() frees the memory while the size stays. Each texture gets its own serial number,
 * and the destructor reports that number to the registered observers so they can drop what they
 * hold for it. The observer list, the serial counter and the live count are shared by all
 * textures.
 */
#include "engine/ui/Texture2D.h"

#include "engine/services/Log.h"
#include "engine/ui/TextureCache.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace velk {

namespace {

// Never destroyed: cached textures may die during exit, after other statics have gone.
std::vector<TextureObserver*>& observers() {
    static auto* list = new std::vector<TextureObserver*>();
    return *list;
}

uint64_t nextSerial() {
    static uint64_t serial = 0;
    // Counting starts at 1, so 0 is never handed out. Unlike an address, a number is not used
    // again after its texture dies.
    return ++serial;
}

size_t& liveCount() {
    static size_t count = 0;
    return count;
}

bool isAllOpaque(const Bitmap& bitmap) {
    const std::vector<uint8_t>& pixels = bitmap.pixels;
    // Pixels are four bytes with alpha last, so the scan starts at byte 3 and stops at the first
    // value below 255.
    for (size_t i = 3; i < pixels.size(); i += 4) {
        if (pixels[i] != 255) return false;
    }
    return true;
}

}  // namespace

Texture2D* Texture2D::createWithBitmap(Bitmap bitmap, const std::string& name) {
    if (bitmap.isEmpty()) return nullptr;
    auto* texture = new (std::nothrow) Texture2D();
    if (texture == nullptr) return nullptr;
    texture->_bitmap = std::move(bitmap);
    texture->_opaque = isAllOpaque(texture->_bitmap);
    texture->_serial = nextSerial();
    texture->_path = name;
    ++liveCount();
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createFromFile(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* texture = new (std::nothrow) Texture2D();
    if (texture == nullptr) return nullptr;
    texture->_bitmap.width = width;
    texture->_bitmap.height = height;
    // Opacity cannot be known before the first decode, so reloadPixels() works it out then.
    texture->_opacityKnown = false;
    texture->_fromFile = true;
    texture->_serial = nextSerial();
    texture->_path = path;
    ++liveCount();
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createFilled(int width, int height, const Color4B& color, const Color4B& second,
                                   int cell) {
    // Sizes below 1 are raised to 1, so the bitmap is never empty.
    Bitmap bitmap(std::max(width, 1), std::max(height, 1));
    for (int y = 0; y < bitmap.height; ++y) {
        uint8_t* row = bitmap.row(y);
        for (int x = 0; x < bitmap.width; ++x) {
            // With cells of 4, pixel (0, 0) gets the first colour, (4, 0) the second and (4, 4)
            // the first again. A cell size of 0 or less gives a plain fill and also avoids
            // dividing by zero.
            bool odd = cell > 0 && ((x / cell + y / cell) % 2 == 1);
            const Color4B& c = odd ? second : color;
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    return createWithBitmap(std::move(bitmap));
}

Texture2D::~Texture2D() {
    // Walk a copy: an observer may unregister while it forgets the texture.
    std::vector<TextureObserver*> snapshot = observers();
    for (TextureObserver* observer : snapshot) observer->textureDestroyed(_serial);
    --liveCount();
}

Color4B Texture2D::getPixel(int x, int y) const {
    loadPixels();
    // The size is known even when decoding failed, so the pixels are checked separately. Either
    // case gives transparent black.
    if (x < 0 || y < 0 || x >= _bitmap.width || y >= _bitmap.height || !hasPixels())
        return Color4B(0, 0, 0, 0);
    const uint8_t* row = _bitmap.row(y);
    return Color4B(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
}

// Swapping with an empty vector gives the memory back, whereas clear() would keep the capacity.
void Texture2D::releasePixels() const { std::vector<uint8_t>().swap(_bitmap.pixels); }

bool Texture2D::reloadPixels() const {
    if (hasPixels()) return true;
    // A texture that did not come from a file has nothing to reload from, and a failed decode is
    // not repeated.
    if (!_fromFile || _decodeFailed) return false;
    Bitmap bitmap;
    std::string error;
    if (!TextureCache::getInstance().decodeFile(_path, bitmap, error)) {
        logError("%s: cannot decode image: %s", _path.c_str(), error.c_str());
    } else if (bitmap.width != _bitmap.width || bitmap.height != _bitmap.height) {
        logError("%s: cannot decode image: it is no longer %dx%d", _path.c_str(), _bitmap.width,
                 _bitmap.height);
    } else {
        // The pixels are taken only when the file still has the promised size, since layouts and
        // texture areas may already rely on it.
        _bitmap.pixels = std::move(bitmap.pixels);
        if (!_opacityKnown) _opaque = isAllOpaque(_bitmap);
        _opacityKnown = true;
        return true;
    }
    // Drawn as nothing from now on, and said once.
    _decodeFailed = true;
    // Settles the question for a picture that will never decode; _opaque keeps the value it had.
    _opacityKnown = true;
    return false;
}

void Texture2D::addObserver(TextureObserver* observer) {
    auto& list = observers();
    // Adding an observer twice has no effect, so one removeObserver() is enough. The list does not
    // own its observers, so they must unregister before they die.
    if (std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void Texture2D::removeObserver(TextureObserver* observer) {
    auto& list = observers();
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

size_t Texture2D::getLiveCount() { return liveCount(); }

}  // namespace velk
