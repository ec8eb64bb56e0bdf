#include "game/menu/screens/profile_screen.h"

namespace hb {

void ProfileScreen::fields(RecordBuilder<ProfileScreen>&) {}

}  // namespace hb
