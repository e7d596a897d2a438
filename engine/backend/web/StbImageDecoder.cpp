/*
 * Decodes PNG and JPEG bytes from memory with stb_image, either to full pixels or just to the
 * size. Both methods turn away empty input and lengths that do not fit the int stb takes.
 */
#include "engine/backend/web/StbImageDecoder.h"

#include <climits>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace velk {

bool StbImageDecoder::decode(const unsigned char* data, size_t size, const std::string&, Bitmap& out,
                             std::string& error) {
    if (data == nullptr || size == 0 || size > static_cast<size_t>(INT_MAX)) {
        error = "no picture data";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so grey or RGB pictures also fill four
    // bytes per pixel.
    unsigned char* pixels =
        stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        error = stbi_failure_reason();
        return false;
    }
    out = Bitmap(width, height);
    std::memcpy(out.pixels.data(), pixels, out.pixels.size());
    // The buffer belongs to stb and must go back to it after the copy.
    stbi_image_free(pixels);
    return true;
}

bool StbImageDecoder::readSize(const unsigned char* data, size_t size, const std::string&, int& width,
                               int& height, std::string& error) {
    if (data == nullptr || size == 0 || size > static_cast<size_t>(INT_MAX)) {
        error = "no picture data";
        return false;
    }
    int channels = 0;
    if (stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) == 0) {
        error = stbi_failure_reason();
        return false;
    }
    return true;
}

}  // namespace velk
