/*
 * Places the glyphs of a text in a box and records a caret position for each character. layoutText
 * parses the markup once and hands the spans to layoutOnce, which measures, breaks into lines and
 * positions glyphs at one base size; best fit repeats that at other sizes. CachedLayout keeps the
 * last result until an input or the glyph atlas changes. Fonts answer in target pixels, so their
 * measures are divided by the scale to get canvas units.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rich_text.h"

namespace hb {

namespace {

struct Item {
    char32_t c;
    FontFace face;
    float size;  // canvas units
    Color color;
    size_t index;
    float advance = 0;
};

struct Line {
    size_t begin = 0, end = 0;  // items [begin, end)
    float width = 0;
    float maxSize = 0;
};

int pixelsFor(float size, float scale) {
    // Rounds to whole pixels and never goes below 1, so a tiny size still asks the font for a real
    // one.
    return std::max(1, static_cast<int>(std::lround(size * scale)));
}

TextLayout layoutOnce(Font& font, const std::vector<TextSpan>& spans, const TextStyle& style, Vec2 box,
                      float scale, float baseSize) {
    TextLayout out;
    out.fontSize = baseSize;
    // Shrinks sizes set by tags along with the base: at style size 40 and base size 20, a tagged
    // 60 becomes 30.
    float ratio = baseSize / style.size;
    std::vector<Item> items;
    size_t index = 0;
    for (const TextSpan& s : spans) {
        float size = (s.size > 0 ? s.size : style.size) * ratio;
        FontFace face = (s.bold || style.bold) ? FontFace::Bold : FontFace::Regular;
        // A span's own colour still takes on the style's alpha, so fading the text fades its
        // coloured parts too.
        Color color =
            s.color ? Color(s.color->r, s.color->g, s.color->b, s.color->a * style.color.a) : style.color;
        for (char32_t c : s.text) {
            Item it{c, face, size, color, index++};
            if (c != '\n') {
                int px = pixelsFor(size, scale);
                if (const Glyph* g = font.glyph(c, face, px)) it.advance = g->advance / scale;
            }
            items.push_back(it);
        }
    }

    // Break into lines: at newlines, and when wrapping, after the last blank that fits.
    std::vector<Line> lines;
    Line line;
    size_t lastBreak = SIZE_MAX;  // item index just after a blank
    float width = 0;
    // Ends the current line before item `end` and starts the next one there. Widths are summed
    // afresh because a wrap may end the line earlier than the item being looked at.
    auto finish = [&](size_t end) {
        line.end = end;
        line.width = 0;
        line.maxSize = 0;
        for (size_t k = line.begin; k < line.end; ++k) {
            line.maxSize = std::max(line.maxSize, items[k].size);
            if (items[k].c != '\n') line.width += items[k].advance;
        }
        // Trailing blanks do not count for alignment.
        for (size_t k = line.end; k > line.begin && (items[k - 1].c == ' ' || items[k - 1].c == '\n'); --k)
            line.width -= items[k - 1].advance;
        // A line without items has no size of its own; the base size gives it height, so an empty
        // text is still one line high.
        if (line.maxSize == 0) line.maxSize = baseSize;
        lines.push_back(line);
        line = Line{end};
        lastBreak = SIZE_MAX;
        width = 0;
    };
    for (size_t k = 0; k < items.size(); ++k) {
        const Item& it = items[k];
        if (it.c == '\n') {
            finish(k + 1);
            continue;
        }
        // Blanks may hang over the edge and never start a wrap, and a line takes at least one item
        // however narrow the box is.
        if (style.wrap && box.x > 0 && width + it.advance > box.x + 0.01f && it.c != ' ' && k > line.begin) {
            // With a box of 100 and advances of 20, "abc defg" overflows at 'e': the line ends
            // after the blank and the new one starts with 'd', its width already 20. A word with
            // no blank before it on the line is cut at k.
            size_t at = lastBreak != SIZE_MAX && lastBreak > line.begin ? lastBreak : k;
            finish(at);
            width = 0;
            for (size_t j = at; j < k; ++j) width += items[j].advance;
        }
        width += it.advance;
        if (it.c == ' ') lastBreak = k + 1;
    }
    // Runs even with nothing left, so there is at least one line, and a text ending in a newline
    // gets an empty last one.
    finish(items.size());

    float lineFactor = 1;
    {
        FontMetrics m = font.metrics(FontFace::Regular, pixelsFor(baseSize, scale));
        lineFactor = m.lineHeight / scale / baseSize;
        // Written as a negation so that NaN takes the fallback as well as zero and negative
        // values.
        if (!(lineFactor > 0)) lineFactor = 1.17f;
    }
    float total = 0, maxWidth = 0;
    for (const Line& l : lines) {
        total += l.maxSize * lineFactor * style.lineSpacing;
        maxWidth = std::max(maxWidth, l.width);
    }
    out.size = {maxWidth, total};
    out.lines = static_cast<int>(lines.size());
    out.lineHeight = baseSize * lineFactor * style.lineSpacing;
    // Text taller than the box gives a negative y when centred, so it sticks out equally above and
    // below.
    float y = style.vAlign == VAlign::Top      ? 0
              : style.vAlign == VAlign::Middle ? (box.y - total) / 2
                                               : box.y - total;
    out.firstLineY = y;
    // One entry more than there are items: the last is the caret behind the whole text.
    out.caretX.assign(items.size() + 1, 0);
    out.caretLine.assign(items.size() + 1, 0);

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float h = l.maxSize * lineFactor * style.lineSpacing;
        float x = style.hAlign == HAlign::Left     ? 0
                  : style.hAlign == HAlign::Center ? (box.x - l.width) / 2
                                                   : box.x - l.width;
        // The largest size on the line sets one baseline for all its glyphs, and height beyond the
        // font's own is split evenly above and below.
        FontMetrics m = font.metrics(FontFace::Regular, pixelsFor(l.maxSize, scale));
        float baseline = y + (h - m.lineHeight / scale) / 2 + m.ascender / scale;
        for (size_t k = l.begin; k < l.end; ++k) {
            const Item& it = items[k];
            out.caretX[it.index] = x;
            out.caretLine[it.index] = static_cast<int>(li);
            if (it.c == '\n') continue;
            int px = pixelsFor(it.size, scale);
            // A missing glyph or one without width, such as a blank, draws nothing but still moves
            // x on by its advance.
            if (const Glyph* g = font.glyph(it.c, it.face, px); g && g->width > 0) {
                // Snap to whole target pixels so glyphs stay crisp.
                float gx = std::round((x + g->left / scale) * scale) / scale;
                float gy = std::round((baseline - g->top / scale) * scale) / scale;
                out.glyphs.push_back(
                    {{gx, gy, g->width / scale, g->height / scale}, g->uv, it.color, it.index});
            }
            x += it.advance;
        }
        size_t after = l.end;
        if (after > l.begin && items[after - 1].c == '\n') {
            // The caret after a newline stands at the start of the next line.
        } else if (after <= items.size()) {
            // After a wrap, the next line overwrites this entry with its own start, so the caret
            // at a wrap stands on the lower line; on the last line it stays as the end caret.
            out.caretX[after] = x;
            out.caretLine[after] = static_cast<int>(li);
        }
        y += h;
    }
    if (!items.empty() && items.back().c == '\n') {
        out.caretX[items.size()] = style.hAlign == HAlign::Left     ? 0
                                   : style.hAlign == HAlign::Center ? box.x / 2
                                                                    : box.x;
        out.caretLine[items.size()] = static_cast<int>(lines.size()) - 1;
    }
    return out;
}

}  // namespace

TextLayout layoutText(Font& font, std::string_view text, const TextStyle& style, Vec2 box, float pixelScale) {
    // The scale is used as a divisor throughout, so it must be above zero.
    if (pixelScale <= 0) pixelScale = 1;
    auto spans = parseRichText(text, style.rich);
    TextLayout best = layoutOnce(font, spans, style, box, pixelScale, style.size);
    if (!style.bestFit || box.x <= 0 || box.y <= 0) return best;
    auto fits = [&](const TextLayout& l) { return l.size.x <= box.x + 0.5f && l.size.y <= box.y + 0.5f; };
    if (fits(best)) return best;
    // Largest whole size from minSize up to the style's size that fits.
    int lo = static_cast<int>(std::ceil(style.minSize)), hi = static_cast<int>(style.size) - 1;
    // The result when no size fits: the text at its minimum size, overflowing the box.
    TextLayout found = layoutOnce(font, spans, style, box, pixelScale, static_cast<float>(std::max(1, lo)));
    // Halves the range, relying on smaller sizes fitting whenever a larger one does. For sizes 14
    // to 35 it tries 24 first; if that fits, it is kept and 25 to 35 is searched next.
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        TextLayout l = layoutOnce(font, spans, style, box, pixelScale, static_cast<float>(mid));
        if (fits(l)) {
            found = std::move(l);
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found;
}

const TextLayout& CachedLayout::get(Font& font, std::string_view text, const TextStyle& style, Vec2 box,
                                    float pixelScale) {
    const auto& atlas = font.atlas();
    // Glyph rectangles point into the atlas, so another atlas or a new version of it makes the
    // kept layout stale even when the text is the same.
    if (text_ != text || !(style_ == style) || box_ != box || pixelScale_ != pixelScale ||
        atlas_ != atlas.get() || atlasVersion_ != atlas->version) {
        layout_ = layoutText(font, text, style, box, pixelScale);
        // Laying out may have added glyphs, which changes the atlas's version.
        text_.assign(text);
        style_ = style;
        box_ = box;
        pixelScale_ = pixelScale;
        atlas_ = atlas.get();
        // Read after the layout: the version from before it would no longer match on the next call
        // and force another layout.
        atlasVersion_ = atlas->version;
    }
    return layout_;
}

}  // namespace hb
