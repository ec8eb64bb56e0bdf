/*
 * Adds the layout editor's two component types, UIController and Drag, to the given registry.
 */
#include "game/player/layout_components.h"

#include "engine/scene/registry.h"
#include "game/player/layout_drag.h"
#include "game/player/ui_controller.h"

namespace hb {

void registerLayoutComponents(ComponentRegistry& registry) {
    registry.add<UIController>();
    registry.add<Drag>();
}

}  // namespace hb
