// The interface's look in one place: the type scale, the corner radius of panels and controls, and
// the colours. Widgets start from these values; a menu theme may replace the colours at run time.
#pragma once

#include "engine/core/math.h"

namespace hb {

struct TypeScale {
    float caption = 28;
    float body = 36;
    float title = 48;
    float headline = 64;
    float display = 96;
};

struct Theme {
    TypeScale type;
    float radius = 24;          // canvas units, panels and controls
    float minTouchTarget = 88;  // canvas units: the smallest control a finger hits reliably
    Color panel{0.13f, 0.15f, 0.22f, 0.92f};
    Color surface{0.22f, 0.25f, 0.34f, 1};
    Color primary{0.18f, 0.56f, 1.0f, 1};
    Color accent{1.0f, 0.76f, 0.15f, 1};
    Color danger{0.93f, 0.27f, 0.3f, 1};
    Color text{1, 1, 1, 1};
    Color textMuted{0.72f, 0.76f, 0.85f, 1};
    Color textDark{0.1f, 0.11f, 0.15f, 1};
    Color field{0.96f, 0.97f, 1.0f, 1};
    Color pressedTint{0.75f, 0.75f, 0.8f, 1};
    Color disabledTint{0.55f, 0.55f, 0.6f, 0.6f};
    float pressedScale = 0.95f;  // controls shrink a little while held
};

inline Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
inline Color withAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

}  // namespace hb
