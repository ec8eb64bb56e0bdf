#include "game/menu/screens/leaderboard_screen.h"

namespace hb {

void LeaderboardScreen::fields(RecordBuilder<LeaderboardScreen>&) {}

}  // namespace hb
