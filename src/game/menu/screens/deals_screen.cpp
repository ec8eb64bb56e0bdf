#include "game/menu/screens/deals_screen.h"

namespace hb {

void DealsScreen::fields(RecordBuilder<DealsScreen>&) {}

}  // namespace hb
