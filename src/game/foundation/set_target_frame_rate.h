// Sets the display's target frame rate when its scene starts (a scene-level choice, such as a
// lower rate for the menu).
#pragma once

#include "engine/scene/component.h"

namespace hb {

class SetTargetFrameRate final : public Component {
    HB_COMPONENT(SetTargetFrameRate)

    int TargetFrameRate = 60;

    void start() override;
};

class ComponentRegistry;
// The foundation's components for data files.
void registerFoundationComponents(ComponentRegistry& registry);

}  // namespace hb
