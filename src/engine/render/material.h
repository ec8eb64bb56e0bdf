// How a surface looks: a colour, a glow, an optional texture (a registered picture or a recipe such as
// "checker(#ff6b6b, #ffffff, 8)"), whether light falls on it and whether it is see-through.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/draw2d.h"
#include "engine/scene/field_codec.h"

namespace hb {

struct Material {
    Color color{1, 1, 1, 1};
    Color emission{0, 0, 0, 1};  // added after lighting
    std::string texture;         // name or recipe; empty: none
    Vec2 tiling{1, 1};
    bool unlit = false;
    bool transparent = false;  // blended by colour alpha, drawn after opaque surfaces
    // A picture made at run time (a skin, a rendered icon); used over `texture` when set.
    std::shared_ptr<const Image> image;

    bool operator==(const Material&) const = default;
    static void fields(RecordBuilder<Material>& b) {
        b.field("color", &Material::color)
            .field("emission", &Material::emission)
            .field("texture", &Material::texture)
            .field("tiling", &Material::tiling)
            .field("unlit", &Material::unlit)
            .field("transparent", &Material::transparent);
    }
};

}  // namespace hb
