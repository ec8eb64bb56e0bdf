#include "game/menu/screens/customization_screen.h"

namespace hb {

void CustomizationScreen::fields(RecordBuilder<CustomizationScreen>&) {}

}  // namespace hb
