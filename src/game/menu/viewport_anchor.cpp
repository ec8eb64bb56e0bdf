#include "game/menu/viewport_anchor.h"

#include <cmath>

#include "engine/device/display.h"
#include "engine/render/camera.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"

namespace hb {

HB_DEFINE_COMPONENT(ViewportAnchor, "ViewportAnchor") {
    t.field("camera", &ViewportAnchor::camera)
        .field("viewportPoint", &ViewportAnchor::viewportPoint)
        .field("rect", &ViewportAnchor::rect)
        .field("distance", &ViewportAnchor::distance);
}

void ViewportAnchor::lateUpdate() {
    Camera* cam = camera.get();
    auto* display = world().services().find<Display>();
    if (!cam || !display) return;
    ScreenSize size = display->resolution();
    if (size.width <= 0 || size.height <= 0) return;
    Vec2 point = viewportPoint;
    if (RectTransform* r = rect.get()) {
        // The element's canvas turns its units into pixels; an element not laid out yet is skipped.
        const Canvas* canvas = nullptr;
        for (Object* o = &r->object(); o && !canvas; o = o->parent()) canvas = o->get<Canvas>();
        if (!canvas || r->size().x <= 0 || r->size().y <= 0) return;
        point = r->centre() * canvas->scale() /
                Vec2(static_cast<float>(size.width), static_cast<float>(size.height));
    }
    Ray ray =
        cam->viewportPointToRay(point, static_cast<float>(size.width) / static_cast<float>(size.height));
    if (distance > 0) {
        transform().setPosition(ray.origin + ray.direction * distance);
        return;
    }
    Vec3 at = transform().position();
    // A ray level with or above the model's height never meets it: the model stays where it is.
    if (ray.direction.y > -1e-4f) return;
    float along = (at.y - ray.origin.y) / ray.direction.y;
    if (!std::isfinite(along) || along <= 0) return;
    Vec3 hit = ray.origin + ray.direction * along;
    transform().setPosition(Vec3(hit.x, at.y, hit.z));
}

}  // namespace hb
