// The inventory: filters by item class and type with their counts, the grid of owned items and the
// panel of the selected one.
#pragma once

#include "engine/scene/field_codec.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class InventoryScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;
    static void fields(RecordBuilder<InventoryScreen>& b);
};

}  // namespace hb
