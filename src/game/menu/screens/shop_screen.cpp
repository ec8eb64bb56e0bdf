#include "game/menu/screens/shop_screen.h"

namespace hb {

void ShopScreen::fields(RecordBuilder<ShopScreen>&) {}

}  // namespace hb
