// The player's own profile and other players' profiles.
#pragma once

#include "engine/scene/field_codec.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class ProfileScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;
    static void fields(RecordBuilder<ProfileScreen>& b);
};

}  // namespace hb
