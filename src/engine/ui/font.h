// The interface's fonts: a regular and a bold text face and an icon face, rasterised on demand into
// one glyph atlas that the draw list samples. Sizes are in target pixels; glyphs are cached per
// face, character and pixel size, so text stays sharp at any canvas scale.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/render/draw2d.h"

namespace hb {

struct Glyph {
    float advance = 0;  // pixels
    float left = 0;     // bearing from the pen to the bitmap's left edge
    float top = 0;      // bearing from the baseline up to the bitmap's top edge
    int width = 0, height = 0;
    Rect uv;  // in the atlas, 0..1
};

struct FontMetrics {
    float ascender = 0;   // pixels above the baseline
    float descender = 0;  // pixels below (positive)
    float lineHeight = 0;
};

enum class FontFace { Regular, Bold, Icons };

struct FontPaths {
    std::string regular = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";
    std::string bold = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf";
    std::string icons = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
};

class Font {
  public:
    // A face that fails to load leaves its text undrawn (with a message in `error()`), never a crash.
    explicit Font(const FontPaths& paths = {});
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // The glyph for a character; characters the text face lacks come from the icon face and then
    // from the other text face. Returns null when no face has it.
    const Glyph* glyph(char32_t c, FontFace face, int pixelSize);
    bool has(char32_t c, FontFace face) const;
    FontMetrics metrics(FontFace face, int pixelSize);

    const std::shared_ptr<Image>& atlas() const { return atlas_; }
    // A white pixel in the atlas, for plain-colour shapes drawn in the same batch as text.
    Rect whiteUv() const;

    // An icon's code point by its name ("settings", "close"); 0 when unknown.
    static char32_t iconCode(std::string_view name);

  private:
    struct Faces;
    std::unique_ptr<Faces> faces_;
    std::shared_ptr<Image> atlas_;
    std::map<std::tuple<int, char32_t, int>, Glyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::string error_;
    bool place(int w, int h, int& x, int& y);
    void resetAtlas();
};

}  // namespace hb
