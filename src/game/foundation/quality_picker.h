// A developer's quality picker: one immediate-mode button per quality level, in a column. It keeps
// the chosen level in the device store under its own entry, apart from the player's settings.
#pragma once

#include "engine/scene/component.h"

namespace hb {

class Example : public Component {
    HB_COMPONENT(Example)
  public:
    // The picker's own entry in the device store; it never shares an entry with the settings' keys.
    static constexpr const char* kStoreKey = "Example.Quality";

    void awake() override;
    void onGui(Gui& gui) override;
    // Applies level i with its expensive changes and remembers it.
    void SetQuality(int i);
};

}  // namespace hb
