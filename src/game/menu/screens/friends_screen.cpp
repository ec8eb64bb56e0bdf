#include "game/menu/screens/friends_screen.h"

namespace hb {

void FriendsScreen::fields(RecordBuilder<FriendsScreen>&) {}

}  // namespace hb
