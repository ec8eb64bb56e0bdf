/*
 * Paints a draw list into a picture of RGBA bytes on the CPU and saves pictures as PNG.
 * rasterise() blends triangles in list order over a buffer of float colours and rounds to bytes
 * once at the end, so small blending errors don't add up. Packed colours keep red in the lowest
 * byte, both in vertices and in what at() returns. The stb macro puts that library's function
 * bodies into this source, so it must be defined in just one source of a program.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace hb::test {

// x and y must lie inside the picture.
uint32_t Picture::at(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 4;
    // Alpha is cast first because a byte is promoted to signed int, where 255 shifted by 24
    // doesn't fit.
    return rgba[i] | rgba[i + 1] << 8 | rgba[i + 2] << 16 | static_cast<uint32_t>(rgba[i + 3]) << 24;
}

namespace {
Vec4 unpack(uint32_t c) {
    return {(c & 255) / 255.f, ((c >> 8) & 255) / 255.f, ((c >> 16) & 255) / 255.f,
            ((c >> 24) & 255) / 255.f};
}
// Takes the nearest texel without filtering. Clamping sends u = 1, which would give x = width, to
// the last column. The image must not be empty.
Vec4 sample(const Image& img, Vec2 uv) {
    int x = std::clamp(static_cast<int>(uv.x * img.width), 0, img.width - 1);
    int y = std::clamp(static_cast<int>(uv.y * img.height), 0, img.height - 1);
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}
}  // namespace

Picture rasterise(const DrawList2D& list, int width, int height, Color bg) {
    Picture pic{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    std::vector<Vec4> px(static_cast<size_t>(width) * height, Vec4(bg.r, bg.g, bg.b, 1));
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (const DrawCommand2D& cmd : list.commands()) {
        // The clip is rounded outwards and cut to the picture, which keeps the pixel indices below
        // in range.
        int cx0 = std::max(0, static_cast<int>(std::floor(cmd.clip.x)));
        int cy0 = std::max(0, static_cast<int>(std::floor(cmd.clip.y)));
        int cx1 = std::min(width, static_cast<int>(std::ceil(cmd.clip.x + cmd.clip.w)));
        int cy1 = std::min(height, static_cast<int>(std::ceil(cmd.clip.y + cmd.clip.h)));
        for (uint32_t t = cmd.firstIndex; t + 2 < cmd.firstIndex + cmd.indexCount; t += 3) {
            const Vertex2D &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
            // Twice the signed area. The weights are divided by it, so its sign cancels out and
            // triangles of either winding are filled.
            float area =
                (b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) - (b.pos.y - a.pos.y) * (c.pos.x - a.pos.x);
            // A triangle this thin covers nothing and would make the divisions below blow up.
            if (std::abs(area) < 1e-6f) continue;
            int x0 = std::max(cx0, static_cast<int>(std::floor(std::min({a.pos.x, b.pos.x, c.pos.x}))));
            int x1 = std::min(cx1, static_cast<int>(std::ceil(std::max({a.pos.x, b.pos.x, c.pos.x}))));
            int y0 = std::max(cy0, static_cast<int>(std::floor(std::min({a.pos.y, b.pos.y, c.pos.y}))));
            int y1 = std::min(cy1, static_cast<int>(std::ceil(std::max({a.pos.y, b.pos.y, c.pos.y}))));
            Vec4 ca = unpack(a.rgba), cb = unpack(b.rgba), cc = unpack(c.rgba);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    // Coverage is tested at the pixel's centre.
                    Vec2 p{x + 0.5f, y + 0.5f};
                    // The weight of a corner is the share of the area opposite it: 1 at the corner
                    // and 0 on the far edge. A negative weight means the point is outside.
                    float w0 = ((b.pos.x - p.x) * (c.pos.y - p.y) - (b.pos.y - p.y) * (c.pos.x - p.x)) / area;
                    float w1 = ((c.pos.x - p.x) * (a.pos.y - p.y) - (c.pos.y - p.y) * (a.pos.x - p.x)) / area;
                    float w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    Vec4 col = ca * w0 + cb * w1 + cc * w2;
                    if (cmd.image) col *= sample(*cmd.image, a.uv * w0 + b.uv * w1 + c.uv * w2);
                    Vec4& d = px[static_cast<size_t>(y) * width + x];
                    // Ordinary source-over blending on an opaque base: black at alpha 0.5 over
                    // white gives 0.5.
                    d = Vec4(Vec3(col) * col.a + Vec3(d) * (1 - col.a), 1);
                }
        }
    }
    for (size_t i = 0; i < px.size(); ++i)
        for (int k = 0; k < 4; ++k)
            pic.rgba[i * 4 + k] = static_cast<uint8_t>(std::lround(std::clamp(px[i][k], 0.0f, 1.0f) * 255));
    return pic;
}

bool writePng(const Picture& p, const std::string& path) {
    // The last argument is the length of a row in bytes; stb returns 0 on failure.
    return stbi_write_png(path.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4) != 0;
}

}  // namespace hb::test
