// Opening a case with its reel and its sounds, and contracts that give up owned items for a new one.
#pragma once

#include "engine/scene/field_codec.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class CasesScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;
    static void fields(RecordBuilder<CasesScreen>& b);
};

}  // namespace hb
