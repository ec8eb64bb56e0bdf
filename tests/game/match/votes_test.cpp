// Votes and the player list between three clients of one room: removal and map votes with one
// answer each and their own timer, the rows that follow their players and mutes, and friendship
// requests carried through the room.
#include "game/match/display/votes.h"
#include "engine/device/analytics.h"
#include "engine/device/key_value_store.h"
#include "engine/scene/object.h"
#include "game/foundation/save_manager.h"
#include "game/foundation/statistics.h"
#include "game/match/display/player_list.h"
#include "game/services/backend.h"
#include "game/services/friends.h"
#include "match_rig.h"
#include "online/backend/backend_client_rig.h"

namespace hb::test {
namespace {

// The rig's match with two arenas on offer to the map vote: "Match" and "Other".
struct VoteFixture : MatchFixture {
    // The arena is made by text insertion into the shared scene, so the additions must be in place
    // and written to disk before the library is built, and the library before the clients join.
    // Anna joins first and is checked to be the master, which the tests below rely on.
    void SetUp() override {
        MatchFixture::SetUp();
        std::string scene = kMatchScene;
        // Each text goes right behind the first match of its anchor, so two texts with one anchor
        // end up in reverse order: playerList stands above maps in the result. The leading spaces
        // in the texts carry the YAML nesting and must fit the depth of the anchor's line.
        auto put = [&scene](const std::string& after, const std::string& text) {
            auto at = scene.find(after);
            ASSERT_NE(at, std::string::npos);
            scene.insert(at + after.size(), text);
        };
        put("Controller: NetPlayer\n", "          maps: [Match, Other]\n");
        put("- gameType: DeathMatch\n", "              availableMaps: [0, 1]\n");
        put("Controller: NetPlayer\n",
            "          playerList: {playersListElement: ListRow, playersListRoot: \"@Match/List\",\n"
            "                       friendshipRequestPanel: \"@Match/Request\"}\n");
        // Sides starts inactive, so its list stays out of the way until a test switches it on. Its
        // three headers and three rows are one for each index that the list uses.
        put("      - name: Timer\n        components: [{Text: {}}]\n",
            "      - {name: List}\n      - {name: Request, active: false}\n"
            "      - name: Sides\n"
            "        active: false\n"
            "        components:\n"
            "          - UIPlayerList: {elements: [\"@Match/Sides/E0\", \"@Match/Sides/E1\", "
            "\"@Match/Sides/E2\"],\n"
            "                           teamHeaders: [\"@Match/Sides/H0\", \"@Match/Sides/H1\", "
            "\"@Match/Sides/H2\"],\n"
            "                           players: \"@Match/Sides/Count\", elementHeight: 10}\n"
            "        children:\n"
            "          - {name: Count, components: [{Text: {}}]}\n"
            "          - {name: H0}\n          - {name: H1}\n          - {name: H2}\n"
            "          - {name: E0, template: ListRow}\n          - {name: E1, template: ListRow}\n"
            "          - {name: E2, template: ListRow}\n");
        // In a row, muteButton and muteImage both point at the child Mute, so the Text on that
        // child is where a test reads the icon.
        std::ofstream(data / "templates" / "rows.yaml") << R"(
templates:
  ListRow:
    components:
      - UIPlayerListElement: {playerName: "@./Name", kills: "@./Kills", masterClientObj: "@./Master",
                              friendButton: "@./Friend", muteButton: "@./Mute", muteImage: "@./Mute"}
    children:
      - {name: Name, components: [{Text: {}}]}
      - {name: Kills, components: [{Text: {}}]}
      - {name: Master, active: false}
      - {name: Friend}
      - {name: Mute, components: [{Text: {}}]}
)";
        // Both arenas have the same content and differ only in file name, so after a map vote the
        // scene's name is what tells them apart.
        std::ofstream(data / "scenes" / "Match.yaml") << scene;
        std::ofstream(data / "scenes" / "Other.yaml") << scene;
        std::ofstream(data / "scenes" / "list.yaml") << "scenes: [Launcher, Match, Other]\n";
        library = std::make_unique<SceneLibrary>(data.string());
        for (const char* n : {"anna", "boris", "carl"}) join(n, "DeathMatch");
        play(7);
        ASSERT_TRUE(menu("anna").isMaster());
        ASSERT_EQ(state("carl"), RoundState::PlayRound);
    }
    RoomMultiplayerMenu& menu(const std::string& n) { return *players.at(n).menu(); }
    Votes& votes(const std::string& n) { return menu(n).votes(); }
    // StartVote takes only the subject; the kind comes from currentVoteType, which therefore has
    // to be set first. The vote starts at Anna, the master, and the 0.3 s let it reach the other
    // clients.
    void start(const std::string& type, const std::string& subject) {
        votes("anna").currentVoteType = type;
        votes("anna").StartVote(subject);
        play(0.3);
    }
    // Yes answers first, then no answers, as the named client itself has counted them.
    std::pair<int, int> counts(const std::string& n) {
        return {votes(n).yesVotesCount, votes(n).noVotesCount};
    }
};

// Both cases run in one room, so the failing one must come first: the passing one removes Boris.
// Anna's yes opens at 1 to 0. With two noes it ends 1 to 2 and Boris stays; with Carl's no and
// Boris's yes it ends 2 to 1 and he goes, though he is the subject himself.
TEST_F(VoteFixture, ARemovalVotePassesOrFailsOnOneAnswerPerPlayer) {
    struct Case {
        bool borisYes, carlYes, passes;
    };
    std::vector<std::string> lines;
    menu("carl").listen(menu("carl").OnNewStatusLine, [&](const std::string& l) { lines.push_back(l); });
    for (Case c : {Case{false, false, false}, Case{true, false, true}}) {
        SCOPED_TRACE(c.passes);
        start("Player", "boris");
        for (const char* n : {"anna", "boris", "carl"}) {
            EXPECT_FALSE(votes(n).voteEnded) << n;
            EXPECT_EQ(counts(n), std::make_pair(1, 0)) << n;  // the starter counts as a yes
        }
        // Carl answers, then tries again by button and by a call of his own: one answer counts.
        c.carlYes ? votes("carl").VoteYes() : votes("carl").VoteNo();
        // The repeated press should be dropped, and so should the direct call below, which carries
        // the opposite answer. In both cases Carl first said no, so Anna must count 1 to 1, not 1
        // to 2 or 2 to 1.
        votes("carl").VoteNo();
        menu("carl").view().Call("NetVote", room::Target::All, !c.carlYes);
        // Nobody but the master may end the vote.
        menu("boris").view().Call("NetEndVote", room::Target::All, true);
        play(0.3);
        EXPECT_EQ(counts("anna"), std::make_pair(c.carlYes ? 2 : 1, c.carlYes ? 0 : 1));
        // Two of three have answered, so the vote must still be open. This also shows that Boris's
        // NetEndVote had no effect, both at the master and at another player.
        EXPECT_FALSE(votes("anna").voteEnded);
        EXPECT_FALSE(votes("carl").voteEnded);
        c.borisYes ? votes("boris").VoteYes() : votes("boris").VoteNo();
        // Boris's answer is the last one due, so the vote closes within half a second and does not
        // wait for its timer.
        play(0.5);
        EXPECT_TRUE(votes("carl").voteEnded);
        EXPECT_EQ(players.at("boris").rooms->inRoom(), !c.passes);
        EXPECT_EQ(menu("anna").playerCount(), c.passes ? 2 : 3);
        play(1);
        // The others are told who left, by name.
        if (c.passes) {
            // The search wants the whole line to be equal, markup included, with the word for
            // leaving taken from Carl's own menu because the line was heard there.
            std::string left = "<size=45><b>boris</b></size> " + menu("carl").GetTranslate("disconnected");
            EXPECT_NE(std::find(lines.begin(), lines.end(), left), lines.end());
        }
    }
}

// Counted from the first start, the second vote begins at about 20.3 s. At 41.6 s the first vote's
// 40 s are over while the second is only 21.3 s old; at 61.6 s the second is 41.3 s old and has
// ended by itself.
TEST_F(VoteFixture, OnlyAVotesOwnTimerEndsIt) {
    // The first vote ends early and fails; the second, started 20 s later, outlives the first's timer.
    start("Player", "carl");
    // Two noes against Anna's yes settle the vote early at 1 to 2, so Carl is still in the room to
    // be voted on again.
    votes("boris").VoteNo();
    votes("carl").VoteNo();
    play(0.5);
    ASSERT_TRUE(votes("anna").voteEnded);
    play(19.5);
    start("Player", "carl");
    ASSERT_FALSE(votes("anna").voteEnded);
    play(21);  // past the first vote's 40 s
    EXPECT_FALSE(votes("anna").voteEnded);
    EXPECT_FALSE(votes("boris").voteEnded);
    EXPECT_TRUE(players.at("carl").rooms->inRoom());
    play(20);  // its own 40 s: nobody else answered, so 1 to 0 passes
    EXPECT_TRUE(votes("boris").voteEnded);
    EXPECT_FALSE(players.at("carl").rooms->inRoom());
}

TEST_F(VoteFixture, AVoteOnAnUnknownSubjectOrFromAPlayerIsIgnored) {
    // No arena on offer has this name, so even the master's start opens nothing. voteEnded is also
    // true while no vote has begun, which is why it serves as the check here.
    start("Map", "Nowhere");
    EXPECT_TRUE(votes("boris").voteEnded);
    // Boris skips his menu and sends the start call straight to the room. He is not the master, so
    // Carl's client must not open the vote.
    menu("boris").view().Call("NetStartVote", room::Target::All, std::string("Player"), std::string("anna"),
                              std::string("boris"));
    play(0.3);
    EXPECT_TRUE(votes("carl").voteEnded);
}

TEST_F(VoteFixture, APassedMapVoteMovesEveryoneAtTheNextPreRound) {
    std::vector<std::string> lines;
    menu("carl").listen(menu("carl").OnNewStatusLine, [&](const std::string& l) { lines.push_back(l); });
    start("Map", "Other");
    votes("boris").VoteYes();
    votes("carl").VoteYes();
    play(0.5);
    ASSERT_TRUE(votes("carl").voteEnded);
    // Three yes answers close the vote, and Carl gets exactly one status line for it, the one that
    // names the new arena.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Other"), std::string::npos);
    EXPECT_TRUE(menu("anna").needChangeMap);
    // The master leaves before the round is over: its successor moves the room.
    menu("anna").LoadMainMenu();
    ASSERT_TRUE(playUntil([&] { return menu("boris").isMaster(); }, 3));
    // Anna's client is dropped only once Boris has taken over, so the handover itself runs with
    // her client still there. From here on her name must not be looked up in players.
    players.erase("anna");
    // The round ends on its clock; the next pre-round moves the room.
    ASSERT_TRUE(playUntil([&] { return players.at("carl").world->activeScene().name() == "Other"; }, 45));
    play(8);
    for (const char* n : {"boris", "carl"}) {
        EXPECT_EQ(players.at(n).world->activeScene().name(), "Other") << n;
        EXPECT_EQ(state(n), RoundState::PlayRound) << n;
        // The mark must be down again on both clients after the move, since the vote has been
        // carried out.
        EXPECT_FALSE(menu(n).needChangeMap) << n;
        EXPECT_TRUE(menu(n).Player) << n;
    }
    // The room's own property has to follow the move as well, not just the scenes that the clients
    // have loaded.
    EXPECT_EQ(room::getText(players.at("boris").rooms->roomProperties(), "MapName"), "Other");
    // One player object each in the new arena.
    EXPECT_EQ(players.at("boris").world->findComponents<PlayerNetworkController>().size(), 2u);
}

// Each client announces an id for its own player, such as "id-anna", and the 0.3 s spread it to
// the others. The friendship tests compare these ids with the ones that requests arrive under.
struct ListFixture : VoteFixture {
    void SetUp() override {
        VoteFixture::SetUp();
        for (const char* n : {"anna", "boris", "carl"})
            menu(n).players().SetId(actor(n), std::string("id-") + n);
        play(0.3);
    }
    int actor(const std::string& n) { return players.at(n).rooms->localActor(); }
    PlayerList& list(const std::string& n) { return menu(n).playerList(); }
    // Who each of `viewer`'s shown rows shows, in order.
    std::vector<int> shown(const std::string& viewer) {
        // Empty and hidden rows are skipped, so the result has just the actors on display, from
        // the top row down.
        std::vector<int> out;
        for (auto& row : list(viewer).playersList)
            if (row && row->object().activeSelf()) out.push_back(row->mPlayer);
        return out;
    }
    // False means either not muted or not known to the voice chat by that name, so a false result
    // says more after an earlier true one for the same player.
    bool mutedHere(const std::string& viewer, const std::string& other) {
        auto* voice = players.at(viewer).world->services().find<online::VoiceChat>();
        const online::VoicePlayer* p = voice->findByName(other);
        return p && p->mutedLocally;
    }
};

TEST_F(ListFixture, RowsFollowThePlayersTheyShowAndTheirMutes) {
    PlayerList& anna = list("anna");
    anna.ActivePlayersListPanel();
    ASSERT_EQ(shown("anna"), (std::vector<int>{actor("anna"), actor("boris"), actor("carl")}));
    UIPlayerListElement& own = *anna.playersList[0];
    EXPECT_TRUE(own.masterClientObj->activeSelf());  // the master's row
    // In a player's own row the name, friend button and mute button are hidden.
    EXPECT_FALSE(own.playerName->object().activeSelf());
    EXPECT_FALSE(own.friendButton->activeSelf());
    EXPECT_FALSE(own.muteButton->activeSelf());
    EXPECT_EQ(anna.playersList[1]->playerName->text, "boris");
    EXPECT_TRUE(anna.playersList[1]->friendButton->activeSelf());

    // Muting Boris, then Boris goes to watch: his row moves after Carl's and the mute goes with him.
    anna.playersList[1]->MutePlayer();
    EXPECT_TRUE(mutedHere("anna", "boris"));
    menu("boris").players().SetTeam(actor("boris"), "Spectators");
    play(0.3);
    anna.DrawPlayersList();
    ASSERT_EQ(shown("anna"), (std::vector<int>{actor("anna"), actor("carl"), actor("boris")}));
    // The field reads the other way round from its name: true while the player is heard, false
    // once he is muted. Row 1 was Boris's when he was muted and now shows Carl, so it must be back
    // to true, while row 2 has taken over the mute.
    EXPECT_TRUE(anna.playersList[1]->mute);
    EXPECT_FALSE(anna.playersList[2]->mute);
    EXPECT_EQ(anna.playersList[2]->muteImage->text, "<icon=mic_off>");
    // The same call switches back: a second press on Boris's row, now row 2, lets him be heard
    // again.
    anna.playersList[2]->MutePlayer();
    EXPECT_FALSE(mutedHere("anna", "boris"));

    // Each row refreshes every 4 s for the player it shows now, and only for that one.
    menu("carl").players().SetPlusKill(actor("carl"));
    // One refresh fits into 4.5 s. The test does not redraw the list here, so Carl's new kill can
    // only appear through the row's own refresh.
    play(4.5);
    EXPECT_EQ(shown("anna"), (std::vector<int>{actor("anna"), actor("carl"), actor("boris")}));
    EXPECT_EQ(anna.playersList[1]->playerName->text, "carl");
    EXPECT_EQ(anna.playersList[1]->kills->text, "1");
    // Two more refreshes pass. Row 1 first showed Boris, and a refresh still running for him would
    // write his name over Carl's.
    play(8);
    EXPECT_EQ(anna.playersList[1]->playerName->text, "carl");
    EXPECT_EQ(anna.playersList[2]->playerName->text, "boris");
}

TEST_F(ListFixture, TheListBySidesLeavesOutOtherTeamsWhichTheMenusListShows) {
    menu("anna").players().SetTeam(actor("anna"), "SecondTeam");
    menu("boris").players().SetTeam(actor("boris"), "FirstTeam");
    play(0.3);  // Carl stays in "Players"
    Object* sides = menu("anna").object().find("Sides");
    ASSERT_TRUE(sides);
    // Switching the object on is what fills this list; the test makes no draw call for it.
    sides->setActive(true);
    auto& list = *sides->get<UIPlayerList>();
    EXPECT_EQ(list.firstTeam, std::vector<int>{actor("boris")});
    EXPECT_EQ(list.secondTeam, std::vector<int>{actor("anna")});
    // The count includes Carl, although he is on neither side and gets no row in this list.
    EXPECT_EQ(list.players->text, "3 / 10");
    // Boris's header and row, then Anna's, then the spectators' header.
    auto y = [&](const char* name) { return sides->find(name)->transform().localPosition().y; };
    // Each header or shown row moves the next one down by elementHeight, 10 here. Five items give
    // 0 to -40, and the spectators' header keeps its place with nobody under it.
    EXPECT_EQ(std::vector<float>({y("H1"), y("E0"), y("H2"), y("E1"), y("H0")}),
              std::vector<float>({0, -10, -20, -30, -40}));
    EXPECT_EQ(list.elements[0]->get<UIPlayerListElement>()->mPlayer, actor("boris"));
    EXPECT_FALSE(list.elements[2]->activeSelf());
    menu("anna").playerList().DrawPlayersList();
    EXPECT_EQ(shown("anna").size(), 3u);
}

// Boris gets two requests, the newest is shown first, and each answer uncovers the one before it.
// The sender's name and id must come from who really sent the call, not from what the call says.
TEST_F(ListFixture, FriendshipRequestsQueueAndAnswersGoBackToTheirSenders) {
    // Rows exist only after a draw, and the test presses a button on one of Anna's.
    list("anna").DrawPlayersList();
    list("carl").DrawPlayersList();
    list("anna").playersList[1]->OnPressFriendButton();  // Anna asks Boris
    EXPECT_EQ(list("anna").playersList[1]->friendState, UIPlayerListElement::FriendState::requestSent);
    // Carl's request claims to be Anna's: Boris hears it as Carl's.
    menu("carl").view().Call("NetSendFriendshipRequest", room::Target::Others, std::string("anna"),
                             std::string("id-anna"), std::string("boris"));
    play(0.3);
    PlayerList& boris = list("boris");
    EXPECT_EQ(boris.receivedFriendshipRequestNameList, (std::vector<std::string>{"anna", "carl"}));
    EXPECT_EQ(boris.receivedFriendshipRequestIdsList, (std::vector<std::string>{"id-anna", "id-carl"}));
    EXPECT_EQ(boris.nowRequestFriendshipName, "carl");
    EXPECT_TRUE(boris.friendshipRequestPanel->activeSelf());
    // Anna's request reached the room too, but it names Boris, so Carl must not keep it.
    EXPECT_TRUE(list("carl").receivedFriendshipRequestIdsList.empty());

    boris.SendAnswerFriendshipRequest(true);
    boris.SendAnswerFriendshipRequest(false);  // the shown request is answered once
    // The answered request leaves the queue and the next one takes the panel within these 3.3 s.
    // The second answer came before that, so it must not fall on Anna's waiting request.
    play(3.3);
    EXPECT_EQ(boris.receivedFriendshipRequestNameList, (std::vector<std::string>{"anna"}));
    EXPECT_EQ(boris.nowRequestFriendshipName, "anna");
    EXPECT_TRUE(boris.friendshipRequestPanel->activeSelf());
    // An answer that nobody asked for changes nothing at Anna's.
    EXPECT_EQ(list("anna").sentFriendshipRequestList, (std::vector<std::string>{"boris"}));

    boris.SendAnswerFriendshipRequest(true);
    play(3.3);
    // Only now has Boris answered Anna herself, so her sent request is cleared; with his queue
    // empty, the panel closes.
    EXPECT_TRUE(list("anna").sentFriendshipRequestList.empty());
    EXPECT_TRUE(boris.receivedFriendshipRequestIdsList.empty());
    EXPECT_FALSE(boris.friendshipRequestPanel->activeSelf());
}

// Anna and Boris with accounts on the real backend: their match clients ask it about friendships.
struct AccountsFixture : ListFixture {
    // Each account has a world of its own on this rig, apart from the player's match world. A
    // Backend lives in the account's world and is used by the Friends service in the match world.
    std::unique_ptr<BackendClientRig> accounts = std::make_unique<BackendClientRig>(Link::InProcess);
    // These pointers own nothing; the objects belong to the services of the worlds they were
    // placed in.
    std::map<std::string, Backend*> backends;
    std::map<std::string, Friends*> friends;

    void SetUp() override {
        ListFixture::SetUp();
        for (const char* n : {"anna", "boris"}) {
            World& w = accounts->client(n);
            std::string folder = (accounts->folder() / n).string();
            // The services are built in the order they need each other: the save manager takes the
            // store, the statistics take the analytics, and the analytics folder is created before
            // its client.
            auto& store = w.services().emplace<KeyValueStore>(folder, w.log(), w.clock());
            auto& save = w.services().emplace<SaveManager>(store);
            std::filesystem::create_directories(folder + "/analytics");
            auto& analytics =
                w.services().emplace<AnalyticsClient>(folder + "/analytics", w.clock(), w.log());
            auto& statistics = w.services().emplace<Statistics>(analytics);
            // The account has to exist before its info is loaded, and settle comes after each
            // request so that the player id is there when it is checked.
            backend(w).registerUser(nullptr, {"", n, n, std::string(n) + "@example.org", "password-1"}, {});
            accounts->settle();
            save.SetUser(n);
            Backend& b = w.services().emplace<Backend>(w, backend(w));
            b.LoadAccountInfo();
            accounts->settle();
            ASSERT_TRUE(b.GetPlayerId()) << n;
            backends[n] = &b;
            World& match = *players.at(n).world;
            friends[n] = &match.services().emplace<Friends>(match, b, statistics);
            // The real account id replaces the made-up "id-anna" kind from the base fixture, so a
            // request in the room carries an id that the backend knows.
            menu(n).players().SetId(actor(n), *b.GetPlayerId());
        }
        play(0.3);
    }
    void TearDown() override {
        ListFixture::TearDown();  // the match clients go before the accounts they use
        accounts.reset();
    }
    // Play comes first because it is what makes the match clients send their requests; settle then
    // lets the accounts' side finish them.
    void both(double seconds) {
        play(seconds);
        accounts->settle();
    }
};

TEST_F(AccountsFixture, AFriendshipAskedInTheRoomCanBeAccepted) {
    list("anna").DrawPlayersList();
    list("anna").playersList[1]->OnPressFriendButton();
    both(0.3);
    EXPECT_EQ(list("boris").nowRequestFriendshipId, *backends["anna"]->GetPlayerId());
    list("boris").SendAnswerFriendshipRequest(true);
    both(3.3);
    // A second, short pass gives Anna's client time to learn of the acceptance, since the
    // friendship is checked on both sides.
    both(0.3);
    std::string annaId = *backends["anna"]->GetPlayerId(), borisId = *backends["boris"]->GetPlayerId();
    EXPECT_TRUE(friends["boris"]->IsFriend(annaId));
    EXPECT_TRUE(friends["anna"]->IsFriend(borisId));
    // Anna's row for Boris now shows a friend.
    list("anna").DrawPlayersList();
    EXPECT_EQ(list("anna").playersList[1]->friendState, UIPlayerListElement::FriendState::nowIsFriend);
}

}  // namespace
}  // namespace hb::test
