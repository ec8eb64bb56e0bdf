// The dialogs, a dialog's days of messages, sending texts and stickers, and the unread badge.
#pragma once

#include "engine/scene/field_codec.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class MessagesScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;
    static void fields(RecordBuilder<MessagesScreen>& b);
};

}  // namespace hb
