/*
 * Connects the text component's fields to the layout code. style() gathers the fields into a
 * TextStyle, which preferredSize uses to measure and draw uses to fetch a cached layout and paint
 * it.
 */
#include "engine/ui/text.h"

#include "engine/ui/interface_system.h"

namespace hb {

HB_DEFINE_COMPONENT(Text, "Text") {
    t.field("text", &Text::text)
        .field("color", as<Text>(&Graphic::color))
        .field("raycastTarget", as<Text>(&Graphic::raycastTarget))
        .field("fontSize", &Text::fontSize)
        .field("bold", &Text::bold)
        .field("align", &Text::align)
        .field("verticalAlign", &Text::verticalAlign)
        .field("wrap", &Text::wrap)
        .field("richText", &Text::richText)
        .field("bestFit", &Text::bestFit)
        .field("minSize", &Text::minSize)
        .field("lineSpacing", &Text::lineSpacing)
        .op("SetText", &Text::setText);
}

TextStyle Text::style() const {
    TextStyle s;
    s.size = fontSize;
    s.bold = bold;
    // The tint multiplies the colour instead of replacing it, so a control can dim a text and the
    // text keeps its own colour.
    s.color = multiply(color, tint);
    s.hAlign = align;
    s.vAlign = verticalAlign;
    s.wrap = wrap;
    s.rich = richText;
    s.bestFit = bestFit;
    s.minSize = minSize;
    s.lineSpacing = lineSpacing;
    return s;
}

Vec2 Text::preferredSize(Font& font, float width) const {
    TextStyle s = style();
    // Best fit is off here, so the measure is taken at the full font size; a width of 0 also turns
    // wrapping off.
    s.bestFit = false;
    s.wrap = wrap && width > 0;
    return layoutText(font, text, s, {width, 0}).size;
}

void Text::draw(DrawContext& ctx) {
    if (text.empty()) return;
    TextStyle s = style();
    // Only the sizes are scaled: lineSpacing is a factor and needs no change.
    s.size *= ctx.scale;
    s.minSize *= ctx.scale;
    const TextLayout& layout =
        laid_.get(ctx.painter.font(), text, s, {ctx.rect.w, ctx.rect.h}, ctx.painter.scale());
    ctx.painter.text(layout, ctx.rect, ctx.alpha);
}

}  // namespace hb
