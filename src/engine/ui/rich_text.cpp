/*
 * Turns marked-up UTF-8 into styled spans of code points in one left-to-right pass, with escape
 * and strip helpers built around that parser. The parser keeps a stack of open tags and a buffer
 * of pending bytes; when a tag takes effect, the buffer first becomes a span under the old stack.
 * escapeMarkup writes the two escapes the parser decodes, and stripMarkup runs the parser and
 * joins the text of its spans.
 */
#include "engine/ui/rich_text.h"

#include <charconv>

#include "engine/ui/font.h"
#include "engine/ui/utf8.h"

namespace hb {

namespace {

enum class TagKind { Bold, Size, Color };

// An opened tag that is not closed yet; style() reads only the field that matches kind.
struct Open {
    TagKind kind;
    float size = 0;
    Color color;
};

std::optional<Color> namedColor(std::string_view v) {
    // A value starting with '#' is judged as hex alone: if that fails, the names are not tried and
    // the tag stays text.
    if (!v.empty() && v[0] == '#') {
        bool ok = false;
        Color c = Color::fromHex(v, &ok);
        if (ok) return c;
        return std::nullopt;
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {{"white", {1, 1, 1}},      {"black", {0, 0, 0}},
                                       {"red", {1, 0, 0}},        {"green", {0, 0.5f, 0}},
                                       {"blue", {0, 0, 1}},       {"yellow", {1, 0.92f, 0.016f}},
                                       {"orange", {1, 0.65f, 0}}, {"grey", {0.5f, 0.5f, 0.5f}}};
    for (const auto& n : kNames)
        if (n.name == v) return n.color;
    return std::nullopt;
}

std::string_view unquote(std::string_view v) {
    // The size check keeps a lone quote from counting as both opening and closing mark.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

std::vector<TextSpan> parseRichText(std::string_view text, bool rich) {
    std::vector<TextSpan> spans;
    std::vector<Open> stack;
    // Replays the open tags from outermost to innermost, so the last size or colour wins: with
    // size 40 opened inside size 20 the text gets 40, and 20 again once the inner tag is closed.
    auto style = [&] {
        TextSpan s;
        for (const Open& o : stack) {
            if (o.kind == TagKind::Bold) s.bold = true;
            if (o.kind == TagKind::Size) s.size = o.size;
            if (o.kind == TagKind::Color) s.color = o.color;
        }
        return s;
    };
    auto emit = [&](std::u32string_view chars) {
        if (chars.empty()) return;
        TextSpan s = style();
        // Text in the same style as the last span joins it, so a tag pair around nothing does not
        // split a run.
        if (!spans.empty() && spans.back().bold == s.bold && spans.back().size == s.size &&
            spans.back().color == s.color) {
            spans.back().text += chars;
            return;
        }
        s.text = chars;
        spans.push_back(std::move(s));
    };
    // Here neither tags nor escapes are read; an empty text gives no spans at all.
    if (!rich) {
        emit(utf8::decode(text));
        return spans;
    }

    size_t i = 0;
    std::string plain;
    // Decodes the collected bytes together, so a multi-byte character pushed byte by byte arrives
    // whole. It must run before the stack changes, because emit takes the style from the stack as
    // it stands.
    auto flush = [&] {
        emit(utf8::decode(plain));
        plain.clear();
    };
    while (i < text.size()) {
        // Escaped characters (see escapeMarkup) are always text.
        if (text.substr(i).starts_with("&lt;")) {
            plain.push_back('<');
            i += 4;
            continue;
        }
        // A decoded escape is skipped whole and not read again, so "&amp;lt;" yields the
        // characters "&lt;".
        if (text.substr(i).starts_with("&amp;")) {
            plain.push_back('&');
            i += 5;
            continue;
        }
        if (text[i] != '<') {
            plain.push_back(text[i++]);
            continue;
        }
        size_t end = text.find('>', i + 1);
        if (end == std::string_view::npos) {
            plain.append(text.substr(i));
            break;
        }
        std::string_view tag = text.substr(i + 1, end - i - 1);
        bool closing = !tag.empty() && tag[0] == '/';
        std::string_view body = closing ? tag.substr(1) : tag;
        std::string_view name = body.substr(0, body.find('='));
        std::string_view value = body.size() > name.size() ? unquote(body.substr(name.size() + 1)) : "";
        bool handled = false;

        if (closing && value.empty()) {
            std::optional<TagKind> kind = name == "b"       ? std::optional(TagKind::Bold)
                                          : name == "size"  ? std::optional(TagKind::Size)
                                          : name == "color" ? std::optional(TagKind::Color)
                                                            : std::nullopt;
            // Closes the innermost open tag of that kind.
            if (kind) {
                for (size_t k = stack.size(); k-- > 0;) {
                    if (stack[k].kind == *kind) {
                        flush();
                        // The entry may lie below others; removing just this one lets badly nested
                        // tags work: after bold, size, end of bold, the size is still in force.
                        stack.erase(stack.begin() + static_cast<long>(k));
                        handled = true;
                        break;
                    }
                }
            }
        } else if (!closing) {
            if (name == "b" && body == "b") {
                flush();
                stack.push_back({TagKind::Bold});
                handled = true;
            } else if (name == "size" && !value.empty()) {
                float v = 0;
                auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
                // The number must fill the whole value, so "40px" is refused, and must be above 0,
                // since 0 in a span means the text's own size.
                if (ec == std::errc() && p == value.data() + value.size() && v > 0) {
                    flush();
                    stack.push_back({TagKind::Size, v});
                    handled = true;
                }
            } else if (name == "color") {
                if (auto c = namedColor(value)) {
                    flush();
                    stack.push_back({TagKind::Color, 0, *c});
                    handled = true;
                }
            } else if (name == "icon") {
                if (char32_t code = Font::iconCode(value)) {
                    flush();
                    char32_t one[1] = {code};
                    emit(std::u32string_view(one, 1));
                    handled = true;
                }
            }
        }
        if (handled) {
            i = end + 1;
        } else {
            // Only the '<' becomes text and scanning resumes right behind it, so a real tag after
            // a stray '<' is still found.
            plain.push_back('<');
            ++i;
        }
    }
    flush();
    return spans;
}

std::string escapeMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // '&' is escaped as well, or a typed "&lt;" would be shown as '<'.
        if (c == '<')
            out += "&lt;";
        else if (c == '&')
            out += "&amp;";
        else
            out.push_back(c);
    }
    return out;
}

std::string stripMarkup(std::string_view text) {
    std::string out;
    // Drops every code point from U+E000 to U+F8FF, the Private Use Area, whether it came from an
    // icon tag or stood in the text itself.
    for (const TextSpan& s : parseRichText(text))
        for (char32_t c : s.text)
            if (c < 0xE000 || c > 0xF8FF) utf8::append(out, c);
    return out;
}

}  // namespace hb
