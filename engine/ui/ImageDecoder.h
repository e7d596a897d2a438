#pragma once

// Turns the bytes of a picture file (PNG, JPEG, ...) into pixels. The engine never decodes
// pictures itself: the backend installs its decoder in the texture cache when it opens.

#include "engine/ui/Bitmap.h"

#include <cstddef>
#include <string>

namespace velk {

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;

    // The picture in [data] as RGBA pixels in [out]. [name] is the file the bytes came from; its
    // extension may help tell the format. False, with [error] saying why, when [data] is not a
    // picture this decoder reads.
    virtual bool decode(const unsigned char* data, size_t size, const std::string& name, Bitmap& out,
                        std::string& error) = 0;

    // The size of the picture in [data], from its header where this decoder can read one; by
    // default the pixels are decoded and dropped.
    virtual bool readSize(const unsigned char* data, size_t size, const std::string& name, int& width,
                          int& height, std::string& error) {
        Bitmap bitmap;
        if (!decode(data, size, name, bitmap, error)) return false;
        width = bitmap.width;
        height = bitmap.height;
        return true;
    }
};

}  // namespace velk
