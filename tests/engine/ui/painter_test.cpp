#include <gtest/gtest.h>

#include "engine/render/draw2d.h"
#include "engine/ui/font.h"
#include "engine/ui/painter.h"
#include "raster.h"

namespace hb::test {
namespace {

// A ring's inner edge has a smaller radius than its outer one; whatever the size and the canvas scale,
// the band stays a ring, and what it encloses shows through.
TEST(Painter, AnOutlineIsARingAtEverySizeAndScale) {
    Font font;
    const Color background{0, 0, 0, 1};
    for (float scale : {0.5f, 2.0f / 3.0f, 1.0f, 1.25f}) {
        for (float size : {24.0f, 60.0f, 130.0f, 150.0f, 160.0f, 220.0f}) {
            DrawList2D list;
            Painter painter(list, font);
            painter.setTransform(scale);
            painter.outline({4, 4, size, size}, size / 2, 4, {1, 1, 1, 1});
            int extent = static_cast<int>((size + 8) * scale) + 2;
            Picture p = rasterise(list, extent, extent, background);
            int centre = static_cast<int>((4 + size / 2) * scale);
            EXPECT_EQ(p.at(centre, centre), p.at(0, 0)) << "size " << size << " at scale " << scale;
            int edge = static_cast<int>((4 + 1.5f) * scale);
            EXPECT_NE(p.at(edge, centre), p.at(0, 0)) << "size " << size << " at scale " << scale;
        }
    }
}

}  // namespace
}  // namespace hb::test
