// Social deals, the rating prompt, the special deal with its countdown and the promotion banners.
#pragma once

#include "engine/scene/field_codec.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class DealsScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;
    static void fields(RecordBuilder<DealsScreen>& b);
};

}  // namespace hb
