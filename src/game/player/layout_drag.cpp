/*
 * Turns pointer events on a layout element into edits. The start of a drag marks the layout
 * unsaved and blocks scaling, each drag event brings the element's pivot to the finger, and the
 * end allows scaling again. A tap asks the controller to resize the element by id.
 */
#include "game/player/layout_drag.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"
#include "game/player/ui_controller.h"

namespace hb {

HB_DEFINE_COMPONENT(Drag, "Drag") {
    t.field("id", &Drag::id).field("canScale", &Drag::canScale).field("controller", &Drag::controller);
}

UIController* Drag::target() const {
    return controller ? controller.get() : UIController::instance(world());
}

void Drag::onDragBegin(const PointerData&) {
    canScale = false;
    if (auto* c = target()) c->SetUnsaved(true);
}

void Drag::onDrag(const PointerData& p) {
    auto* rt = object().get<RectTransform>();
    if (!rt) return;
    // Move the pivot onto the finger: the offset in canvas units, undone by the element's own scale.
    const Rect& r = rt->rect();
    Vec2 pivotAt{r.x + rt->pivot.x * r.w, r.y + rt->pivot.y * r.h};
    Vec2 d = p.position - pivotAt;
    // A scale of zero or less is treated as 1 to keep the division valid. At scale 1.5, a finger
    // 30 units away changes anchoredPosition by 20.
    float s = rt->scale() > 0 ? rt->scale() : 1;
    rt->anchoredPosition += d / s;
    rt->moveComputed(d);
}

void Drag::onDragEnd(const PointerData&) {
    canScale = true;
}

void Drag::onTap(const PointerData&) {
    if (!canScale) return;
    if (auto* c = target()) c->ChangeElementScale(id);
}

}  // namespace hb
