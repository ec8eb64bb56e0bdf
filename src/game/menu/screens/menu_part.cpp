#include "game/menu/screens/menu_part.h"

#include "game/menu/main_interface.h"

namespace hb {

World& MenuPart::world() const {
    return menu_.world();
}

std::string MenuPart::tr(const std::string& key) const {
    return menu_.GetTranslate(key);
}

}  // namespace hb
