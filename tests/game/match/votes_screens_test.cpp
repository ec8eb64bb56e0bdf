// The player list, the vote pages and the vote panel in a shipped arena, driven through their
// controls as a player would.
#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "game/match/display/match_display.h"
#include "game/match/display/player_list.h"
#include "game/match/display/votes.h"
#include "game/match/network/network_view.h"
#include "game/match/round_cycle.h"
#include "match_screens.h"

namespace hb::test {
namespace {

struct Trio : ArenaFixture {
    static constexpr const char* kMarked = "<b>dora</b>";  // a name that looks like markup
    void SetUp() override {
        ArenaFixture::SetUp();
        for (const char* n : {"anna", "boris", kMarked}) join(n, "DeathMatch", "Yard");
        play(7);
        ASSERT_EQ(menu("boris").roundState, RoundState::PlayRound);
    }
};

TEST_F(Trio, ThePlayerListAndAVoteAsThePlayersSeeThem) {
    RoomMultiplayerMenu& anna = menu("anna");
    anna.ActiveMenu(true);
    EXPECT_TRUE(anna.votes().voteMenuButton->interactable);  // the master may start votes
    menu("boris").ActiveMenu(true);
    EXPECT_FALSE(menu("boris").votes().voteMenuButton->interactable);
    menu("boris").ActiveMenu(false);

    anna.ActivePlayersListPanel();
    play(0.2);
    PlayerList& list = anna.playerList();
    ASSERT_EQ(list.playersList.size(), 3u);
    EXPECT_EQ(list.playersList[2]->playerName->text, escapeMarkup(kMarked));
    EXPECT_FALSE(list.spectatorHeader->activeSelf());
    shot("anna", "player-list");

    // The kinds page, then the players to remove: the others only, by name as they are.
    anna.ActiveVotePanel();
    EXPECT_EQ(anna.votes().voteVariants->alpha, 1);
    shot("anna", "vote-kinds");
    anna.ActiveRemovePlayerVotePanel();
    play(0.2);
    ASSERT_EQ(anna.votes().voteList.size(), 2u);
    EXPECT_EQ(anna.votes().voteList[1]->name->text, escapeMarkup(kMarked));
    shot("anna", "vote-subjects");
    anna.votes().voteList[1]->object().get<Button>()->press();
    play(0.3);

    Votes& boris = menu("boris").votes();
    ASSERT_FALSE(boris.voteEnded);
    EXPECT_TRUE(boris.votePanel->activeSelf());
    EXPECT_TRUE(boris.choisePanel->activeSelf());
    EXPECT_NE(boris.voteSubject->text.find(escapeMarkup(kMarked)), std::string::npos);
    EXPECT_EQ(boris.yesCount->text, "1");
    shot("boris", "vote-panel");
    // While it runs the kinds are faded and do not react.
    anna.ActiveVotePanel();
    EXPECT_FLOAT_EQ(anna.votes().voteVariants->alpha, Votes::kFadedVariants);
    EXPECT_FALSE(anna.votes().voteVariants->interactable);

    menu("boris").VoteYes();
    play(0.3);
    EXPECT_FALSE(boris.choisePanel->activeSelf());
    EXPECT_TRUE(boris.myYesVote->activeSelf());
    EXPECT_EQ(menu("anna").votes().yesCount->text, "2");
    shot("boris", "vote-answered");

    // A friendship request from Anna to Boris shows on Boris's screen.
    anna.ActiveMenu(false);
    anna.players().SetId(rooms.at("anna")->localActor(), "id-anna");
    play(0.3);
    list.DrawPlayersList();
    list.playersList[1]->OnPressFriendButton();
    play(0.3);
    PlayerList& borisList = menu("boris").playerList();
    ASSERT_TRUE(borisList.friendshipRequestPanel->activeSelf());
    EXPECT_NE(borisList.friendRequestNameInfo->text.find("anna"), std::string::npos);
    shot("boris", "friendship-request");
}

}  // namespace
}  // namespace hb::test

namespace hb::test {
namespace {

TEST_F(ArenaFixture, APassedMapVoteTakesTheRoomFromTheYardToTheVillage) {
    for (const char* n : {"anna", "boris"}) join(n, "DeathMatch", "Yard");
    play(7);
    Votes& votes = menu("anna").votes();
    votes.currentVoteType = Votes::kMap;
    votes.StartVote("Village");
    play(0.3);
    menu("boris").VoteYes();
    play(0.3);
    ASSERT_TRUE(menu("anna").needChangeMap);
    // The round ends early, the board shows, and the next pre-round moves the room.
    menu("anna").round().FinishRound();
    for (int i = 0; i < 30 && clients.at("boris")->world().activeScene().name() != "Village"; ++i) play(1);
    play(10);
    for (const char* n : {"anna", "boris"}) {
        EXPECT_EQ(clients.at(n)->world().activeScene().name(), "Village") << n;
        EXPECT_EQ(menu(n).roundState, RoundState::PlayRound) << n;
        EXPECT_TRUE(menu(n).Player) << n;
    }
    shot("boris", "village-after-vote");
}

}  // namespace
}  // namespace hb::test
