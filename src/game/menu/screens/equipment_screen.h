// The weapons by type on a turntable, their stats, the skin chosen for each and the knife carried
// into matches.
#pragma once

#include "engine/scene/field_codec.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class EquipmentScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;
    static void fields(RecordBuilder<EquipmentScreen>& b);
};

}  // namespace hb
