/*
 * Switches a two-state control on tap and keeps grouped ones exclusive. Every notifying change
 * goes through setIsOn, which asks the group for leave to turn off, or has it turn the other
 * members off, and then tells listeners. The group holds handles, not owners, and drops dead ones
 * as members join or leave.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"

namespace hb {

HB_DEFINE_COMPONENT(Toggle, "Toggle") {
    describeSelectable(t);
    t.field("isOn", &Toggle::isOn)
        .field("checkmark", &Toggle::checkmark)
        .field("group", &Toggle::group)
        .field("onValueChanged", &Toggle::onValueChanged)
        .op("SetIsOn", &Toggle::setIsOn);
}

void Toggle::onEnable() {
    if (auto* g = group.get(); g && joined_ != g) {
        g->join(*this);
        joined_ = g;
    }
}

void Toggle::onDestroy() {
    if (auto* g = group.get()) g->leave(*this);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn = on;
}

// The new state is stored before the group hears of it: turnedOn calls setIsOn(false) on the
// others, and their canTurnOff check passes because this toggle already counts as on.
void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    if (!on && group && !group->canTurnOff(*this)) return;
    isOn = on;
    if (on && group) group->turnedOn(*this);
    // A listener of `changed` may destroy this toggle, so the action runs only if the handle still
    // resolves.
    Handle<Toggle> self(this);
    changed.raise(on);
    if (self) onValueChanged.invoke(object(), on);
}

void Toggle::onTap(const PointerData&) {
    if (usable()) setIsOn(!isOn);
}

void Toggle::lateUpdate() {
    Selectable::lateUpdate();
    if (auto* c = checkmark.get()) c->object().setActive(isOn);
}

HB_DEFINE_COMPONENT(ToggleGroup, "ToggleGroup") {
    t.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void ToggleGroup::join(Toggle& t) {
    std::erase_if(members_, [](const Handle<Toggle>& h) { return !h; });
    if (std::find(members_.begin(), members_.end(), &t) == members_.end()) members_.emplace_back(&t);
    if (t.isOn) turnedOn(t);
}

void ToggleGroup::leave(Toggle& t) {
    std::erase_if(members_, [&](const Handle<Toggle>& h) { return !h || h.get() == &t; });
}

void ToggleGroup::turnedOn(Toggle& t) {
    for (auto& m : members_)
        if (m && m.get() != &t && m->isOn) m->setIsOn(false);
}

bool ToggleGroup::canTurnOff(const Toggle& t) const {
    if (allowSwitchOff) return true;
    // Turning off is allowed only when another member takes over.
    return std::any_of(members_.begin(), members_.end(),
                       [&](const Handle<Toggle>& m) { return m && m.get() != &t && m->isOn; });
}

}  // namespace hb
