// Draws the interface's shapes into a DrawList2D: rounded rectangles (with a soft one-pixel edge),
// pictures, fills and laid-out text. Input rectangles are in canvas units; the painter maps them to
// target pixels with the canvas scale and an offset.
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/draw2d.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/theme.h"

namespace hb {

class Painter {
  public:
    Painter(DrawList2D& list, Font& font) : list_(list), font_(font) {}

    // Canvas units to target pixels: target = offset + canvas * scale.
    void setTransform(float scale, Vec2 offset = Vec2(0)) {
        scale_ = scale;
        offset_ = offset;
    }
    float scale() const { return scale_; }
    Rect toTarget(Rect r) const {
        return {offset_.x + r.x * scale_, offset_.y + r.y * scale_, r.w * scale_, r.h * scale_};
    }
    Vec2 toTarget(Vec2 p) const { return offset_ + p * scale_; }

    void pushClip(Rect canvasRect) { list_.pushClip(toTarget(canvasRect)); }
    void popClip() { list_.popClip(); }

    // A rectangle with rounded corners; with an image, its uv spans the picture (or `uv`).
    void roundedRect(Rect r, float radius, Color color, const std::shared_ptr<const Image>& image = nullptr,
                     Rect uv = {0, 0, 1, 1});
    void circle(Vec2 centre, float radius, Color color) {
        roundedRect({centre.x - radius, centre.y - radius, radius * 2, radius * 2}, radius, color);
    }
    // A ring of `thickness` inside the rounded rectangle's edge.
    void outline(Rect r, float radius, float thickness, Color color);
    void text(const TextLayout& layout, Rect box, float alpha = 1);
    void text(std::string_view text, Rect box, const TextStyle& style, float alpha = 1);

    Font& font() { return font_; }
    DrawList2D& list() { return list_; }

  private:
    DrawList2D& list_;
    Font& font_;
    float scale_ = 1;
    Vec2 offset_{0};
};

}  // namespace hb
