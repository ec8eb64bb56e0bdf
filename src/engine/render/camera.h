// A point of view that the renderer draws through. Several may be enabled at once: they are drawn in
// order of `depth`, each into its viewport, each showing the layers in its culling mask (a weapon
// camera draws only the weapon layer over the main view after clearing depth alone).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"

namespace hb {

enum class ClearFlags { Sky, Color, Depth, Nothing };
template <>
struct EnumNames<ClearFlags> {
    static constexpr std::array<std::string_view, 4> names{"Sky", "Color", "Depth", "Nothing"};
};

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
};

class Camera : public Component {
    HB_COMPONENT(Camera)
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.1f;   // metres
    float farClip = 1000;    // metres
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height, metres
    Vec4 viewport{0, 0, 1, 1};   // x, y, width, height as parts of the screen, origin top left
    float depth = 0;             // lower depths are drawn first
    int cullingMask = -1;        // bit per layer
    ClearFlags clearFlags = ClearFlags::Sky;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

    bool seesLayer(int layer) const { return (static_cast<uint32_t>(cullingMask) >> (layer & 31)) & 1u; }
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // Viewport coordinates (0..1, origin top left) and distance in front of the camera.
    Vec3 worldToViewport(Vec3 world, float aspect) const;
    Ray viewportPointToRay(Vec2 point, float aspect) const;
};

}  // namespace hb
