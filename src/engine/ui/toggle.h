// An on/off control with a check mark; toggles in one group behave as radio buttons.
#pragma once

#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_action.h"

namespace hb {

class ToggleGroup;

class Toggle : public Selectable {
    HB_COMPONENT(Toggle)
  public:
    bool isOn = false;
    Handle<Graphic> checkmark;  // shown while on
    Handle<ToggleGroup> group;
    UiAction onValueChanged;  // receives the new state unless the action gives an argument
    Signal<bool> changed;

    void setIsOn(bool on);
    // Sets the state without telling anyone (loading a stored setting).
    void setIsOnWithoutNotify(bool on);
    void onTap(const PointerData&) override;
    void lateUpdate() override;
    void onEnable() override;
    void onDestroy() override;
    std::string boundOperation() const override { return onValueChanged.describe(); }

  private:
    ToggleGroup* joined_ = nullptr;
};

class ToggleGroup : public Component {
    HB_COMPONENT(ToggleGroup)
  public:
    bool allowSwitchOff = false;
    void join(Toggle& t);
    void leave(Toggle& t);
    // A member turned on: the others turn off.
    void turnedOn(Toggle& t);
    bool canTurnOff(const Toggle& t) const;

  private:
    std::vector<Handle<Toggle>> members_;
};

}  // namespace hb
