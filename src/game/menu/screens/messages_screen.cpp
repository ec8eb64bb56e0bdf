#include "game/menu/screens/messages_screen.h"

namespace hb {

void MessagesScreen::fields(RecordBuilder<MessagesScreen>&) {}

}  // namespace hb
