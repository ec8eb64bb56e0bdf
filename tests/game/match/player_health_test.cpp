// Damage, death, kill credit and respawn between the copies of three players in one round.
#include <cmath>

#include "game/match/player/player_health.h"
#include "game/match/round_cycle.h"
#include "game/player/player_animation.h"
#include "match_rig.h"

namespace hb::test {
namespace {

struct HealthFixture : MatchFixture {
    std::vector<std::string> feed;  // what cat's status feed showed

    void startRound(const std::string& mode, RoundState expected = RoundState::PlayRound) {
        join("ann", mode);
        join("bob", mode);
        join("cat", mode);
        auto* catMenu = players.at("cat").menu();
        catMenu->listen(catMenu->OnNewStatusLine, [this](const std::string& line) { feed.push_back(line); });
        play(6);
        ASSERT_EQ(state("cat"), expected);
    }
    // `shooter` hurts `victim` as its own client would.
    void hit(const std::string& shooter, const std::string& victim, int damage) {
        copy(shooter, victim)->health().TotalDamage(damage, "Rifle");
        play(0.2);
    }
    PlayerProperties props(const std::string& name) { return PlayerProperties(*players.at(name).rooms); }
    int actor(const std::string& name) { return players.at(name).rooms->localActor(); }
};

TEST_F(HealthFixture, EveryCopyLosesTheSameHitPointsAndTheKillerIsCredited) {
    startRound("ZombieEscape");
    for (auto& viewer : {"ann", "bob", "cat"}) ASSERT_EQ(copy(viewer, "bob")->health().currentHp, 100);

    hit("ann", "bob", 60);
    for (auto& viewer : {"ann", "bob", "cat"})
        EXPECT_EQ(copy(viewer, "bob")->health().currentHp, 40) << viewer;
    hit("ann", "bob", -30);  // a "damage" that heals is not one
    EXPECT_EQ(copy("cat", "bob")->health().currentHp, 40);

    hit("cat", "bob", 40);
    EXPECT_TRUE(copy("bob", "bob")->health().IsDead());
    EXPECT_EQ(copy("bob", "bob")->health().killer, actor("cat"));
    EXPECT_EQ(props("bob").GetKills(actor("cat")), 1);
    EXPECT_EQ(props("bob").GetDeaths(actor("bob")), 1);
    EXPECT_TRUE(props("ann").isDead(actor("bob")));
    // Ann dealt more than half of Bob's hit points: she is the assist.
    ASSERT_FALSE(feed.empty());
    EXPECT_NE(feed.back().find("cat + ann"), std::string::npos) << feed.back();
    EXPECT_NE(feed.back().find("[<b> Rifle </b>]"), std::string::npos);

    hit("ann", "bob", 10);  // a dead copy takes no more
    EXPECT_EQ(copy("ann", "bob")->health().currentHp, 0);
    EXPECT_EQ(props("bob").GetKills(actor("ann")), 0);

    // The kill popup after 2 s, the respawn with full hit points 3 s later, alive for everyone.
    std::string popupKiller;
    auto* bob = copy("bob", "bob");
    bob->listen(bob->KillPopupOpened,
                [&](const std::string& k, const std::string&, int) { popupKiller = k; });
    // The fallen body lies in its death pose until the respawn sets the player up again.
    auto* pose = bob->object().get<PlayerAnimation>();
    ASSERT_TRUE(pose);
    EXPECT_TRUE(pose->activeLaugh);
    play(2.2);
    EXPECT_EQ(popupKiller, "cat");
    play(3.2);
    EXPECT_FALSE(pose->activeLaugh);
    for (auto& viewer : {"ann", "bob", "cat"})
        EXPECT_EQ(copy(viewer, "bob")->health().currentHp, 100) << viewer;
    EXPECT_FALSE(props("cat").isDead(actor("bob")));
}

// A hit that reached one copy but not its owner (it crossed the owner's respawn on the way) is
// settled by the owner's hit points, which every copy hears again within a few seconds.
TEST_F(HealthFixture, ACopyThatTookAHitItsOwnerDidNotComesBack) {
    startRound("ZombieEscape");
    hit("ann", "bob", 20);
    copy("cat", "bob")->health().DoDamage(30, room::PlayerRef{actor("ann")}, "Rifle");
    ASSERT_EQ(copy("cat", "bob")->health().currentHp, 50);
    play(3.5);
    for (auto& viewer : {"ann", "bob", "cat"})
        EXPECT_EQ(copy(viewer, "bob")->health().currentHp, 80) << viewer;
}

TEST_F(HealthFixture, CrossingFinalShotsCreditTheKillerTheVictimSaw) {
    startRound("ZombieEscape");
    // Both shots in one frame: each shooter's copy takes its own shot first and the other's last,
    // so each copy alone would name the other as the killer.
    copy("ann", "bob")->health().TotalDamage(60, "Rifle");
    copy("cat", "bob")->health().TotalDamage(60, "Rifle");
    play(0.5);
    ASSERT_TRUE(copy("bob", "bob")->health().IsDead());
    int killer = copy("bob", "bob")->health().killer;
    ASSERT_TRUE(killer == actor("ann") || killer == actor("cat")) << killer;
    int other = killer == actor("ann") ? actor("cat") : actor("ann");
    EXPECT_EQ(props("bob").GetKills(killer), 1);
    EXPECT_EQ(props("bob").GetKills(other), 0);
    EXPECT_EQ(props("bob").GetDeaths(actor("bob")), 1);
    // A second confirmation for the same life counts nothing.
    const std::string killerName = killer == actor("ann") ? "ann" : "cat";
    copy(killerName, "bob")->health().NetKillConfirmed("Rifle");
    play(0.3);
    EXPECT_EQ(props("bob").GetKills(killer), 1);
}

TEST_F(HealthFixture, AHitBoxWeighsTheHitAndNamesThePart) {
    startRound("ZombieEscape");
    auto* bob = copy("ann", "bob");
    auto& head = bob->object().add<HitBox>();
    head.Setup(1.5f, *bob, "head");
    auto& leg = bob->object().add<HitBox>();
    leg.Setup(0.5f, *bob, "");
    head.ApplyDamage(25, "Rifle");  // 37.5 truncated
    play(0.2);
    EXPECT_EQ(copy("cat", "bob")->health().currentHp, 63);
    leg.ApplyDamage(25, "Rifle");  // 12.5 truncated
    leg.ApplyDamage(std::nanf(""), "Rifle");
    leg.ApplyDamage(-100, "Rifle");
    play(0.2);
    EXPECT_EQ(copy("cat", "bob")->health().currentHp, 51);
    head.ApplyDamage(40, "Rifle");
    play(0.2);
    ASSERT_FALSE(feed.empty());
    EXPECT_NE(feed.back().find("Rifle + head"), std::string::npos) << feed.back();
}

TEST_F(HealthFixture, HitPointsChangedFromOutsideTakeThePlayerOutOfTheRoom) {
    startRound("ZombieEscape");
    auto& hp = copy("bob", "bob")->health().currentHp;
    reinterpret_cast<unsigned char*>(&hp)[0] ^= 0x5a;  // a memory editor at work
    EXPECT_TRUE(playUntil([&] { return !players.at("bob").rooms->inRoom(); }, 2));
    EXPECT_TRUE(players.at("ann").rooms->inRoom());
}

TEST_F(HealthFixture, AKillerWhoDealtItAllHasNoAssist) {
    startRound("ZombieEscape");
    hit("ann", "cat", 50);
    hit("bob", "cat", 50);
    // Ann's 50 reached half first; Bob killed.
    ASSERT_FALSE(feed.empty());
    EXPECT_NE(feed.back().find("bob + ann"), std::string::npos) << feed.back();
    play(6);
    hit("ann", "cat", 100);
    EXPECT_EQ(feed.back().find(" + "), std::string::npos) << feed.back();
}

TEST_F(HealthFixture, TeammatesCannotHurtEachOtherNorAnyoneBeforeTheRound) {
    startRound("TDM", RoundState::StartRound);
    // In the pre-round of the team round nobody can be hurt.
    hit("ann", "bob", 10);
    EXPECT_EQ(copy("bob", "bob")->health().currentHp, 100);
    play(11);
    ASSERT_EQ(state("ann"), RoundState::PlayRound);
    // Team rounds protect each new life until the weapon shop closes; lift it to test the teams.
    for (auto& name : {"ann", "bob", "cat"}) copy(name, name)->SetUnkillable(false);
    play(0.2);
    std::string red, blue;
    for (auto& name : {"ann", "bob", "cat"}) (props(name).GetTeam(actor(name)) == "Blue" ? blue : red) = name;
    std::string otherRed;
    for (auto& name : {"ann", "bob", "cat"})
        if (name != red && name != blue) otherRed = name;
    hit(red, otherRed, 10);
    EXPECT_EQ(copy(otherRed, otherRed)->health().currentHp, 100);
    hit(red, blue, 10);
    EXPECT_EQ(copy(blue, blue)->health().currentHp, 90);
}

TEST_F(HealthFixture, ANewcomerSeesEachPlayersRoleAndTheHitPointsLeft) {
    startRound("ZombieEscape");
    hit("ann", "bob", 30);
    join("dan", "ZombieEscape");
    // A hit on its way while the newcomer comes in: it reaches the newcomer before bob's own
    // client has told it how bob stands.
    copy("ann", "bob")->health().TotalDamage(20, "Rifle");
    play(1);
    auto* bobOnDan = copy("dan", "bob");
    ASSERT_NE(bobOnDan, nullptr);
    EXPECT_EQ(bobOnDan->currentRole.name, "Runner");
    for (auto& viewer : {"ann", "bob", "cat", "dan"})
        EXPECT_EQ(copy(viewer, "bob")->health().currentHp, 50) << viewer;
    EXPECT_EQ(copy("dan", "cat")->health().currentHp, 100);
    // Dan's copy goes on like the others.
    hit("dan", "bob", 10);
    for (auto& viewer : {"ann", "bob", "cat", "dan"})
        EXPECT_EQ(copy(viewer, "bob")->health().currentHp, 40) << viewer;
}

}  // namespace
}  // namespace hb::test
