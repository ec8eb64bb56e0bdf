#include "game/match/mode_rules.h"

namespace hb {

// Each mode with rules of its own has its line here.
std::unique_ptr<ModeRules> ModeRules::create(GameType, RoomMultiplayerMenu& menu) {
    return std::make_unique<ModeRules>(menu);
}

}  // namespace hb
