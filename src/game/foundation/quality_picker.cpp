/*
 * Applies a stored quality level on waking and lets on-screen buttons change it, with SetQuality
 * both applying and storing the choice so that the next awake finds it.
 */
#include "game/foundation/quality_picker.h"

#include "engine/device/display.h"
#include "engine/device/key_value_store.h"
#include "engine/scene/world.h"
#include "engine/ui/gui.h"

namespace hb {

HB_DEFINE_COMPONENT(Example, "Example") {
    t.op("SetQuality", &Example::SetQuality);
}

void Example::awake() {
    auto& display = world().service<Display>();
    int stored = world().service<KeyValueStore>().getInt(kStoreKey).value_or(-1);
    int highest = static_cast<int>(display.qualityNames().size()) - 1;
    // -1 stands for nothing stored and selects the last level: with four names, level 3.
    display.setQualityLevel(stored == -1 ? highest : stored, true);
}

void Example::SetQuality(int i) {
    world().service<Display>().setQualityLevel(i, true);
    world().service<KeyValueStore>().setInt(kStoreKey, i);
}

void Example::onGui(Gui& gui) {
    const auto& names = world().service<Display>().qualityNames();
    gui.beginVertical();
    // A button's position in the list is the level number that gets stored.
    for (size_t i = 0; i < names.size(); ++i)
        if (gui.button(names[i])) SetQuality(static_cast<int>(i));
    gui.endVertical();
}

}  // namespace hb
