#include "game/menu/screens/cases_screen.h"

namespace hb {

void CasesScreen::fields(RecordBuilder<CasesScreen>&) {}

}  // namespace hb
