// Referral codes: the player's own, the one redeemed, and the players who used it.
#pragma once

#include "engine/scene/field_codec.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class ReferralsScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;
    static void fields(RecordBuilder<ReferralsScreen>& b);
};

}  // namespace hb
