/*
 * Takes text from string to placed glyphs in steps: markup into spans, characters into font
 * glyphs, then whole texts into lines. The markup cases need strings alone, while each layout case
 * builds its own Font and TextStyle. Sizes and positions are compared within a small tolerance, so
 * exact glyph shapes are not pinned down.
 */
#include <gtest/gtest.h>

#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/utf8.h"

namespace hb::test {
namespace {

TEST(RichText, ParsesMarkupAndShowsWhatItCannotRead) {
    struct Case {
        const char* text;
        std::string stripped;
        size_t spans;
    };
    // A span is a run of text under one set of tags: Ann, a space, Gun, a space and Bob make 5. A
    // tag that can't be read stays in the text and starts no span of its own.
    const Case cases[] = {
        {"plain", "plain", 1},
        {"<b>bold</b> rest", "bold rest", 2},
        {"<size=45><b>Ann</b></size> <b>Gun</b> <size=45><b>Bob</b></size>", "Ann Gun Bob", 5},
        {"<color=#FF7F00>orange</color>", "orange", 1},
        {"<b><color=#ff0000>a<size=20>b</size></color></b>", "ab", 2},
        {"<i>unknown</i>", "<i>unknown</i>", 1},
        {"a < b > c", "a < b > c", 1},
        {"</b>stray", "</b>stray", 1},
        {"<size=abc>x</size>", "<size=abc>x</size>", 1},
        {"<color=#zz>x", "<color=#zz>x", 1},
        {"open <b>never closed", "open never closed", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(stripMarkup(c.text), c.stripped);
        EXPECT_EQ(parseRichText(c.text).size(), c.spans);
    }
    // Both letters take bold and red from the outer tags; only b lies inside the size tag, so a
    // keeps size 0, meaning none was set.
    auto nested = parseRichText("<b><color=#ff0000>a<size=20>b</size></color></b>");
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_TRUE(nested[1].bold);
    EXPECT_EQ(nested[1].size, 20);
    ASSERT_TRUE(nested[1].color);
    EXPECT_EQ(*nested[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(nested[0].size, 0);
    // A name or a typed line inside marked-up text shows as typed, never as markup.
    for (std::string typed : {"<b>boss</b>", "<size=900>x", "&lt;b&gt; & co", "a&b<"}) {
        // The bold pair around the typed text is the only real markup, so one span is expected,
        // and text that already looks like an entity must come back letter for letter.
        std::string line = "<b>" + escapeMarkup(typed) + "</b>";
        auto spans = parseRichText(line);
        ASSERT_EQ(spans.size(), 1u) << typed;
        EXPECT_TRUE(spans[0].bold);
        EXPECT_EQ(spans[0].text, utf8::decode(typed));
    }
    // Plain texts keep their angle brackets.
    EXPECT_EQ(parseRichText("<b>x</b>", false).front().text, U"<b>x</b>");
}

TEST(Font, HasLatinCyrillicTurkishAndInfinity) {
    Font font;
    ASSERT_TRUE(font.ok()) << font.error();
    for (char32_t c : utf8::decode("Aa Жж Яя İ ı ş ğ Ş Ğ ∞")) {
        // The spaces only part the samples, and a blank need not have a drawn width.
        if (c == ' ') continue;
        EXPECT_TRUE(font.has(c, FontFace::Regular)) << static_cast<uint32_t>(c);
        const Glyph* g = font.glyph(c, FontFace::Bold, 32);
        ASSERT_NE(g, nullptr) << static_cast<uint32_t>(c);
        EXPECT_GT(g->width, 0);
    }
    // An icon is looked up by name first and then drawn as a glyph; 0 is the code of an unknown
    // name.
    EXPECT_NE(font.glyph(Font::iconCode("settings"), FontFace::Regular, 48), nullptr);
    EXPECT_EQ(Font::iconCode("no such icon"), 0u);
}

TEST(TextLayout, WrapsWithinTheWidthAndAligns) {
    Font font;
    TextStyle style;
    style.size = 30;
    const char* text = "Съешь же ещё этих мягких французских булок, да выпей же чаю. Işık ığdır şu ğ.";
    // A width of 0 sets no limit, so the whole text stays on one line.
    TextLayout one = layoutText(font, text, style, {0, 0});
    EXPECT_EQ(one.lines, 1);
    for (float width : {200.f, 400.f, 700.f}) {
        TextLayout l = layoutText(font, text, style, {width, 0});
        EXPECT_GT(l.lines, 1);
        EXPECT_LE(l.size.x, width + 0.5f);
        for (const PlacedGlyph& g : l.glyphs) EXPECT_LE(g.rect.x + g.rect.w, width + 4);
    }
    // A single word longer than the line breaks inside.
    TextLayout longWord = layoutText(font, "ааааааааааааааааааааааааааааа", style, {120, 0});
    EXPECT_GT(longWord.lines, 2);
    // Centred and right aligned lines end up in the middle and at the right.
    style.wrap = false;
    style.hAlign = HAlign::Right;
    TextLayout right = layoutText(font, "İyi", style, {500, 100});
    ASSERT_FALSE(right.glyphs.empty());
    EXPECT_NEAR(right.glyphs.back().rect.x + right.glyphs.back().rect.w, 500, 6);
    style.hAlign = HAlign::Center;
    TextLayout centre = layoutText(font, "İyi", style, {500, 100});
    EXPECT_NEAR(centre.glyphs.front().rect.x, (500 - centre.size.x) / 2, 4);
}

TEST(TextLayout, BestFitShrinksUntilTheTextFits) {
    Font font;
    TextStyle style;
    style.size = 80;
    style.bestFit = true;
    style.minSize = 10;
    TextLayout l = layoutText(font, "A rather long caption for a small button", style, {300, 90});
    EXPECT_LT(l.fontSize, 80);
    EXPECT_GE(l.fontSize, 10);
    EXPECT_LE(l.size.x, 300.5f);
    EXPECT_LE(l.size.y, 90.5f);
}

TEST(TextLayout, MarkupSizesTheLine) {
    Font font;
    TextStyle style;
    style.size = 20;
    TextLayout plain = layoutText(font, "kill", style, {0, 0});
    TextLayout big = layoutText(font, "<size=45><b>kill</b></size>", style, {0, 0});
    // 45 / 20 is 2.25, so the line must take its height and width from the tag and not from the
    // style's 20.
    EXPECT_GT(big.size.y, plain.size.y * 2);
    EXPECT_GT(big.size.x, plain.size.x * 2);
}

}  // namespace
}  // namespace hb::test
