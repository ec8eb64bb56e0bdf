#include "game/menu/menu.h"

#include "engine/scene/registry.h"
#include "game/menu/settings_popup.h"

namespace hb {

void registerMenuComponents(ComponentRegistry& registry) {
    registry.add<SettingsPopup>();
}

}  // namespace hb
