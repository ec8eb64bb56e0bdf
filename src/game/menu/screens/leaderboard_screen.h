// The leaderboards: a tab per statistic, its top entries with place, name, value and avatar.
#pragma once

#include "engine/scene/field_codec.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class LeaderboardScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;
    static void fields(RecordBuilder<LeaderboardScreen>& b);
};

}  // namespace hb
