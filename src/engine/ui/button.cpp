/*
 * A press raises the signal, then runs the code callback, then the data action, checking a handle
 * between steps because a listener may destroy the button.
 */
#include "engine/ui/button.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"

namespace hb {

HB_DEFINE_COMPONENT(Button, "Button") {
    describeSelectable(t);
    t.field("onClick", &Button::onClick).op("Press", &Button::press);
}

void Button::press() {
    if (!usable() || !isActiveAndEnabled()) return;
    Handle<Button> self(this);
    clicked.raise();
    if (!self) return;
    if (onClickFn) onClickFn();
    if (!self) return;
    onClick.invoke(object());
}

}  // namespace hb
