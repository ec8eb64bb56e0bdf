// Vector and matrix types shared by the whole engine.
#pragma once

#include <string_view>

#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hb {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // "#rrggbb" or "#rrggbbaa"; anything else yields white with ok=false.
    static Color fromHex(std::string_view hex, bool* ok = nullptr);
    Vec4 vec() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

// Euler angles in degrees (pitch about x, yaw about y, roll about z), applied yaw, then pitch, then roll.
Quat quatFromEuler(Vec3 degrees);
// The rotation whose forward (+z) points along `forward`, with `up` as near to up as it can be.
inline Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0)) {
    return glm::quatLookAt(-forward, up);
}
Vec3 eulerFromQuat(Quat q);

inline float lerp(float a, float b, float t) {
    return a + (b - a) * glm::clamp(t, 0.0f, 1.0f);
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * glm::clamp(t, 0.0f, 1.0f);
}
inline Vec3 clampLength(Vec3 v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength && len > 0 ? v * (maxLength / len) : v;
}

}  // namespace hb
