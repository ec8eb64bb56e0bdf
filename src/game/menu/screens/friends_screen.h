// Friends and friendship requests, the user search, joining a friend's room and the online badge.
#pragma once

#include "engine/scene/field_codec.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class FriendsScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;
    static void fields(RecordBuilder<FriendsScreen>& b);
};

}  // namespace hb
