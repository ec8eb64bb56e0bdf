#include "game/menu/screens/equipment_screen.h"

namespace hb {

void EquipmentScreen::fields(RecordBuilder<EquipmentScreen>&) {}

}  // namespace hb
