/*
 * Turns a short text recipe into a square RGBA picture and keeps the results by name. A lookup
 * that misses has the text split into a name, colours and numbers, and the branch for that name
 * then fills the pixels through one shared packing helper. Arguments left out fall back to
 * defaults. A failure travels back as a message beside a null picture, and that null is stored
 * under the name too, so the same text is not parsed again.
 */
#include "engine/render/procedural_texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace hb {

namespace {

constexpr int kTextureSize = 128;  // pixels a side: enough for toy-like surfaces, cheap to make

// The order of writing is kept, since a recipe finds its arguments by position: the first number
// of stripes is the count, the second the angle.
struct Recipe {
    std::string name;
    std::vector<Color> colors;
    std::vector<float> numbers;
};

// Strips blanks and tabs only; a text of nothing else gives an empty string.
std::string trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string_view::npos ? std::string() : std::string(s.substr(a, b - a + 1));
}

bool parse(std::string_view text, Recipe& out, std::string& error) {
    size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        error = "texture recipe needs the form name(arguments): " + std::string(text);
        return false;
    }
    out.name = trim(text.substr(0, open));
    std::string_view args = text.substr(open + 1, close - open - 1);
    while (!args.empty()) {
        size_t comma = args.find(',');
        std::string arg = trim(args.substr(0, comma));
        // The last argument has no comma after it; the empty view then ends the loop.
        args = comma == std::string_view::npos ? std::string_view() : args.substr(comma + 1);
        // Empty arguments are skipped and take no position, so "checker(, 4)" reads 4 as its first
        // number.
        if (arg.empty()) continue;
        if (arg[0] == '#') {
            bool ok = false;
            Color c = Color::fromHex(arg, &ok);
            if (!ok) {
                error = "bad colour in texture recipe: " + arg;
                return false;
            }
            if (!out.numbers.empty()) {
                error = "colours come before numbers in a texture recipe: " + std::string(text);
                return false;
            }
            out.colors.push_back(c);
        } else {
            char* end = nullptr;
            float v = std::strtof(arg.c_str(), &end);
            // strtof stops at the first character it cannot use, so the end must be the
            // terminator: "8" passes, "8px" is refused.
            if (end == arg.c_str() || *end != '\0') {
                error = "bad number in texture recipe: " + arg;
                return false;
            }
            out.numbers.push_back(v);
        }
    }
    return true;
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void put(Image& img, int x, int y, Color c) {
    uint32_t p = packColor(c);
    uint8_t* px = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    // The bytes are written one by one from the lowest up, so the layout in memory does not depend
    // on the machine's byte order.
    px[0] = p & 0xff;
    px[1] = (p >> 8) & 0xff;
    px[2] = (p >> 16) & 0xff;
    px[3] = p >> 24;
}

float hash2(int x, int y, int seed) {
    // Unsigned arithmetic wraps, which keeps the overflow of these products well defined, negative
    // coordinates included.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // 24 bits fit a float exactly; dividing by the largest such value gives 0 to 1, both ends
    // included.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777215.0f;
}

// Value noise that tiles over `cells` cells.
float valueNoise(float x, float y, int cells, int seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // Eases the fraction so that the slope is zero at the cell borders and no creases show: 0.25
    // becomes 0.0625 * 2.5 = 0.156.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int ix, int iy) {
        // The second modulo brings negative indices into range: with 8 cells, -1 gives 7 and 8
        // gives 0, so opposite edges share their corner values.
        return hash2(((ix % cells) + cells) % cells, ((iy % cells) + cells) % cells, seed);
    };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

}  // namespace

std::shared_ptr<Image> makeProceduralTexture(std::string_view text, std::string* errorOut) {
    Recipe r;
    std::string error;
    auto fail = [&](std::string why) -> std::shared_ptr<Image> {
        if (errorOut) *errorOut = std::move(why);
        return nullptr;
    };
    if (!parse(text, r, error)) return fail(error);
    // Arguments the recipe left out take the fallback of the branch that asks for them.
    auto colour = [&](size_t i, Color fallback) { return i < r.colors.size() ? r.colors[i] : fallback; };
    auto number = [&](size_t i, float fallback) { return i < r.numbers.size() ? r.numbers[i] : fallback; };

    auto img = std::make_shared<Image>();
    img->width = img->height = kTextureSize;
    img->version = 1;
    img->rgba.resize(static_cast<size_t>(kTextureSize) * kTextureSize * 4);
    const float n = static_cast<float>(kTextureSize);
    Color a = colour(0, Color(1, 1, 1)), b = colour(1, Color(0.8f, 0.8f, 0.8f));

    if (r.name == "checker") {
        int cells = std::clamp(static_cast<int>(number(0, 8)), 1, kTextureSize);
        // Integer division finds the cell: with 8 cells pixel 16 gives 16 * 8 / 128 = 1, and an
        // odd sum of column and row picks the second colour.
        for (int y = 0; y < kTextureSize; ++y)
            for (int x = 0; x < kTextureSize; ++x)
                put(*img, x, y, ((x * cells / kTextureSize + y * cells / kTextureSize) % 2) ? b : a);
    } else if (r.name == "stripes") {
        float count = std::clamp(number(0, 8), 1.0f, n / 2);
        float angle = glm::radians(number(1, 0));
        Vec2 dir{std::sin(angle), std::cos(angle)};
        // Whole bands along each axis keep the texture seamless at 0, 45 and 90 degrees.
        for (int y = 0; y < kTextureSize; ++y)
            for (int x = 0; x < kTextureSize; ++x) {
                // Six bands at 45 degrees give 4.24 on each axis, rounded to 4, so t grows by a
                // whole number across the texture and the pattern meets itself at the edges.
                float t = (x * std::round(dir.x * count) + y * std::round(dir.y * count)) / n;
                float band = t - std::floor(t);
                put(*img, x, y, band < 0.5f ? a : b);
            }
    } else if (r.name == "noise") {
        int cells = std::clamp(static_cast<int>(number(0, 8)), 1, kTextureSize);
        int seed = static_cast<int>(number(1, 1));
        for (int y = 0; y < kTextureSize; ++y)
            for (int x = 0; x < kTextureSize; ++x) {
                float u = x * cells / n, v = y * cells / n;
                // The weights add up to 1, so t stays within 0 to 1. The finer layer doubles both
                // the coordinates and the cell count, so it tiles as the coarse one does.
                float t = 0.65f * valueNoise(u, v, cells, seed) +
                          0.35f * valueNoise(u * 2, v * 2, cells * 2, seed + 7);
                put(*img, x, y, mix(a, b, t));
            }
    } else if (r.name == "gradient") {
        for (int y = 0; y < kTextureSize; ++y)
            for (int x = 0; x < kTextureSize; ++x) put(*img, x, y, mix(a, b, y / (n - 1)));
    } else if (r.name == "dot") {
        for (int y = 0; y < kTextureSize; ++y)
            for (int x = 0; x < kTextureSize; ++x) {
                // Measures from pixel centres, scaled to -1 to 1, so the spot is symmetric about
                // the middle of the texture.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float alpha = std::clamp(1 - d, 0.0f, 1.0f);
                Color c = a;
                // Opacity eases from the middle down to zero at distance 1, the circle that
                // touches the edges, which leaves the corners fully transparent.
                c.a *= alpha * alpha * (3 - 2 * alpha);
                put(*img, x, y, c);
            }
    } else {
        return fail("unknown texture recipe '" + r.name + "' (checker, stripes, noise, gradient, dot)");
    }
    return img;
}

// Registered pictures and recipes share one map, so a picture added under a name is found before
// that name is tried as a recipe. The exact text is the key: two spellings of one recipe make two
// pictures.
std::shared_ptr<const Image> TextureLibrary::find(const std::string& name, std::string* error) {
    if (name.empty()) return nullptr;
    auto it = images_.find(name);
    if (it != images_.end()) return it->second;
    std::string why;
    std::shared_ptr<const Image> made = makeProceduralTexture(name, &why);
    if (!made && error) *error = why;
    images_[name] = made;  // a faulty recipe is remembered as null, so it is reported once
    return made;
}

}  // namespace hb
