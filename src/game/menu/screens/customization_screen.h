// Dressing the menu character: one item and skin per category, tried on or kept, and the dances.
#pragma once

#include "engine/scene/field_codec.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class CustomizationScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;
    static void fields(RecordBuilder<CustomizationScreen>& b);
};

}  // namespace hb
