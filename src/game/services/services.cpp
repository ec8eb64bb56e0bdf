/*
 * Adds the component types DialogHeader and ChatListObject to the registry the caller passes in.
 */
#include "game/services/services.h"

#include "engine/scene/registry.h"
#include "game/services/chat_list_object.h"
#include "game/services/dialog_header.h"

namespace hb {

void registerServicesComponents(ComponentRegistry& registry) {
    registry.add<DialogHeader>();
    registry.add<ChatListObject>();
}

}  // namespace hb
