// A tiny software rasteriser for draw lists, so tests can write screenshots without a GPU.
#pragma once

#include <string>
#include <vector>

#include "engine/render/draw2d.h"

namespace hb::test {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint32_t at(int x, int y) const;
};

Picture rasterise(const DrawList2D& list, int width, int height, Color background = {0.35f, 0.55f, 0.8f, 1});
bool writePng(const Picture& p, const std::string& path);

}  // namespace hb::test
