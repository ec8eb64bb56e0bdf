// A coloured, optionally rounded rectangle or a named sprite, with a fill amount for bars and timers.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/field_codec.h"
#include "engine/ui/graphic.h"

namespace hb {

enum class FillMethod { None, Horizontal, Vertical };
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::string_view, 3> names{"None", "Horizontal", "Vertical"};
};

// Which of the theme's colours an image takes, so that a change of theme recolours it at once; its
// own colour's alpha still applies.
enum class ThemeRole { None, Panel, Surface, Primary };
template <>
struct EnumNames<ThemeRole> {
    static constexpr std::array<std::string_view, 4> names{"None", "Panel", "Surface", "Primary"};
};

class UiImage : public Graphic {
    HB_COMPONENT(UiImage)
  public:
    std::string sprite;  // a picture registered with the interface by name; empty: plain colour
    float cornerRadius = 0;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool preserveAspect = false;
    // Shows the world behind this image blurred (a menu panel over the scene).
    bool blurBackground = false;
    ThemeRole themeRole = ThemeRole::None;
    // A picture set from code (an avatar, a rendered icon); wins over `sprite`.
    std::shared_ptr<const Image> picture;

    void draw(DrawContext& ctx) override;
};

}  // namespace hb
