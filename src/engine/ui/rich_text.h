// Markup in shown texts: <b>bold</b>, <size=N>size in canvas units</size>, <color=#rrggbb>colour</color>
// (or #rrggbbaa, or a few names) and <icon=name> for a glyph of the icon font. Tags nest; a tag that
// is unknown, malformed or closes nothing is shown as text; "&lt;" and "&amp;" are "<" and "&".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace hb {

struct TextSpan {
    std::u32string text;
    bool bold = false;
    float size = 0;              // 0: the text's own size
    std::optional<Color> color;  // empty: the text's own colour
    bool operator==(const TextSpan&) const = default;
};

// Splits a text into spans of one style each. With `rich` false the whole text is one plain span.
std::vector<TextSpan> parseRichText(std::string_view text, bool rich = true);
// Makes a text from outside (a typed line, a player's name) show as it is inside marked-up text:
// "&lt;" and "&amp;" in a marked-up text are a plain "<" and "&".
std::string escapeMarkup(std::string_view text);
// The text as a reader sees it: tags removed, icons dropped.
std::string stripMarkup(std::string_view text);

}  // namespace hb
