#include "game/menu/item_icons.h"

#include "game/menu/main_interface.h"

namespace hb {

std::shared_ptr<const Image> ItemIcons::icon(const SerializedItem&) {
    return nullptr;
}

}  // namespace hb
