// A text element: UTF-8 with markup, wrapping, alignment, size and best fit.
#pragma once

#include <string>

#include "engine/scene/field_codec.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace hb {

class Text : public Graphic {
    HB_COMPONENT(Text)
  public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 36;
    bool bold = false;
    HAlign align = HAlign::Left;
    VAlign verticalAlign = VAlign::Middle;
    bool wrap = true;
    bool richText = true;
    bool bestFit = false;
    float minSize = 14;
    float lineSpacing = 1;

    void setText(std::string t) { text = std::move(t); }
    TextStyle style() const;
    // The text's size when laid out `width` wide (0: unbounded).
    Vec2 preferredSize(Font& font, float width) const;
    void draw(DrawContext& ctx) override;

  private:
    CachedLayout laid_;
};

}  // namespace hb
