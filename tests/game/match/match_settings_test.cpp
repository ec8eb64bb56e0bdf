// What a match takes from its mode's settings when it starts, whatever the client did before it.
#include "game/player/input_controls.h"
#include "match_rig.h"

namespace hb::test {
namespace {

TEST_F(MatchFixture, RunningFollowsTheModeWhateverTheLastMatchAllowed) {
    struct Case {
        const char* mode;
        bool before, allowed;
    };
    // Deathmatch here offers no running; the team match does.
    for (auto c : {Case{"DeathMatch", true, false}, Case{"TDM", false, true}}) {
        Player& ann = join("ann", c.mode);
        // As hide and seek's stamina or the tutorial left it, then the match scene starts again.
        game::InputControls::of(*ann.world).canRun = c.before;
        ann.world->loadSceneNow("Match");
        play(0.5);
        EXPECT_EQ(game::InputControls::of(*ann.world).canRun, c.allowed) << c.mode;
        ann.rooms->leaveRoom();
        play(0.5);
        players.clear();
    }
}

}  // namespace
}  // namespace hb::test
