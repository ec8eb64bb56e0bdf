// Lays a text out in a box: spans of markup, wrapping at word boundaries, alignment, size and
// best fit. Positions are in canvas units relative to the box's top left; `pixelScale` is the number
// of target pixels per canvas unit, at which the glyphs are rasterised.
#pragma once

#include <array>
#include <string_view>

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/draw2d.h"
#include "engine/ui/font.h"

namespace hb {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Names for data files, beside the enumerations so that every reader sees them.
template <class E>
struct EnumNames;
template <>
struct EnumNames<HAlign> {
    static constexpr std::array<std::string_view, 3> names{"Left", "Center", "Right"};
};
template <>
struct EnumNames<VAlign> {
    static constexpr std::array<std::string_view, 3> names{"Top", "Middle", "Bottom"};
};

struct TextStyle {
    float size = 36;
    bool bold = false;
    Color color{1, 1, 1, 1};
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;
    bool rich = true;
    bool bestFit = false;  // shrink (down to minSize) until the text fits the box
    float minSize = 10;
    float lineSpacing = 1;
    bool operator==(const TextStyle&) const = default;
};

struct PlacedGlyph {
    Rect rect;  // canvas units, relative to the box
    Rect uv;
    Color color;
    size_t index = 0;  // index of the character in the decoded text (markup excluded)
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    Vec2 size{0};        // the extent of the laid-out text
    float fontSize = 0;  // the size used (best fit may shrink it)
    int lines = 0;
    std::vector<float> caretX;   // for plain texts: x of the caret before each character, and after the last
    std::vector<int> caretLine;  // the line of each caret stop
    float lineHeight = 0;
    float firstLineY = 0;  // top of the first line
};

// `box.x` and `box.y` are ignored; the size bounds wrapping (width) and alignment and best fit.
TextLayout layoutText(Font& font, std::string_view text, const TextStyle& style, Vec2 box,
                      float pixelScale = 1);

// The last layout of one element, laid out again only when its text, style, box, the canvas scale
// or the glyph atlas changed: most texts of a screen stay the same from frame to frame.
class CachedLayout {
  public:
    const TextLayout& get(Font& font, std::string_view text, const TextStyle& style, Vec2 box,
                          float pixelScale = 1);

  private:
    std::string text_;
    TextStyle style_;
    Vec2 box_{-1};
    float pixelScale_ = 0;
    const void* atlas_ = nullptr;
    uint64_t atlasVersion_ = 0;
    TextLayout layout_;
};

}  // namespace hb
