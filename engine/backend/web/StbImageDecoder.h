#pragma once

// Pictures (PNG, JPEG) decoded in the wasm build by the stb image library, so that pixels and
// sizes are the same as the other backends see.

#include "engine/ui/ImageDecoder.h"

namespace velk {

class StbImageDecoder : public ImageDecoder {
public:
    bool decode(const unsigned char* data, size_t size, const std::string& name, Bitmap& out,
                std::string& error) override;
    bool readSize(const unsigned char* data, size_t size, const std::string& name, int& width, int& height,
                  std::string& error) override;
};

}  // namespace velk
