/*
 * Checks a picture's dimensions and data, then writes it as a four-channel PNG, reporting failure
 * by return value and optional message.
 */
#include "engine/render/image_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace hb {

bool savePng(const Image& image, const std::string& path, std::string* error) {
    // Widening to size_t before multiplying avoids int overflow; the writer reads width * height *
    // 4 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
        if (error) *error = "no picture to write to " + path;
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace hb
