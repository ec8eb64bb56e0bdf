// The weapons of players in one round: what each carries and holds, and what the others see and hear.
#include "game/match/player/player_weapons.h"
#include "game/weapons/weapon_script.h"
#include "match_rig.h"

namespace hb::test {
namespace {

struct WeaponsFixture : MatchFixture {
    void SetUp() override {
        MatchFixture::SetUp();
        join("ann", "ZombieEscape");
        join("bob", "ZombieEscape");
        play(6);
        ASSERT_EQ(state("bob"), RoundState::PlayRound);
    }
    PlayerWeapons& weapons(const std::string& viewer, const std::string& owner) {
        return copy(viewer, owner)->weapons();
    }
    Object* inHands(const std::string& viewer, const std::string& owner, const std::string& weapon) {
        return copy(viewer, owner)->object().find("Body/" + weapon);
    }
};

TEST_F(WeaponsFixture, TheRolesWeaponsAreDrawnAndSeenInTheHandsEverywhere) {
    // The role gives the chosen knife (its stand-in is id 1) and the pistol; the first is drawn.
    PlayerWeapons& mine = weapons("ann", "ann");
    ASSERT_EQ(mine.playerWeapons, (std::vector<int>{0, 2}));
    ASSERT_NE(mine.held(), nullptr);
    EXPECT_EQ(mine.held()->name, "Knife");
    EXPECT_TRUE(mine.held()->script->object().activeSelf());
    EXPECT_TRUE(inHands("bob", "ann", mine.held()->name)->activeSelf());

    // The next weapon, after the draw delay; the first goes out of the hands on every copy.
    std::string first = mine.held()->name;
    mine.PlusWeapon();
    play(0.3);
    std::string second = mine.held()->name;
    EXPECT_NE(first, second);
    EXPECT_FALSE(inHands("bob", "ann", first)->activeSelf());
    EXPECT_TRUE(inHands("bob", "ann", second)->activeSelf());

    // Hidden: nothing in the hands; shown again: back.
    mine.HideShowWeapon();
    play(0.2);
    EXPECT_FALSE(inHands("bob", "ann", second)->activeSelf());
    mine.HideShowWeapon();
    play(0.2);
    EXPECT_TRUE(inHands("bob", "ann", second)->activeSelf());
}

TEST_F(WeaponsFixture, RemovingAnotherWeaponKeepsTheSelectionOnTheOneInHand) {
    PlayerWeapons& mine = weapons("ann", "ann");
    mine.AddWeapon(1, -1, -1);  // the rifle, drawn
    play(0.3);
    ASSERT_EQ(mine.held()->id, 1);
    ASSERT_EQ(mine.selectedWeaponNumber, 2);
    mine.RemoveWeapon(0);
    EXPECT_EQ(mine.held()->id, 1);
    EXPECT_EQ(mine.playerWeapons[static_cast<size_t>(mine.selectedWeaponNumber)], 1);
    mine.RemoveWeapon(7);  // no such entry: nothing
    EXPECT_EQ(mine.playerWeapons.size(), 2u);
    // Removing the one in hand puts it away.
    mine.RemoveWeapon(mine.selectedWeaponNumber);
    EXPECT_EQ(mine.held(), nullptr);
    EXPECT_FALSE(copy("ann", "ann")->object().find("Hands/Rifle")->activeSelf());
}

TEST_F(WeaponsFixture, AShotIsSeenInTheOthersHandsAndANewcomerSeesTheHeldWeapon) {
    PlayerWeapons& mine = weapons("ann", "ann");
    mine.AddWeapon(1, -1, -1);
    play(0.3);
    ASSERT_EQ(mine.held()->name, "Rifle");
    mine.PlayShotSound();
    EXPECT_TRUE(playUntil([&] { return inHands("bob", "ann", "Rifle/Flash")->activeSelf(); }));
    play(0.2);
    EXPECT_FALSE(inHands("bob", "ann", "Rifle/Flash")->activeSelf());

    join("cat", "ZombieEscape");
    play(1);
    EXPECT_TRUE(inHands("cat", "ann", "Rifle")->activeSelf());
    // Remote copies carry no first-person weapons.
    EXPECT_EQ(copy("cat", "ann")->object().find("Hands"), nullptr);
}

}  // namespace
}  // namespace hb::test
