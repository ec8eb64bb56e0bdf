/*
 * Turns characters into glyph images with FreeType and packs them into one shared RGBA atlas.
 * glyph() picks a face, looks in the cache, and on a miss renders, finds room with place() and
 * copies the pixels in. When no room is left, resetAtlas() empties both the atlas and the cache,
 * so glyph pointers and texture coordinates obtained earlier are no longer valid. The atlas
 * version rises with each reset and each glyph copied in, so a holder of the image can tell that
 * its pixels changed.
 */
#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstring>

namespace hb {

namespace {
constexpr int kAtlasSize = 2048;  // pixels; a full atlas is cleared and refilled with what is in use
constexpr int kGlyphPadding = 1;
constexpr int kMaxPixelSize = 256;

struct IconName {
    std::string_view name;
    char32_t code;
};
// The icons the interface uses, by their names in the icon font.
constexpr std::array kIcons{
    IconName{"add", 0xE145},
    IconName{"arrow_back", 0xE5C4},
    IconName{"arrow_forward", 0xE5C8},
    IconName{"check", 0xE5CA},
    IconName{"close", 0xE5CD},
    IconName{"menu", 0xE5D2},
    IconName{"more_vert", 0xE5D4},
    IconName{"refresh", 0xE5D5},
    IconName{"expand_more", 0xE5CF},
    IconName{"expand_less", 0xE5CE},
    IconName{"chevron_left", 0xE5CB},
    IconName{"chevron_right", 0xE5CC},
    IconName{"settings", 0xE8B8},
    IconName{"search", 0xE8B6},
    IconName{"home", 0xE88A},
    IconName{"person", 0xE7FD},
    IconName{"people", 0xE7FB},
    IconName{"group", 0xE7EF},
    IconName{"person_add", 0xE7FE},
    IconName{"chat", 0xE0B7},
    IconName{"send", 0xE163},
    IconName{"mail", 0xE158},
    IconName{"delete", 0xE872},
    IconName{"edit", 0xE3C9},
    IconName{"star", 0xE838},
    IconName{"star_border", 0xE83A},
    IconName{"favorite", 0xE87D},
    IconName{"lock", 0xE897},
    IconName{"visibility", 0xE8F4},
    IconName{"visibility_off", 0xE8F5},
    IconName{"shopping_cart", 0xE8CC},
    IconName{"play_arrow", 0xE037},
    IconName{"pause", 0xE034},
    IconName{"volume_up", 0xE050},
    IconName{"volume_off", 0xE04F},
    IconName{"mic", 0xE029},
    IconName{"mic_off", 0xE02B},
    IconName{"info", 0xE88E},
    IconName{"help", 0xE887},
    IconName{"warning", 0xE002},
    IconName{"error", 0xE000},
    IconName{"share", 0xE80D},
    IconName{"exit_to_app", 0xE879},
    IconName{"notifications", 0xE7F4},
    IconName{"account_circle", 0xE853},
    IconName{"card_giftcard", 0xE8F6},
    IconName{"timer", 0xE425},
    IconName{"gamepad", 0xE30F},
    IconName{"language", 0xE894},
    IconName{"done", 0xE876},
    IconName{"remove", 0xE15B},
    IconName{"thumb_up", 0xE8DC},
    IconName{"photo_camera", 0xE412},
    IconName{"fullscreen", 0xE5D0},
    // The game controls, the intro's faces and the layout editor.
    IconName{"arrow_upward", 0xE5D8},
    IconName{"directions_run", 0xE566},
    IconName{"gps_fixed", 0xE1B3},
    IconName{"pan_tool", 0xE925},
    IconName{"keyboard_arrow_down", 0xE313},
    IconName{"open_with", 0xE89F},
    IconName{"touch_app", 0xE913},
    IconName{"opacity", 0xE91C},
    IconName{"save", 0xE161},
    IconName{"flag", 0xE153},
    IconName{"mood", 0xE7F2},
    IconName{"sentiment_very_satisfied", 0xE815},
    IconName{"sentiment_satisfied", 0xE813},
    IconName{"public", 0xE80B},
    IconName{"videogame_asset", 0xE338},
    IconName{"school", 0xE80C},
    IconName{"center_focus_strong", 0xE3B4},
    IconName{"swap_vert", 0xE8D5},
    IconName{"hourglass_empty", 0xE88B},
    IconName{"cloud_off", 0xE2C1},
    IconName{"wifi", 0xE63E},
    IconName{"dns", 0xE875},
    IconName{"toll", 0xE8E0},
    IconName{"monetization_on", 0xE263},
    IconName{"map", 0xE55B},
    IconName{"tune", 0xE429},
    IconName{"translate", 0xE8E2},
    IconName{"error_outline", 0xE001},
    IconName{"explore", 0xE87A},
    IconName{"drafts", 0xE151},
    IconName{"weekend", 0xE16B},
    IconName{"terrain", 0xE564},
    IconName{"waves", 0xE176},
    IconName{"security", 0xE32A},
    IconName{"whatshot", 0xE80E},
    IconName{"fitness_center", 0xEB43},
    IconName{"face", 0xE87C},
    IconName{"redeem", 0xE8B1},
    IconName{"forum", 0xE0BF},
    // The left bar's buttons of the item, deal and rating screens, the wardrobe and the weapons' screen.
    IconName{"inventory_2", 0xE1A1},
    IconName{"leaderboard", 0xF20C},
    IconName{"local_offer", 0xE54E},
    IconName{"checkroom", 0xF19E},
    IconName{"construction", 0xEA3C},
    IconName{"palette", 0xE40A},
    IconName{"accessibility", 0xE84E},
    IconName{"directions_walk", 0xE536},
    IconName{"music_note", 0xE405},
    IconName{"360", 0xE577},
    IconName{"check_circle", 0xE86C},
};
}  // namespace

// Owns the FreeType handles. The constructor loads the slots in the order regular, bold, icons,
// and FontFace values index them, so both orders must agree.
struct Font::Faces {
    FT_Library library = nullptr;
    std::array<FT_Face, 3> face{};
    std::array<int, 3> size{};  // pixel size currently set on each face
    ~Faces() {
        // Faces go before the library that made them: FT_Done_FreeType destroys those still open,
        // and closing them afterwards would release them twice.
        for (FT_Face f : face)
            if (f) FT_Done_Face(f);
        if (library) FT_Done_FreeType(library);
    }
    FT_Face sized(FontFace which, int px) {
        int i = static_cast<int>(which);
        FT_Face f = face[i];
        // A face holds one size at a time, so switching sizes costs a call and repeats are
        // skipped.
        if (f && size[i] != px) {
            FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(px));
            size[i] = px;
        }
        return f;
    }
};

// A font that fails to load leaves its slot null, and the message of the first failure is kept.
// The atlas is made either way, so the white block for plain shapes exists without any font.
Font::Font(const FontPaths& paths) : faces_(std::make_unique<Faces>()) {
    if (FT_Init_FreeType(&faces_->library) != 0) {
        error_ = "cannot start the font rasteriser";
        faces_->library = nullptr;
    } else {
        const std::string* files[] = {&paths.regular, &paths.bold, &paths.icons};
        for (int i = 0; i < 3; ++i) {
            if (FT_New_Face(faces_->library, files[i]->c_str(), 0, &faces_->face[i]) != 0) {
                faces_->face[i] = nullptr;
                if (error_.empty()) error_ = "cannot load font " + *files[i];
            }
        }
    }
    atlas_ = std::make_shared<Image>();
    atlas_->width = atlas_->height = kAtlasSize;
    resetAtlas();
}

Font::~Font() = default;

void Font::resetAtlas() {
    atlas_->rgba.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
    // A 4x4 white block in the corner serves plain shapes.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            std::memset(&atlas_->rgba[(static_cast<size_t>(y) * kAtlasSize + x) * 4], 255, 4);
    ++atlas_->version;
    glyphs_.clear();
    // Packing starts at 6 on a shelf 6 high, which keeps both the first glyphs and the next shelf
    // clear of the white block.
    shelfX_ = 6;
    shelfY_ = 0;
    shelfH_ = 6;
}

// The centre of the 4x4 block, 2 / 2048, with no width or height, so filtered sampling still meets
// only white.
Rect Font::whiteUv() const {
    float c = 2.0f / kAtlasSize;
    return {c, c, 0, 0};
}

// Fills shelves from left to right. After a reset a 20x30 glyph lands at (6, 0), and the next
// starts at x = 27 on a shelf now 31 high. A glyph 30 wide at x = 2030 would need 2061 pixels, so
// it opens a new shelf below the tallest glyph. False means no room, with x and y left untouched.
bool Font::place(int w, int h, int& x, int& y) {
    if (w + kGlyphPadding > kAtlasSize || h + kGlyphPadding > kAtlasSize) return false;
    if (shelfX_ + w + kGlyphPadding > kAtlasSize) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h + kGlyphPadding > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kGlyphPadding;
    shelfH_ = std::max(shelfH_, h + kGlyphPadding);
    return true;
}

bool Font::has(char32_t c, FontFace face) const {
    FT_Face f = faces_->face[static_cast<int>(face)];
    return f && FT_Get_Char_Index(f, c) != 0;
}

FontMetrics Font::metrics(FontFace face, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    FT_Face f = faces_->sized(face == FontFace::Icons ? FontFace::Regular : face, pixelSize);
    // Without a face, layout still gets plausible proportions: 100 pixels give 93 up, 24 down and
    // 117 per line.
    if (!f) return {pixelSize * 0.93f, pixelSize * 0.24f, pixelSize * 1.17f};
    // FreeType counts these in 1/64 pixel, so 2240 is 35 pixels, and its descender is negative
    // below the baseline, hence the sign change.
    const auto& m = f->size->metrics;
    return {m.ascender / 64.0f, -m.descender / 64.0f, m.height / 64.0f};
}

const Glyph* Font::glyph(char32_t c, FontFace face, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // Pick the face that has the character: icons live in the private-use area.
    FontFace order[3] = {face, FontFace::Icons, face == FontFace::Bold ? FontFace::Regular : FontFace::Bold};
    // For a bold 0xE145 the order becomes icons, bold, regular; an ordinary bold letter tries
    // bold, icons, regular.
    if (c >= 0xE000 && c <= 0xF8FF) order[0] = FontFace::Icons, order[1] = face;
    FontFace chosen = face;
    bool found = false;
    for (FontFace f : order) {
        if (has(c, f)) {
            chosen = f;
            found = true;
            break;
        }
    }
    if (!found) return nullptr;
    // Keyed by the face found, not the one asked for, so an icon requested in regular and in bold
    // shares one entry.
    auto key = std::make_tuple(static_cast<int>(chosen), c, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

    FT_Face f = faces_->sized(chosen, pixelSize);
    if (!f || FT_Load_Char(f, c, FT_LOAD_RENDER) != 0) return nullptr;
    FT_GlyphSlot slot = f->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    Glyph g;
    g.advance = slot->advance.x / 64.0f;
    g.left = static_cast<float>(slot->bitmap_left);
    g.top = static_cast<float>(slot->bitmap_top);
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    // A space has an advance but no pixels; it is cached without taking atlas room.
    if (g.width > 0 && g.height > 0) {
        int x = 0, y = 0;
        if (!place(g.width, g.height, x, y)) {
            // Clearing also drops the cached glyphs, which are rendered again when next asked for.
            resetAtlas();
            if (!place(g.width, g.height, x, y)) return nullptr;
        }
        for (int row = 0; row < g.height; ++row) {
            // Rows lie pitch bytes apart, which can differ from the width.
            const unsigned char* src = bm.buffer + row * bm.pitch;
            uint8_t* dst = &atlas_->rgba[(static_cast<size_t>(y + row) * kAtlasSize + x) * 4];
            for (int col = 0; col < g.width; ++col) {
                // White with the coverage as alpha lets a drawing colour tint the glyph.
                dst[col * 4 + 0] = 255;
                dst[col * 4 + 1] = 255;
                dst[col * 4 + 2] = 255;
                dst[col * 4 + 3] = src[col];
            }
        }
        ++atlas_->version;
        float inv = 1.0f / kAtlasSize;
        g.uv = {x * inv, y * inv, g.width * inv, g.height * inv};
    }
    return &glyphs_.emplace(key, g).first->second;
}

char32_t Font::iconCode(std::string_view name) {
    for (const auto& icon : kIcons)
        if (icon.name == name) return icon.code;
    // An unknown name gives 0, which no icon in the table uses.
    return 0;
}

}  // namespace hb
