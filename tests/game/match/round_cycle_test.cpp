// The round cycle of a match between three clients over the room service in one process: waiting,
// the pre-round, the round and its end, led by the master and followed by everyone on one timer.
#include "game/match/round_cycle.h"
#include "game/match/spawning.h"
#include "match_rig.h"

namespace hb::test {
namespace {

TEST(RoundTimer, TextRoundsTheWholeTime) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (auto c : {Case{125, "02:05"}, Case{59.6f, "01:00"}, Case{3725, "62:05"}, Case{0.4f, "00:00"},
                   Case{-3, "00:00"}, Case{1e30f, "99:59"}})
        EXPECT_EQ(RoundCycle::FloatToTime(c.seconds), c.text) << c.seconds;
}

TEST_F(MatchFixture, TheMasterWaitsAloneThenStartsWhenASecondPlayerComes) {
    auto& ann = join("ann", "DeathMatch");
    std::vector<std::string> notices;
    ann.menu()->listen(ann.menu()->OnNewStatusLine,
                       [&](const std::string& line) { notices.push_back(line); });
    play(15);
    EXPECT_EQ(state("ann"), RoundState::WaitPlayer);
    EXPECT_EQ(ann.menu()->currentGameSettings.gameType, GameType::DeathMatch);
    ASSERT_GE(notices.size(), 2u);  // repeated every 7 s
    EXPECT_NE(notices[0].find("<b>: 1</b>"), std::string::npos);
    EXPECT_TRUE(ann.menu()->Player);  // spawned into the first side while waiting

    join("bob", "DeathMatch");
    play(2);
    EXPECT_EQ(state("bob"), RoundState::WaitPlayer);
    play(4);
    // Without a pre-round timer the round starts as soon as the pre-round has begun.
    EXPECT_EQ(state("ann"), RoundState::PlayRound);
    EXPECT_EQ(state("bob"), RoundState::PlayRound);
    EXPECT_EQ(RoomProperties(*ann.rooms).GetRound(), 1);
}

TEST_F(MatchFixture, ATeamRoundRunsOnOneTimerAndEndsWhenASideIsGone) {
    auto& ann = join("ann", "TDM");
    auto& bob = join("bob", "TDM");
    auto& cat = join("cat", "TDM");
    play(6);  // the newcomers' checks, then 4 s
    ASSERT_EQ(state("bob"), RoundState::StartRound);
    // Every client counts down the same pre-round from the master's server time.
    float annLeft = ann.menu()->round().GetRoundTime();
    EXPECT_NEAR(bob.menu()->round().GetRoundTime(), annLeft, 0.1);
    EXPECT_NEAR(cat.menu()->round().GetRoundTime(), annLeft, 0.1);
    EXPECT_GT(annLeft, 8);

    play(annLeft + 1);
    ASSERT_EQ(state("cat"), RoundState::PlayRound);
    // Divided at the round start: one of three on Blue, each respawned at its side's point.
    int blue = 0;
    for (auto& [name, p] : players) {
        PlayerProperties props(*p.rooms);
        std::string team = props.GetTeam(p.rooms->localActor());
        blue += team == "Blue";
        float x = p.menu()->Player->transform().position().x;
        EXPECT_EQ(x < 0, team == "Blue") << name;
    }
    EXPECT_EQ(blue, 1);

    // The Blue player dies; the next check names Red the winner and the round ends for everyone.
    for (auto& [name, p] : players) {
        PlayerProperties props(*p.rooms);
        if (props.GetTeam(p.rooms->localActor()) == "Blue") props.SetIsDead(p.rooms->localActor(), true);
    }
    std::string winner;
    cat.menu()->listen(cat.menu()->OnWinnerAnnounced, [&](const std::string& team, int) { winner = team; });
    play(0.5);
    bob.menu()->round().CheckPlayers();
    play(0.5);
    EXPECT_EQ(winner, "Red");
    EXPECT_EQ(state("ann"), RoundState::EndRound);
    EXPECT_EQ(RoomProperties(*ann.rooms).GetRound(), 2);

    // After the 5 s end the next pre-round begins.
    play(6);
    EXPECT_EQ(state("cat"), RoundState::StartRound);
    EXPECT_EQ(RoomProperties(*ann.rooms).GetRound(), 3);
}

// Any client may start a phase timer, but a length that is no phase of the mode, sent by a client
// that is not the master, neither ends the phase early nor holds it for ever.
TEST_F(MatchFixture, APhaseTimerOfAWildLengthIsIgnored) {
    auto& ann = join("ann", "TDM");
    auto& bob = join("bob", "TDM");
    play(6);
    ASSERT_EQ(state("bob"), RoundState::StartRound);
    float left = ann.menu()->round().GetRoundTime();
    for (float wild : {-5.0f, 0.01f, 3.0f, 1e30f}) {
        bob.rooms->call(bob.menu()->view().viewId(), "NetStartTimer", room::Target::All, {wild});
        play(0.3);
        EXPECT_NEAR(ann.menu()->round().GetRoundTime(), left - 0.3f, 0.05) << wild;
        left = ann.menu()->round().GetRoundTime();
    }
    EXPECT_EQ(state("ann"), RoundState::StartRound);
    play(left + 1);
    EXPECT_EQ(state("bob"), RoundState::PlayRound);
}

// A client whose countdown began from a poor reading of the server's clock (a slow, lossy start,
// a reconnect, a pause) comes back to the others' countdown.
// Under lag the round's start reaches each client at another moment; all the same they count
// down to one end.
TEST_F(MatchFixture, EveryClientCountsDownToOneRoundEndUnderLag) {
    auto& ann = join("ann", "TDM");
    auto& bob = join("bob", "TDM");
    auto& cat = join("cat", "TDM");
    play(3);
    rig.network().setConditions(
        {.lagSeconds = 0.4, .jitterSeconds = 0.3, .lossRate = 0.2f, .reliableResendSeconds = 0.5});
    play(20);
    ASSERT_EQ(state("cat"), RoundState::PlayRound);
    float end = ann.menu()->round().timerEnd();
    EXPECT_EQ(bob.menu()->round().timerEnd(), end);
    EXPECT_EQ(cat.menu()->round().timerEnd(), end);
}

TEST_F(MatchFixture, ACountdownThatStartedOffComesBackToTheServersTime) {
    auto& ann = join("ann", "TDM");
    auto& bob = join("bob", "TDM");
    play(6 + 11);
    ASSERT_EQ(state("bob"), RoundState::PlayRound);
    bob.menu()->round().time += 8;
    play(3.5);
    EXPECT_NEAR(bob.menu()->round().GetRoundTime(), ann.menu()->round().GetRoundTime(), 0.1);
}

TEST_F(MatchFixture, ALateJoinerSeesTheRunningRoundAndItsTimer) {
    auto& ann = join("ann", "TDM");
    join("bob", "TDM");
    play(6 + 11);
    ASSERT_EQ(state("ann"), RoundState::PlayRound);
    auto& dan = join("dan", "TDM");
    play(1);
    EXPECT_EQ(state("dan"), RoundState::PlayRound);
    EXPECT_NEAR(dan.menu()->round().GetRoundTime(), ann.menu()->round().GetRoundTime(), 0.1);
    // A team round takes a late joiner onto the smaller side at once.
    PlayerProperties props(*dan.rooms);
    EXPECT_FALSE(props.GetTeam(dan.rooms->localActor()).empty());
    EXPECT_NE(props.GetTeam(dan.rooms->localActor()), "Spectators");
}

// The master's answer to a newcomer takes a round trip, and on a lossy network many seconds:
// meanwhile the newcomer follows the round as the room holds it.
TEST_F(MatchFixture, ALateJoinerOnASlowNetworkKnowsTheRoundBeforeTheMasterAnswers) {
    join("ann", "DeathMatch");
    join("bob", "DeathMatch");
    play(6);
    ASSERT_EQ(state("ann"), RoundState::PlayRound);
    auto& dan = join("dan", "DeathMatch");
    rig.network().setConditions({.lagSeconds = 0.5});
    play(0.2);
    EXPECT_EQ(state("dan"), RoundState::PlayRound);
    ASSERT_TRUE(dan.menu()->round().timerRunning());
    EXPECT_NEAR(dan.menu()->round().timerEnd(), players.at("ann").menu()->round().timerEnd(), 0.01);
}

// Three players in a deathmatch round, each for himself, so that a leaving master takes no side with him.
struct ThreeInARound : MatchFixture {
    void SetUp() override {
        MatchFixture::SetUp();
        for (const char* name : {"ann", "bob", "cat"}) join(name, "DeathMatch");
        play(6);
        ASSERT_EQ(state("bob"), RoundState::PlayRound);
    }
};

// A newcomer's announcement that reaches only a master on its way out, and the next one before it
// knows it is the master, is sent again to the next master, which gives the newcomer its place.
TEST_F(ThreeInARound, ANewcomerWhoseMasterLeftAsItAnnouncedItselfIsAnsweredByTheNext) {
    auto& ann = players.at("ann");
    auto& bob = players.at("bob");
    auto& dan = join("dan", "DeathMatch");
    rig.network().setConditions({.lagSeconds = 0.3});
    play(0.1);  // dan announces itself; ann leaves before its announcement reaches anyone
    ann.menu()->LoadMainMenu();
    play(1.5);
    players.erase("ann");
    ASSERT_TRUE(bob.rooms->isMaster());
    EXPECT_TRUE(playUntil([&] { return dan.menu()->round().timerRunning(); }, 5));
    EXPECT_NEAR(dan.menu()->round().timerEnd(), bob.menu()->round().timerEnd(), 0.01);
    EXPECT_EQ(state("dan"), RoundState::PlayRound);
}

TEST_F(MatchFixture, ARoundCutShortToWaitForPlayersStopsEveryClientsTimer) {
    auto& ann = join("ann", "DeathMatch");
    auto& bob = join("bob", "DeathMatch");
    play(6);
    ASSERT_EQ(state("bob"), RoundState::PlayRound);
    ASSERT_TRUE(bob.menu()->round().timerRunning());
    ann.menu()->round().ActivationWaitPlayer();
    play(0.5);
    EXPECT_EQ(state("bob"), RoundState::WaitPlayer);
    EXPECT_FALSE(ann.menu()->round().timerRunning());
    EXPECT_FALSE(bob.menu()->round().timerRunning());
}

TEST_F(ThreeInARound, TheRoundGoesOnWhenTheMasterLeaves) {
    auto& ann = players.at("ann");
    float left = players.at("bob").menu()->round().GetRoundTime();
    std::vector<std::string> lines;
    RoomMultiplayerMenu* bob = players.at("bob").menu();
    bob->listen(bob->OnNewStatusLine, [&](const std::string& line) { lines.push_back(line); });
    ann.menu()->LoadMainMenu();
    play(1);
    players.erase("ann");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("<b>ann</b>"), std::string::npos) << lines[0];  // who left, by name
    play(left + 1);
    // The new master ends the round when its own copy of the timer runs out.
    EXPECT_EQ(state("bob"), RoundState::EndRound);
    EXPECT_EQ(state("cat"), RoundState::EndRound);
}

TEST_F(ThreeInARound, AMasterWhoLeavesAsThePreRoundBeginsLeavesItToTheNext) {
    auto& ann = players.at("ann");
    // The round's 30 s and the 5 s end; the master leaves in the second before it announces the next
    // pre-round to everyone.
    ASSERT_TRUE(playUntil([&] { return state("ann") == RoundState::EndRound; }, 40));
    ASSERT_TRUE(playUntil([&] { return state("ann") == RoundState::StartRound; }, 10));
    ann.menu()->LoadMainMenu();
    play(0.5);
    players.erase("ann");
    EXPECT_TRUE(playUntil([&] { return state("bob") == RoundState::PlayRound; }, 10));
    EXPECT_EQ(state("cat"), RoundState::PlayRound);
}

// A master whose application stalls just before a phase's timer runs out cannot end the phase; the
// others' timers run out meanwhile, and the one who becomes master when it leaves ends that phase at
// once, rather than leaving the room in it for ever.
struct PhaseEnd {
    const char* mode;
    RoundState phase, next;
};
struct MasterAwayAsThePhaseEnds : MatchFixture, ::testing::WithParamInterface<PhaseEnd> {};

TEST_P(MasterAwayAsThePhaseEnds, TheNextMasterEndsThePhase) {
    const PhaseEnd& c = GetParam();
    auto& ann = join("ann", c.mode);
    auto& bob = join("bob", c.mode);
    join("cat", c.mode);
    RoundCycle& round = bob.menu()->round();
    ASSERT_TRUE(playUntil([&] { return state("bob") == c.phase && round.timerRunning(); }, 10));
    ASSERT_TRUE(playUntil([&] { return round.GetRoundTime() < 0.5f; }, 40));
    // The master's application gets no frames, while its connection is still served.
    Player stalled = std::move(ann);
    players.erase("ann");
    ASSERT_TRUE(playUntil([&] { return !round.timerRunning(); }, 1));
    play(2);
    stalled.menu()->LoadMainMenu();
    ASSERT_TRUE(playUntil([&] { return bob.rooms->isMaster(); }, 2));
    EXPECT_EQ(state("cat"), c.phase);  // nobody could end it meanwhile
    EXPECT_TRUE(playUntil([&] { return state("bob") == c.next && state("cat") == c.next; }, 3));
}

INSTANTIATE_TEST_SUITE_P(RoundCycle, MasterAwayAsThePhaseEnds,
                         ::testing::Values(PhaseEnd{"DeathMatch", RoundState::PlayRound,
                                                    RoundState::EndRound},
                                           PhaseEnd{"TDM", RoundState::StartRound, RoundState::PlayRound}),
                         [](const auto& info) { return std::string(info.param.mode); });

TEST_F(ThreeInARound, APausedMasterHandsTheRoundOnAndLeavesWithoutTouchingWhatIsNoLongerItsOwn) {
    auto& ann = players.at("ann");
    auto& bob = players.at("bob");
    std::vector<std::string> complaints;
    ann.world->log().setSink([&](LogLevel level, std::string_view line) {
        if (level != LogLevel::Info) complaints.emplace_back(line);
    });
    // A paused application gets no frames: it comes back before its match scene has changed.
    ann.world->setPaused(true);
    play(0.05);
    ann.world->setPaused(false);
    play(1);
    EXPECT_TRUE(bob.rooms->isMaster());
    EXPECT_EQ(bob.rooms->players().size(), 2u);
    EXPECT_EQ(copy("bob", "ann"), nullptr);  // its player went with it
    EXPECT_EQ(ann.world->activeScene().name(), "Launcher");
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

}  // namespace
}  // namespace hb::test

namespace hb::test {
namespace {

TEST_F(MatchFixture, OnlyTheDevelopersOwnClientAnnouncesItsPresence) {
    std::ofstream(data / "deployment.yaml") << "developerPlayerId: dev-1\ndeveloperShownName: The Maker\n";
    join("bob", "DeathMatch");
    play(1);
    // A player who merely claims it is ignored: the id comes from the caller's own properties.
    auto& cat = join("cat", "DeathMatch");
    play(1);
    cat.menu()->view().Call("NetShowDeveloper", room::Target::All, std::string("The Maker"));
    play(0.5);
    Object* banner = players.at("bob").menu()->developerOnServer.get();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->activeSelf());

    auto& dev = join("dev", "DeathMatch");
    PlayerProperties(*dev.rooms).SetId(dev.rooms->localActor(), "dev-1");
    EXPECT_TRUE(playUntil([&] { return banner->activeSelf(); }, 2));
    EXPECT_NE(banner->get<Text>()->text.find("The Maker"), std::string::npos);
    play(5.5);
    EXPECT_FALSE(banner->activeSelf());
}

}  // namespace
}  // namespace hb::test
