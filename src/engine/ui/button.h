// A push button: a tap that starts and ends on it runs its operation (`onClick` in the data file),
// raises `clicked` and calls `onClickFn` when set from code.
#pragma once

#include <functional>

#include "engine/core/signal.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_action.h"

namespace hb {

class Button : public Selectable {
    HB_COMPONENT(Button)
  public:
    UiAction onClick;
    std::function<void()> onClickFn;
    Signal<> clicked;

    void onTap(const PointerData&) override { press(); }
    // Runs the button as a tap would, when usable.
    void press();
    std::string boundOperation() const override { return onClick.describe(); }
};

}  // namespace hb
