// What the interface hands the renderer each frame: textured, coloured triangles in canvas pixels,
// grouped into commands that share a picture and a clip rectangle. Pictures are CPU images that the
// renderer uploads when first seen or when their version changes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace hb {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
    uint64_t version = 0;       // bump after changing the pixels
    bool linearFilter = true;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    Rect intersect(const Rect& o) const;
};

struct Vertex2D {
    Vec2 pos;
    Vec2 uv;
    uint32_t rgba;  // 0xAABBGGRR
};

struct DrawCommand2D {
    std::shared_ptr<const Image> image;  // null: plain colour
    Rect clip;                           // in target pixels
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool blurBehind = false;  // draw the blurred scene under this command's triangles
};

class DrawList2D {
  public:
    void clear();
    // Coordinates are in target pixels, origin top left.
    void pushClip(Rect clip);
    void popClip();
    void quad(Rect r, Color color, const std::shared_ptr<const Image>& image = nullptr,
              Rect uv = {0, 0, 1, 1});
    void triangles(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices,
                   const std::shared_ptr<const Image>& image);
    void setBlurBehind(bool on) { blur_ = on; }

    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<DrawCommand2D>& commands() const { return commands_; }
    Vec2 targetSize{1920, 1080};

  private:
    DrawCommand2D& commandFor(const std::shared_ptr<const Image>& image);
    std::vector<Vertex2D> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawCommand2D> commands_;
    std::vector<Rect> clips_;
    bool blur_ = false;
};

uint32_t packColor(Color c);

}  // namespace hb
