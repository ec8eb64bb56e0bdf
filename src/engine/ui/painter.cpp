/*
 * Turns shapes and text in canvas units into triangles in target pixels and appends them to the
 * draw list. Filled shapes and rings share one outline builder, whose fixed point order lets edges
 * be joined by index alone. Shapes without a picture sample the white spot of the font's atlas,
 * the same texture that text uses. The transform is applied as each call is made, so it must be
 * set before drawing.
 */
#include "engine/ui/painter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace hb {

namespace {
constexpr float kFeather = 1.0f;  // target pixels of soft edge
// The outline of a rounded rectangle, clockwise from the top left corner's start.
int cornerSegments(float radius) {
    // One segment per three pixels of radius, within limits: radius 24 gives 8, radius 3 is raised
    // to 3 and radius 60 is held at 16.
    return std::clamp(static_cast<int>(radius / 3), 3, 16);
}

// The directions from each corner's centre to its points, clockwise from the top left corner's start:
// the same for every panel and button of a frame with that many segments, so worked out once.
const std::vector<Vec2>& cornerDirections(int segments) {
    // One cache per thread needs no lock. Map entries stay put when others are added, so the
    // returned reference remains valid.
    static thread_local std::map<int, std::vector<Vec2>> known;
    auto [it, added] = known.try_emplace(segments);
    if (added) {
        // With y pointing down, growing angles turn clockwise. The top left corner therefore runs
        // from pi (left) to 1.5 pi (up).
        float start[4] = {std::numbers::pi_v<float>, std::numbers::pi_v<float> * 1.5f, 0,
                          std::numbers::pi_v<float> * 0.5f};
        for (int c = 0; c < 4; ++c)
            for (int s = 0; s <= segments; ++s) {
                // Both ends of each quarter are included, so a corner has segments + 1 points.
                // roundedOutline and outline both rely on that count.
                float a = start[c] + (std::numbers::pi_v<float> / 2) * s / segments;
                it->second.emplace_back(std::cos(a), std::sin(a));
            }
    }
    return it->second;
}

// The corners' points, clockwise from the top left; `segments` 0 picks a count by the radius.
std::vector<Vec2> roundedOutline(Rect r, float radius, int segments = 0) {
    // Half the shorter side is the limit, at which opposite corners meet; a square then becomes a
    // circle.
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
    std::vector<Vec2> pts;
    // A radius under half a pixel gives a plain four-point rectangle, but not when the caller
    // asked for a segment count and needs exactly that many points.
    if (radius < 0.5f && segments == 0) {
        pts = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
        return pts;
    }
    if (segments == 0) segments = cornerSegments(radius);
    Vec2 centres[4] = {{r.x + radius, r.y + radius},
                       {r.x + r.w - radius, r.y + radius},
                       {r.x + r.w - radius, r.y + r.h - radius},
                       {r.x + radius, r.y + r.h - radius}};
    const std::vector<Vec2>& directions = cornerDirections(segments);
    pts.reserve(directions.size());
    // The division picks the corner: with 8 segments, points 0 to 8 belong to the first centre and
    // 9 to 17 to the second.
    for (size_t i = 0; i < directions.size(); ++i)
        pts.push_back(centres[i / static_cast<size_t>(segments + 1)] + directions[i] * radius);
    return pts;
}
}  // namespace

void Painter::roundedRect(Rect r, float radius, Color color, const std::shared_ptr<const Image>& image,
                          Rect uv) {
    // Besides saving work, this keeps zero widths and heights out of the divisions in uvAt.
    if (r.w <= 0 || r.h <= 0 || color.a <= 0) return;
    Rect t = toTarget(r);
    std::vector<Vec2> pts = roundedOutline(t, radius * scale_);
    std::shared_ptr<const Image> img = image ? image : std::shared_ptr<const Image>(font_.atlas());
    Rect white = font_.whiteUv();
    auto uvAt = [&](Vec2 p) {
        if (!image) return Vec2(white.x, white.y);
        return Vec2(uv.x + (p.x - t.x) / t.w * uv.w, uv.y + (p.y - t.y) / t.h * uv.h);
    };
    uint32_t c = packColor(color);
    // Same colour with zero alpha, so the soft edge loses opacity without shifting towards another
    // colour.
    uint32_t clear = packColor(Color(color.r, color.g, color.b, 0));
    std::vector<Vertex2D> v;
    std::vector<uint32_t> idx;
    Vec2 centre{t.x + t.w / 2, t.y + t.h / 2};
    // Vertex order matters to the indices below: 0 is the centre, 1 to n the edge, n + 1 to 2n the
    // transparent ring.
    v.push_back({centre, uvAt(centre), c});
    size_t n = pts.size();
    for (Vec2 p : pts) v.push_back({p, uvAt(p), c});
    for (size_t i = 0; i < n; ++i) {
        idx.push_back(0);
        idx.push_back(static_cast<uint32_t>(1 + i));
        // The modulo closes the fan by joining the last edge point to the first.
        idx.push_back(static_cast<uint32_t>(1 + (i + 1) % n));
    }
    // A transparent ring just outside the edge smooths it without multisampling.
    for (Vec2 p : pts) {
        Vec2 d = p - centre;
        float len = glm::length(d);
        Vec2 q = len > 0 ? p + d / len * kFeather : p;
        // The outer point reuses the edge's uv, so the feather doesn't sample beyond the picture's
        // part.
        v.push_back({q, uvAt(p), clear});
    }
    for (size_t i = 0; i < n; ++i) {
        uint32_t a = static_cast<uint32_t>(1 + i), b = static_cast<uint32_t>(1 + (i + 1) % n);
        uint32_t a2 = static_cast<uint32_t>(1 + n + i), b2 = static_cast<uint32_t>(1 + n + (i + 1) % n);
        // Two triangles per stretch of edge. With n = 4 the last one joins edge points 4 and 1 to
        // ring points 8 and 5.
        idx.insert(idx.end(), {a, a2, b2, a, b2, b});
    }
    list_.triangles(v, idx, img);
}

void Painter::outline(Rect r, float radius, float thickness, Color color) {
    if (r.w <= 0 || r.h <= 0 || color.a <= 0) return;
    Rect t = toTarget(r);
    float th = thickness * scale_;
    std::vector<Vec2> outer = roundedOutline(t, radius * scale_);
    Rect inner{t.x + th, t.y + th, t.w - 2 * th, t.h - 2 * th};
    // When the thickness uses up the whole width or height there is no hole left, so the shape is
    // drawn filled.
    if (inner.w <= 0 || inner.h <= 0) return roundedRect(r, radius, color);
    // The inner edge takes as many points as the outer one, whatever its smaller radius, so that the
    // band between them is a ring and never a filled shape.
    std::vector<Vec2> in = outer.size() == 4 ? roundedOutline(inner, 0)
                                             : roundedOutline(inner, std::max(0.0f, radius * scale_ - th),
                                                              static_cast<int>(outer.size() / 4) - 1);
    Rect white = font_.whiteUv();
    uint32_t c = packColor(color);
    std::vector<Vertex2D> v;
    std::vector<uint32_t> idx;
    // Both edges have n points, so outer point i pairs with vertex n + i. An outer edge of 36
    // points asks for 36 / 4 - 1 = 8 segments, which gives 4 * 9 = 36 inside too.
    size_t n = outer.size();
    v.reserve(outer.size() + in.size());
    for (Vec2 p : outer) v.push_back({p, {white.x, white.y}, c});
    for (Vec2 p : in) v.push_back({p, {white.x, white.y}, c});
    for (size_t i = 0; i < n; ++i) {
        uint32_t a = static_cast<uint32_t>(i), b = static_cast<uint32_t>((i + 1) % n);
        idx.insert(idx.end(), {a, b, static_cast<uint32_t>(n + b), a, static_cast<uint32_t>(n + b),
                               static_cast<uint32_t>(n + a)});
    }
    list_.triangles(v, idx, font_.atlas());
}

void Painter::text(const TextLayout& layout, Rect box, float alpha) {
    if (alpha <= 0 || layout.glyphs.empty()) return;
    std::vector<Vertex2D> v;
    std::vector<uint32_t> idx;
    v.reserve(layout.glyphs.size() * 4);
    for (const PlacedGlyph& g : layout.glyphs) {
        Rect r = toTarget(Rect{box.x + g.rect.x, box.y + g.rect.y, g.rect.w, g.rect.h});
        // Whole pixels keep the rasterised glyph unscaled.
        r.x = std::round(r.x);
        r.y = std::round(r.y);
        // The size is rounded apart from the position. A glyph 8.2 wide at 10.4 stays 8 wide;
        // rounding its right edge, 18.6, to 19 would stretch it to 9.
        r.w = std::round(g.rect.w * scale_);
        r.h = std::round(g.rect.h * scale_);
        uint32_t c = packColor(withAlpha(g.color, alpha));
        // Each glyph adds four vertices of its own, and its six indices count from here.
        uint32_t base = static_cast<uint32_t>(v.size());
        v.push_back({{r.x, r.y}, {g.uv.x, g.uv.y}, c});
        v.push_back({{r.x + r.w, r.y}, {g.uv.x + g.uv.w, g.uv.y}, c});
        v.push_back({{r.x + r.w, r.y + r.h}, {g.uv.x + g.uv.w, g.uv.y + g.uv.h}, c});
        v.push_back({{r.x, r.y + r.h}, {g.uv.x, g.uv.y + g.uv.h}, c});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    list_.triangles(v, idx, font_.atlas());
}

void Painter::text(std::string_view text, Rect box, const TextStyle& style, float alpha) {
    // `this->` is needed because the parameter `text` hides the method of that name.
    this->text(layoutText(font_, text, style, {box.w, box.h}, scale_), box, alpha);
}

}  // namespace hb
