/*
 * Binds the parts of a chat bubble to registered field names; these are plain strings, so renaming
 * a member does not change the name it is registered under.
 */
#include "game/services/chat_list_object.h"

namespace hb {

HB_DEFINE_COMPONENT(ChatListObject, "ChatListObject") {
    t.field("avatar", &ChatListObject::avatar)
        .field("parentText", &ChatListObject::parentText)
        .field("chatbarImage", &ChatListObject::chatbarImage)
        .field("childText", &ChatListObject::childText)
        .field("userImage", &ChatListObject::userImage)
        .field("sticker", &ChatListObject::sticker)
        .field("time", &ChatListObject::time);
}

}  // namespace hb
