/*
 * Rasterises characters with FreeType the first time they are asked for and packs them in rows
 * into one RGBA picture. glyph is the centre: it looks in the cache, otherwise loads the
 * character, moves the pen, grows the picture if needed, copies the coverage and raises the
 * version. measure decodes UTF-8 and goes through glyph, so measuring text also fills the atlas.
 */
#include "engine/render/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace hb {

namespace {
constexpr int kStartSize = 256;  // atlas side in pixels before it grows
constexpr int kMaxSize = 4096;
constexpr int kPadding = 1;  // keeps linear filtering from bleeding into the next glyph
}  // namespace

// Owns the FreeType handles. The face goes before the library that made it, and the null checks
// cover a constructor that stopped halfway.
struct GlyphAtlas::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

GlyphAtlas::GlyphAtlas(const std::string& fontPath, int pixelHeight)
    : face_(std::make_unique<Face>()), pixelHeight_(std::clamp(pixelHeight, 4, 256)) {
    if (FT_Init_FreeType(&face_->library)) throw std::runtime_error("cannot start the font rasteriser");
    // When this throws, the already built face_ member is destroyed and releases the library.
    if (FT_New_Face(face_->library, fontPath.c_str(), 0, &face_->face))
        throw std::runtime_error("cannot open font " + fontPath);
    FT_Set_Pixel_Sizes(face_->face, 0, pixelHeight_);
    // FreeType gives metrics in 1/64 pixel: 1216 becomes 19.
    lineHeight_ = face_->face->size->metrics.height / 64.0f;
    ascender_ = face_->face->size->metrics.ascender / 64.0f;
    image_ = std::make_shared<Image>();
    image_->width = image_->height = kStartSize;
    image_->rgba.assign(static_cast<size_t>(kStartSize) * kStartSize * 4, 0);
    // Colour is white even where alpha is 0, so filtering at a glyph's edge does not blend in
    // black.
    for (size_t i = 0; i < image_->rgba.size(); i += 4)
        image_->rgba[i] = image_->rgba[i + 1] = image_->rgba[i + 2] = 255;
    image_->version = 1;
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::grow() {
    // Doubling the height keeps every placed glyph's pixels where they are; only v coordinates shrink.
    int oldHeight = image_->height;
    image_->height *= 2;
    image_->rgba.resize(static_cast<size_t>(image_->width) * image_->height * 4, 0);
    for (size_t i = static_cast<size_t>(image_->width) * oldHeight * 4; i < image_->rgba.size(); i += 4)
        image_->rgba[i] = image_->rgba[i + 1] = image_->rgba[i + 2] = 255;
    // Row 128 of 256 has v 0.5; of 512 it has 0.25. Coordinates copied out before a growth no
    // longer match and must be fetched again.
    for (auto& [cp, g] : glyphs_) {
        g.uvMin.y *= 0.5f;
        g.uvMax.y *= 0.5f;
    }
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(char32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    Glyph g;
    FT_Face face = face_->face;
    // A failed load is cached as well, as an empty glyph with no advance, and is not tried again.
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER) == 0) {
        const FT_Bitmap& bm = face->glyph->bitmap;
        int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        // The row is full: start a new one below the tallest glyph of this row.
        if (penX_ + w + kPadding > image_->width) {
            penX_ = kPadding;
            penY_ += rowHeight_ + kPadding;
            rowHeight_ = 0;
        }
        while (penY_ + h + kPadding > image_->height && image_->height < kMaxSize) grow();
        // When the picture is at its height limit and full, the glyph keeps a zero size but still
        // gets its advance, so spacing holds.
        if (penY_ + h + kPadding <= image_->height) {
            // Writes the alpha byte alone. Source rows are pitch bytes apart, which can exceed w.
            // In a picture 256 wide, pixel (1, 1) has its alpha at byte (256 + 1) * 4 + 3 = 1031.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    image_->rgba[(static_cast<size_t>(penY_ + y) * image_->width + penX_ + x) * 4 + 3] =
                        bm.buffer[y * bm.pitch + x];
            float iw = 1.0f / image_->width, ih = 1.0f / image_->height;
            g.uvMin = {penX_ * iw, penY_ * ih};
            g.uvMax = {(penX_ + w) * iw, (penY_ + h) * ih};
            g.size = {static_cast<float>(w), static_cast<float>(h)};
            // FreeType measures the top upwards from the baseline; the sign is turned for y down.
            g.bearing = {static_cast<float>(face->glyph->bitmap_left),
                         static_cast<float>(-face->glyph->bitmap_top)};
            penX_ += w + kPadding;
            rowHeight_ = std::max(rowHeight_, h);
            ++image_->version;
        }
        g.advance = face->glyph->advance.x / 64.0f;
    }
    // References into the map survive later insertions.
    return glyphs_.emplace(codepoint, g).first->second;
}

float GlyphAtlas::kerning(char32_t left, char32_t right) {
    FT_Face face = face_->face;
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector k{};
    // Kerning is looked up by glyph index, not by character, and is again in 1/64 pixel.
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT,
                   &k);
    return k.x / 64.0f;
}

Vec2 GlyphAtlas::measure(std::string_view utf8) {
    float width = 0;
    char32_t prev = 0;
    for (char32_t c : decodeUtf8(utf8)) {
        // No kerning before the first character. Empty text measures 0 wide and one line high.
        if (prev) width += kerning(prev, c);
        width += glyph(c).advance;
        prev = c;
    }
    return {width, lineHeight_};
}

std::u32string GlyphAtlas::decodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many bytes follow; -1 marks a continuation byte or an
        // invalid lead.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= s.size()) {
            out.push_back(0xfffd);  // a stray byte: show the replacement character and go on
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits, fewer for longer sequences. For 0xC3 0xA9 that is 3,
        // then 3 << 6 | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xc0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok) {
            out.push_back(0xfffd);
            // Steps over the lead byte alone, so a valid character right after a broken sequence
            // is still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

}  // namespace hb
