// Quality levels 0 to 5: what each costs and shows. The trial on a software renderer at 720p put
// baked light at 13 ms, per-pixel light at 16, a shadow map at 30 and multisampling at 48, so the
// expensive steps are kept for the top levels.
#pragma once

#include <array>
#include <string_view>

namespace hb {

struct QualityLevel {
    std::string_view name;
    bool perPixelLighting;  // dynamic objects lit per pixel, else per vertex
    int shadowMapSize;      // 0: no real shadows
    int msaaSamples;        // 0: none
    float particleScale;    // share of each emitter's particles that are made
    float drawDistance;     // metres; farther objects are not drawn
};

inline constexpr std::array<QualityLevel, 6> kQualityLevels{{
    {"Very Low", false, 0, 0, 0.25f, 60},
    {"Low", false, 0, 0, 0.5f, 100},
    {"Medium", false, 0, 0, 0.75f, 150},
    {"High", true, 0, 0, 1.0f, 220},
    {"Very High", true, 1024, 2, 1.0f, 320},
    {"Ultra", true, 2048, 4, 1.0f, 500},
}};
inline constexpr int kDefaultQualityLevel = 3;

}  // namespace hb
