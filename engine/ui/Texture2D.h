#pragma once

// A decoded picture. Every backend decodes images (headless too), so sizes and pixels are always
// real; a renderer uploads its own copy when it first draws the texture and drops it when the
// texture dies (it registers as an observer for that). The pixels never change once made; a
// renderer that keeps its own copy and never reads them again may let them go. A picture from a
// file decodes them again from it when they are asked for after that (or, for a picture made
// by createFromFile, the first time).

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/ui/Bitmap.h"

#include <cstdint>
#include <string>

namespace velk {

class TextureObserver {
public:
    virtual void textureDestroyed(uint64_t serial) = 0;

protected:
    ~TextureObserver() = default;
};

class Texture2D : public Ref {
public:
    // Adopts [bitmap]; null when it is empty.
    static Texture2D* createWithBitmap(Bitmap bitmap, const std::string& name = "");
    // The picture in the file at [path], of the size its header gives: its pixels are decoded
    // when first needed (drawn, read, or asked whether they are opaque). Null when a size is 0.
    static Texture2D* createFromFile(const std::string& path, int width, int height);
    // A picture of one colour, or a two-colour checker board when [cell] > 0.
    static Texture2D* createFilled(int width, int height, const Color4B& color,
                                   const Color4B& second = Color4B(), int cell = 0);

    int getPixelsWide() const { return _bitmap.width; }
    int getPixelsHigh() const { return _bitmap.height; }
    Size getContentSize() const {
        return Size(static_cast<float>(_bitmap.width), static_cast<float>(_bitmap.height));
    }
    const std::string& getPath() const { return _path; }
    // Unique for the life of the process; renderers key their uploaded copies by it.
    uint64_t getSerial() const { return _serial; }
    // A picture from a file decodes its pixels here when they are not in memory.
    const Bitmap& getBitmap() const {
        loadPixels();
        return _bitmap;
    }
    // Every pixel fully opaque: a renderer may then copy the picture instead of blending it.
    bool isOpaque() const {
        if (!_opacityKnown) loadPixels();
        return _opaque;
    }
    // Transparent black when the pixels are released and cannot be decoded again.
    Color4B getPixel(int x, int y) const;
    // Frees the pixels (sizes, opacity and serial stay): for a renderer that draws only from its
    // uploaded copy afterwards.
    void releasePixels() const;
    bool hasPixels() const { return !_bitmap.pixels.empty(); }
    // Pictures the cache decoded from a file can decode their released pixels again from it.
    bool canReloadPixels() const { return _fromFile; }
    // Decodes the pixels again after releasePixels; false (logged) when the picture has no file
    // or the file no longer gives a picture of its size.
    bool reloadPixels() const;
    void setFromFile() { _fromFile = true; }

    // Observers
    static void addObserver(TextureObserver* observer);
    static void removeObserver(TextureObserver* observer);
    static size_t getLiveCount();

private:
    Texture2D() = default;
    ~Texture2D() override;
    // Pixels of a picture from a file, decoded again when released (a failure is not retried).
    void loadPixels() const {
        if (_fromFile && !_decodeFailed && !hasPixels()) reloadPixels();
    }

    // Mutable only so that its pixels can be released; they never change otherwise.
    mutable Bitmap _bitmap;
    uint64_t _serial = 0;
    mutable bool _opaque = false;
    mutable bool _opacityKnown = true;
    mutable bool _decodeFailed = false;
    bool _fromFile = false;
    std::string _path;
};

}  // namespace velk
