// Deathmatch between two players: the loadout and the shop of every spawn with its protection, the
// points of a kill, and the bonus weapon that the master announces.
#include "game/match/modes/death_match.h"
#include "engine/input/input_controls.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/match/player/player_health.h"
#include "match_rig.h"

namespace hb::test {
namespace {

struct DeathMatchFixture : MatchFixture {
    void SetUp() override {
        MatchFixture::SetUp();
        join("ann", "DeathMatch");
        join("bob", "DeathMatch");
        play(6);
        ASSERT_EQ(state("bob"), RoundState::PlayRound);
    }
    DeathMatchRules& rules(const std::string& name) {
        return dynamic_cast<DeathMatchRules&>(players.at(name).menu()->mode());
    }
    hb::InputControls& controls(const std::string& name) {
        auto* kit = players.at(name).world->services().find<hb::InputControls>();
        return kit ? *kit : players.at(name).world->services().emplace<hb::InputControls>();
    }
};

TEST_F(DeathMatchFixture, ASpawnGivesALoadoutAndAProtectedMomentThatMovingEnds) {
    PlayerWeapons& weapons = copy("ann", "ann")->weapons();
    // A secondary, the chosen knife and a primary; the primary is in hand.
    EXPECT_EQ(weapons.playerWeapons, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(weapons.held()->name, "Rifle");
    EXPECT_TRUE(rules("ann").canShop);
    EXPECT_TRUE(copy("bob", "ann")->IsUnkillable);

    controls("ann").forceAxis(controls::kJoystick, {0, 0.5f});
    play(0.2);
    controls("ann").forceAxis(controls::kJoystick, {0, 0});
    EXPECT_FALSE(rules("ann").canShop);
    EXPECT_FALSE(copy("bob", "ann")->IsUnkillable);
}

TEST_F(MatchFixture, ARespawnWhileTheRoomWaitsIsNotProtectedOnceItStands) {
    join("ann", "DeathMatch");
    play(2);
    ASSERT_EQ(state("ann"), RoundState::WaitPlayer);
    PlayerNetworkController* ann = copy("ann", "ann");
    ASSERT_TRUE(ann);
    // A fall while waiting respawns her at once; the shop stays shut, and so must the protection.
    ann->health().TotalDamage(100, "fell");
    play(0.5);
    ASSERT_FALSE(ann->health().IsDead());
    ASSERT_EQ(players.at("ann").menu()->players().GetDeaths(players.at("ann").rooms->localActor()), 1);
    EXPECT_FALSE(dynamic_cast<DeathMatchRules&>(players.at("ann").menu()->mode()).canShop);
    EXPECT_FALSE(ann->IsUnkillable);
}

TEST_F(DeathMatchFixture, AKillEarnsTheWeaponsPointsAndTheBonusWeaponTwice) {
    for (auto name : {"ann", "bob"}) rules(name).DeActiveWeaponSelect();  // as moving would
    play(2.5);
    ASSERT_FALSE(copy("ann", "bob")->IsUnkillable);
    // The bonus: announced by the master to everyone within the wait's bounds.
    DeathMatchRules& mine = rules("ann");
    ASSERT_TRUE(mine.nowBonus);
    EXPECT_TRUE(rules("bob").nowBonus);
    EXPECT_EQ(rules("bob").lastBonusWeapon, mine.lastBonusWeapon);
    int bonusId = mine.lastBonusWeapon == 0 ? 1 : 2;
    int bonusPoints = bonusId == 1 ? 10 : 15;

    // A kill with the bonus weapon in hand during the offer.
    PlayerWeapons& weapons = copy("ann", "ann")->weapons();
    weapons.SetWeapon(bonusId);
    play(0.3);
    ASSERT_EQ(weapons.held()->id, bonusId);
    copy("ann", "bob")->health().TotalDamage(100, "Gun");
    play(0.2);
    PlayerProperties props(*players.at("ann").rooms);
    EXPECT_EQ(props.GetPointsCount(players.at("ann").rooms->localActor()), 2 * bonusPoints);

    // After the offer, the same weapon earns its points once.
    play(6);  // Bob is back
    mine.ResetBonus();
    rules("bob").DeActiveWeaponSelect();
    play(0.2);
    ASSERT_FALSE(mine.nowBonus);
    ASSERT_EQ(weapons.held()->id, bonusId);
    copy("ann", "bob")->health().TotalDamage(100, "Gun");
    play(0.2);
    EXPECT_EQ(props.GetPointsCount(players.at("ann").rooms->localActor()), 3 * bonusPoints);
}

TEST_F(DeathMatchFixture, AShopRowKeepsItsPlaceAfterAnEntryThatNamesNoWeapon) {
    RoomMultiplayerMenu& menu = *players.at("ann").menu();
    auto* shop = menu.object().get<DeathMatchSettings>();
    ASSERT_TRUE(shop);
    shop->weaponSelectionRoot = &menu.object();
    shop->weaponSelectionObject = "ShopRow";
    shop->weaponSelection = {{{}, {7, 2, 1}}};  // 7 is no weapon of the list
    rules("ann").SelectWeaponCategory(0);

    std::map<int, std::string> shown;  // row index -> weapon name, of the rows shown
    for (auto* row : players.at("ann").world->findComponents<WeaponsCategoryElement>())
        if (row->object().activeInHierarchy() && row->weaponName) shown[row->id] = row->weaponName->text;
    EXPECT_EQ(shown, (std::map<int, std::string>{{1, "Pistol"}, {2, "Rifle"}}));

    // Picking the second row makes its weapon the pick of its kind.
    rules("ann").SetWeaponId(1, 2);
    EXPECT_EQ(rules("ann").newPistolId, 2);
    EXPECT_EQ(rules("ann").currentSelectedElement, 1);
}

TEST_F(DeathMatchFixture, TwoOffersInARowNeverNameTheSameWeapon) {
    std::vector<int> offers;
    bool was = false;
    for (int i = 0; i < 600 && offers.size() < 6; ++i) {
        play(0.1);
        DeathMatchRules& r = rules("bob");
        if (r.nowBonus && !was) offers.push_back(r.lastBonusWeapon);
        was = r.nowBonus;
    }
    ASSERT_GE(offers.size(), 4u);
    for (size_t i = 1; i < offers.size(); ++i) EXPECT_NE(offers[i], offers[i - 1]) << i;
}

}  // namespace
}  // namespace hb::test
