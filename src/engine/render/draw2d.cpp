/*
 * Collects a frame's 2D triangles into one vertex list, one index list and a list of commands that
 * each cover a run of indices. quad and triangles first ask commandFor for a command matching the
 * current picture, clip and blur state, then append geometry and lengthen that command's run.
 * Clips form a stack, and targetSize stands in when it is empty, so set it before drawing.
 */
#include "engine/render/draw2d.h"

#include <algorithm>

namespace hb {

Rect Rect::intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    // Rectangles that do not overlap give a zero size, never a negative one: x spans 0..10 and
    // 20..30 give x 20, w 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

uint32_t packColor(Color c) {
    // Clamped to 0..255 first, where adding a half and truncating rounds to nearest.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Red lands in the lowest byte, so opaque red is 0xff0000ff.
    return channel(c.r) | channel(c.g) << 8 | channel(c.b) << 16 | channel(c.a) << 24;
}

void DrawList2D::clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clips_.clear();
    // targetSize is kept from the previous frame.
    blur_ = false;
}

void DrawList2D::pushClip(Rect clip) {
    // Each entry is stored already cut by those below it, so the top alone is the effective clip.
    clips_.push_back(clips_.empty() ? clip : clips_.back().intersect(clip));
}

void DrawList2D::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

// Compares with the last command only, because joining an earlier one would change the drawing
// order. The reference lasts until the next command is added.
DrawCommand2D& DrawList2D::commandFor(const std::shared_ptr<const Image>& image) {
    Rect clip = clips_.empty() ? Rect{0, 0, targetSize.x, targetSize.y} : clips_.back();
    if (!commands_.empty()) {
        auto& last = commands_.back();
        if (last.image == image && last.blurBehind == blur_ && last.clip.x == clip.x &&
            last.clip.y == clip.y && last.clip.w == clip.w && last.clip.h == clip.h)
            return last;
    }
    // The run starts at the current end of the index list, so this must be called before any
    // indices are appended.
    commands_.push_back({image, clip, static_cast<uint32_t>(indices_.size()), 0, blur_});
    return commands_.back();
}

void DrawList2D::quad(Rect r, Color color, const std::shared_ptr<const Image>& image, Rect uv) {
    auto& cmd = commandFor(image);
    uint32_t base = static_cast<uint32_t>(vertices_.size());
    uint32_t c = packColor(color);
    vertices_.push_back({{r.x, r.y}, {uv.x, uv.y}, c});
    vertices_.push_back({{r.x + r.w, r.y}, {uv.x + uv.w, uv.y}, c});
    vertices_.push_back({{r.x + r.w, r.y + r.h}, {uv.x + uv.w, uv.y + uv.h}, c});
    vertices_.push_back({{r.x, r.y + r.h}, {uv.x, uv.y + uv.h}, c});
    // Two triangles sharing a diagonal; with base 4 the indices are 4, 5, 6 and 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    cmd.indexCount += 6;
}

void DrawList2D::triangles(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices,
                           const std::shared_ptr<const Image>& image) {
    auto& cmd = commandFor(image);
    uint32_t base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // The caller's indices count from its own first vertex and are shifted to where the vertices
    // landed.
    for (uint32_t i : indices) indices_.push_back(base + i);
    cmd.indexCount += static_cast<uint32_t>(indices.size());
}

}  // namespace hb
