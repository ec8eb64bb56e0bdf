/*
 * Keeps one object of a list active and the others inactive. `onEnable` applies the starting index
 * once, and both the button and the key N go through `ChangeByButton`, which moves the index and
 * calls `showCurrent` to apply it.
 */
#include "game/menu/objects_switcher.h"

#include "engine/input/input.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"

namespace hb {

HB_DEFINE_COMPONENT(ObjectsSwitcher, "ObjectsSwitcher") {
    t.field("objects", &ObjectsSwitcher::objects)
        .field("currentObject", &ObjectsSwitcher::currentObject)
        .op("ChangeByButton", &ObjectsSwitcher::ChangeByButton);
}

void ObjectsSwitcher::onEnable() {
    // Enabling the component again leaves the objects as they are.
    if (shownOnce_) return;
    shownOnce_ = true;
    showCurrent();
}

void ObjectsSwitcher::update() {
    auto* ui = world().services().find<InterfaceSystem>();
    if (ui && ui->input().keyPressed(Key::N)) ChangeByButton();
}

void ObjectsSwitcher::ChangeByButton() {
    if (objects.empty()) return;
    ++currentObject;
    // With three objects, index 2 steps to 3 and wraps to 0.
    if (currentObject >= static_cast<int>(objects.size()) || currentObject < 0) currentObject = 0;
    showCurrent();
}

void ObjectsSwitcher::showCurrent() {
    // An index from the data past the list shows the first.
    if (currentObject < 0 || currentObject >= static_cast<int>(objects.size())) currentObject = 0;
    // An empty handle is skipped, so if the current entry is empty nothing is shown.
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i]) objects[i]->setActive(static_cast<int>(i) == currentObject);
}

}  // namespace hb
