#include "game/menu/viewport_anchor.h"

#include <cmath>

#include "engine/device/display.h"
#include "engine/render/camera.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb {

HB_DEFINE_COMPONENT(ViewportAnchor, "ViewportAnchor") {
    t.field("camera", &ViewportAnchor::camera).field("viewportPoint", &ViewportAnchor::viewportPoint);
}

void ViewportAnchor::lateUpdate() {
    Camera* cam = camera.get();
    auto* display = world().services().find<Display>();
    if (!cam || !display) return;
    ScreenSize size = display->resolution();
    if (size.width <= 0 || size.height <= 0) return;
    Ray ray = cam->viewportPointToRay(viewportPoint,
                                      static_cast<float>(size.width) / static_cast<float>(size.height));
    Vec3 at = transform().position();
    // A ray level with or above the model's height never meets it: the model stays where it is.
    if (ray.direction.y > -1e-4f) return;
    float along = (at.y - ray.origin.y) / ray.direction.y;
    if (!std::isfinite(along) || along <= 0) return;
    Vec3 hit = ray.origin + ray.direction * along;
    transform().setPosition(Vec3(hit.x, at.y, hit.z));
}

}  // namespace hb
