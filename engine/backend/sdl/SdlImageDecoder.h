#pragma once

// Pictures decoded by SDL_image (PNG, JPEG and the other formats it reads). Needs no display.

#include "engine/ui/ImageDecoder.h"

namespace velk {

class SdlImageDecoder : public ImageDecoder {
public:
    bool decode(const unsigned char* data, size_t size, const std::string& name, Bitmap& out,
                std::string& error) override;
    // PNG sizes come from the file's header; other formats are decoded to learn theirs.
    bool readSize(const unsigned char* data, size_t size, const std::string& name, int& width, int& height,
                  std::string& error) override;
};

}  // namespace velk
