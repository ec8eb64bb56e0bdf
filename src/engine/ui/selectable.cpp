/*
 * Pointer events only set or clear the pressed flag; lateUpdate turns that flag and usable() into
 * a tint and a scale. scaled_ records that the shrink is applied, so it is applied and undone once
 * per press.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/object.h"
#include "engine/ui/image.h"

namespace hb {

void Selectable::onPointerDown(const PointerData&) {
    if (usable()) pressed_ = true;
}

void Selectable::onPointerUp(const PointerData&, bool) {
    pressed_ = false;
}

void Selectable::onPointerCancel() {
    pressed_ = false;
}

void Selectable::onDisable() {
    pressed_ = false;
    if (scaled_) {
        transform().setLocalScale(restScale_);
        scaled_ = false;
    }
}

void Selectable::lateUpdate() {
    Graphic* g = targetGraphic.get();
    if (!g) {
        g = object().get<UiImage>();
        if (g) targetGraphic = g;
    }
    Color tint = !usable() ? disabledTint : pressed_ ? pressedTint : normalTint;
    if (g) g->tint = tint;
    // The pressed look: a slight shrink about the pivot, undone on release.
    bool wantScaled = pressed_ && usable() && pressedScale != 1;
    if (wantScaled && !scaled_) {
        // The rest scale is taken before shrinking and put back on release, so a scale set by
        // other code during the press is overwritten.
        restScale_ = transform().localScale();
        transform().setLocalScale(restScale_ * pressedScale);
        scaled_ = true;
    } else if (!wantScaled && scaled_) {
        transform().setLocalScale(restScale_);
        scaled_ = false;
    }
}

}  // namespace hb
