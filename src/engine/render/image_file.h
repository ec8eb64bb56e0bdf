// Writing pictures to files (screenshots, rendered icons).
#pragma once

#include <string>

#include "engine/render/draw2d.h"

namespace hb {

// False, with `error` set, when the picture is empty or the file cannot be written.
bool savePng(const Image& image, const std::string& path, std::string* error = nullptr);

}  // namespace hb
