// Where players come into a team round in a shipped arena: each side spreads over its own spawn
// points, and a player who joins the running round takes a point that nobody of its side holds, so
// nobody starts inside someone else.
#include "match_screens.h"

namespace hb::test {
namespace {

struct SpawnPlaces : ArenaFixture {
    Vec3 where(const std::string& name) { return menu(name).Player->transform().position(); }
    // Every two players of one side stand apart.
    void expectApart(const std::vector<std::string>& names) {
        for (size_t i = 0; i < names.size(); ++i)
            for (size_t j = i + 1; j < names.size(); ++j) {
                RoomMultiplayerMenu& a = menu(names[i]);
                RoomMultiplayerMenu& b = menu(names[j]);
                if (a.playerTeamId != b.playerTeamId) continue;
                EXPECT_GT(glm::length(where(names[i]) - where(names[j])), 1.0f)
                    << names[i] << " and " << names[j] << " share a spawn point of side " << a.playerTeamId;
            }
    }
};

TEST_F(SpawnPlaces, EachSideSpreadsOverItsPointsAndALateJoinerTakesAFreeOne) {
    std::vector<std::string> names{"anna", "boris", "carl", "dana"};
    for (const auto& n : names) join(n, "TDM", "Village");
    // The pre-round, divided two against two.
    for (int i = 0; i < 200 && menu("dana").roundState != RoundState::StartRound; ++i) play(0.1);
    play(2);
    ASSERT_EQ(menu("anna").roundState, RoundState::StartRound);
    expectApart(names);

    play(10);
    ASSERT_EQ(menu("anna").roundState, RoundState::PlayRound);
    join("eve", "TDM", "Village");
    play(3);
    ASSERT_TRUE(menu("eve").Player);
    ASSERT_NE(menu("eve").playerTeamId, 0);
    names.emplace_back("eve");
    expectApart(names);
}

}  // namespace
}  // namespace hb::test
