#include "game/menu/screens/referrals_screen.h"

namespace hb {

void ReferralsScreen::fields(RecordBuilder<ReferralsScreen>&) {}

}  // namespace hb
