// Shows one object of a list at a time: the first time it is enabled and after every step, exactly
// `objects[currentObject]` is shown. A button steps to the next (`ChangeByButton`), as does the key N,
// wrapping round after the last.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace hb {

class ObjectsSwitcher : public Component {
    HB_COMPONENT(ObjectsSwitcher)
  public:
    std::vector<Handle<Object>> objects;
    int currentObject = 0;

    void ChangeByButton();
    void onEnable() override;
    void update() override;

  private:
    void showCurrent();
    bool shownOnce_ = false;
};

}  // namespace hb
