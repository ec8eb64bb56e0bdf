// A light: the sun (directional, shining along its object's forward axis) or a point light with a
// range. The first directional light is the sun that static geometry bakes and that casts shadows.
#pragma once

#include <array>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"

namespace hb {

enum class LightType { Directional, Point };
template <>
struct EnumNames<LightType> {
    static constexpr std::array<std::string_view, 2> names{"Directional", "Point"};
};

class Light : public Component {
    HB_COMPONENT(Light)
  public:
    LightType lightType = LightType::Directional;
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;
    float range = 10;  // metres, point lights
    bool castShadows = true;
};

// Scene-wide look: the sky's gradient, the fog and the ambient light. The first active one counts.
class Environment : public Component {
    HB_COMPONENT(Environment)
  public:
    Color skyTop{0.36f, 0.62f, 0.98f, 1};
    Color skyHorizon{0.78f, 0.9f, 1.0f, 1};
    Color skyBottom{0.55f, 0.6f, 0.66f, 1};
    Color ambient{0.55f, 0.6f, 0.7f, 1};         // light from the sky on surfaces facing up
    Color groundAmbient{0.35f, 0.32f, 0.3f, 1};  // light bounced from the ground on surfaces facing down
    bool fog = true;
    Color fogColor{0.78f, 0.9f, 1.0f, 1};
    float fogStart = 40;  // metres
    float fogEnd = 180;
};

}  // namespace hb
