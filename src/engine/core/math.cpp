/*
 * Converts hex text to colours, and Euler angles to quaternions and back. The two rotation
 * functions must agree on axis order, or a round trip changes the rotation.
 */
#include "engine/core/math.h"

#include <string>

namespace hb {

Color Color::fromHex(std::string_view hex, bool* ok) {
    auto fail = [&] {
        if (ok) *ok = false;
        return Color{};
    };
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return fail();
    float parts[4] = {1, 1, 1, 1};
    // Digit pairs start after the '#': "#ff8000" gives 1, 128/255 (about 0.502) and 0, and alpha
    // keeps its preset 1.
    for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        int value = 0;
        for (char c : hex.substr(1 + i * 2, 2)) {
            int digit = (c >= '0' && c <= '9')   ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : -1;
            if (digit < 0) return fail();
            value = value * 16 + digit;
        }
        parts[i] = static_cast<float>(value) / 255.0f;
    }
    if (ok) *ok = true;
    return {parts[0], parts[1], parts[2], parts[3]};
}

Quat quatFromEuler(Vec3 degrees) {
    Vec3 r = glm::radians(degrees);
    Quat yaw = glm::angleAxis(r.y, kUp);
    Quat pitch = glm::angleAxis(r.x, kRight);
    Quat roll = glm::angleAxis(r.z, kForward);
    return yaw * pitch * roll;
}

Vec3 eulerFromQuat(Quat q) {
    // Inverse of quatFromEuler (YXZ order).
    Mat4 m = glm::mat4_cast(q);
    float pitch = std::asin(-glm::clamp(m[2][1], -1.0f, 1.0f));
    float yaw, roll;
    // Near 90 degrees of pitch either way, yaw and roll turn about the same axis and cannot be
    // told apart, so yaw takes the whole turn.
    if (std::abs(m[2][1]) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return glm::degrees(Vec3{pitch, yaw, roll});
}

}  // namespace hb
