#include "game/menu/screens/inventory_screen.h"

namespace hb {

void InventoryScreen::fields(RecordBuilder<InventoryScreen>&) {}

}  // namespace hb
