// The shop: items for gold, silver and real money, promotion codes and the rewarded adverts.
#pragma once

#include "engine/scene/field_codec.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class ShopScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;
    static void fields(RecordBuilder<ShopScreen>& b);
};

}  // namespace hb
