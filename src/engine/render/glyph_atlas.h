// Glyphs of one font at one pixel size, rasterised on demand into a single picture (white, with the
// coverage in alpha), for 3D text and for the interface. Glyphs are packed in rows; the picture grows
// when it fills, and its version changes whenever glyphs are added, so the renderer uploads it again.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/draw2d.h"

namespace hb {

inline constexpr const char* kDefaultFontPath =
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";
inline constexpr const char* kBoldFontPath =
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf";

class GlyphAtlas {
  public:
    struct Glyph {
        Vec2 uvMin{0}, uvMax{0};  // in the atlas picture, y down
        Vec2 size{0};             // pixels
        Vec2 bearing{0};          // from the pen position on the baseline to the top left, pixels (y down)
        float advance = 0;        // pixels
    };

    // Throws std::runtime_error when the font cannot be opened.
    GlyphAtlas(const std::string& fontPath, int pixelHeight);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // A glyph the font lacks is drawn as the font's missing-glyph box.
    const Glyph& glyph(char32_t codepoint);
    float kerning(char32_t left, char32_t right);
    int pixelHeight() const { return pixelHeight_; }
    float lineHeight() const { return lineHeight_; }
    float ascender() const { return ascender_; }
    // Width and height in pixels of one line of text.
    Vec2 measure(std::string_view utf8);
    const std::shared_ptr<Image>& image() const { return image_; }

    static std::u32string decodeUtf8(std::string_view utf8);

  private:
    void grow();
    struct Face;
    std::unique_ptr<Face> face_;
    int pixelHeight_;
    float lineHeight_ = 0, ascender_ = 0;
    std::shared_ptr<Image> image_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
};

}  // namespace hb
