/*
 * Turns a camera's transform and lens settings into matrices, and uses them to map points between
 * the world and the viewport. Both mappings multiply the same projection and view matrices, one
 * forwards and one inverted, so they agree as long as the caller passes the same aspect (width
 * over height). Nothing is cached: each call reads the current transform and fields.
 */
#include "engine/render/camera.h"

#include "engine/scene/field_codec.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/scene/object.h"

namespace hb {

HB_DEFINE_COMPONENT(Camera, "Camera") {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("viewport", [](Camera& c, const Data& d, LoadContext&) {
            const auto& items = d.items();
            // The count is checked before the four items are indexed.
            if (items.size() != 4) d.fail("viewport needs [x, y, width, height]");
            c.viewport = {items[0].asFloat(), items[1].asFloat(), items[2].asFloat(), items[3].asFloat()};
        });
}

Mat4 Camera::viewMatrix() const {
    // The scene's frame has +z forward; the drawing frame looks down -z, hence the mirror.
    const Transform& t = transform();
    Mat4 rigid = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(rigid);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // Keeps the range valid for bad data: near 0 and far 0 become 0.001 and 0.011, so neither
    // projection divides by zero depth.
    float nearZ = std::max(nearClip, 0.001f), farZ = std::max(farClip, nearZ + 0.01f);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, nearZ, farZ);
    }
    // At 0 or 180 degrees the tangent behind the projection degenerates, hence the clamp.
    return glm::perspective(glm::radians(glm::clamp(fieldOfView, 1.0f, 179.0f)), aspect, nearZ, farZ);
}

// The returned z is measured along the forward axis, not as a straight line, and is negative
// behind the camera. Under perspective x and y come out mirrored there, so check z before using
// them.
Vec3 Camera::worldToViewport(Vec3 world, float aspect) const {
    Vec4 clip = projectionMatrix(aspect) * viewMatrix() * Vec4(world, 1);
    // Under perspective w is 0 for a point in the camera's own plane; it is reported at the
    // viewport's centre.
    Vec3 ndc = clip.w != 0 ? Vec3(clip) / clip.w : Vec3(0);
    float distance = glm::dot(world - transform().position(), transform().forward());
    return {ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f, distance};
}

Ray Camera::viewportPointToRay(Vec2 point, float aspect) const {
    Mat4 inv = glm::inverse(projectionMatrix(aspect) * viewMatrix());
    // Undoes the mapping in worldToViewport, with y flipped: (0.25, 0.25) becomes (-0.5, 0.5).
    Vec2 ndc{point.x * 2 - 1, 1 - point.y * 2};
    // Unprojects the point on the near plane (z = -1) and the far plane (z = 1). The ray therefore
    // starts on the near plane, and the method serves orthographic views too.
    Vec4 a = inv * Vec4(ndc, -1, 1), b = inv * Vec4(ndc, 1, 1);
    Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
    return {pa, glm::normalize(pb - pa)};
}

}  // namespace hb
