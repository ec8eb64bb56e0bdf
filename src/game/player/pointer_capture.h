// On a desktop, the mouse looks around while it is captured: a click on the view (not on an
// on-screen control) captures it, Escape frees it again, and leaving play frees it too.
#pragma once

#include "engine/scene/component.h"

namespace hb {

class PointerCapture final : public Component {
    HB_COMPONENT(PointerCapture)
    bool captureAtStart = false;

    void start() override;
    void update() override;
    void onDisable() override;
};

}  // namespace hb
