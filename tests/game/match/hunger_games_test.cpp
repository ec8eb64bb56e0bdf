// The hunger games between two players on a small map of six crate places: the master's draw of the
// round's crates, and the receivers' checks on what a call names.
#include "game/match/modes/hunger_games.h"

#include <set>

#include "game/match/map/weapon_box.h"
#include "match_rig.h"

namespace hb::test {
namespace {

// Stands in for the rig's match scene. The settings ask for 10 crates while the map lists six
// places, which is the mismatch the first test needs. Crates hold weapon 1 or 2, and the role
// itself starts with weapon 0 only.
constexpr const char* kHungerGamesScene = R"(
objects:
  - name: Match
    components:
      - NetworkView: {sceneViewId: 1, observePose: false}
      - HungerGamesSettings: {weaponBox: TestCrate, maxBoxesToSpawn: 10, weaponsId: [1, 2]}
      - RoomMultiplayerMenu:
          Controller: NetPlayer
          gamesSettings:
            - gameType: HungerGames
              playersToStartRound: 2
              roundTime: 60
              endWhenOnePlayerLeft: true
              howSpawnPlayers: DontDivide
              howDamageWork: EnableDamage
              teams:
                - {teamName: Spectators, roles: [{name: Watcher}]}
                - teamName: Players
                  roles: [{name: Tribute, teamId: 1, health: 100, weaponsId: [0], spawnPointType: Custom}]
  - name: Map
    components:
      - MapSettings:
          hungerGamesSpawnPoints: ["@Map/S0", "@Map/S1"]
          weaponBoxSpawnPoints: ["@Map/C0", "@Map/C1", "@Map/C2", "@Map/C3", "@Map/C4", "@Map/C5"]
    children:
      - {name: S0, position: [0, 1, -20]}
      - {name: S1, position: [0, 1, 20]}
      - {name: C0, position: [10, 0, 0]}
      - {name: C1, position: [12, 0, 0]}
      - {name: C2, position: [14, 0, 0]}
      - {name: C3, position: [16, 0, 0]}
      - {name: C4, position: [18, 0, 0]}
      - {name: C5, position: [20, 0, 0]}
)";

// The template name has to match weaponBox in the scene above. Open starts inactive, and its three
// models are as many as the rig's weapon ids, 0 to 2.
constexpr const char* kCrateTemplate = R"(
templates:
  TestCrate:
    tag: WeaponPickUp
    components:
      - WeaponBoxScript: {boxModel: "@./Box", weaponsModel: "@./Open", weaponModels: ["@./Open/W0", "@./Open/W1", "@./Open/W2"]}
    children:
      - {name: Box}
      - name: Open
        active: false
        children: [{name: W0}, {name: W1}, {name: W2}]
)";

struct HungerGamesFixture : MatchFixture {
    void SetUp() override {
        MatchFixture::SetUp();
        // Opening the stream truncates the file the rig has just written, and the temporary closes
        // it at the end of the statement, so the text is complete on disk before the library below
        // is made.
        std::ofstream(data / "scenes" / "Match.yaml") << kHungerGamesScene;
        std::ofstream(data / "templates" / "crate.yaml") << kCrateTemplate;
        // Replaced before the first join, because each world is given a raw pointer to the
        // library; swapping it afterwards would leave those worlds with a dangling one.
        library = std::make_unique<SceneLibrary>(data.string());
        join("ann", "HungerGames");
        join("bob", "HungerGames");
        play(8);
        // A fatal failure here keeps the test body from running, so the tests can rely on a round
        // in play.
        ASSERT_EQ(state("bob"), RoundState::PlayRound);
    }
    HungerGamesRules& rules(const std::string& name) {
        // A cast to a reference throws std::bad_cast when the client runs another mode, so a wrong
        // mode cannot pass as an empty result.
        return dynamic_cast<HungerGamesRules&>(players.at(name).menu()->mode());
    }
    // Each crate's place, weapon and state, as one client has them.
    std::vector<std::tuple<int, int, bool, bool>> crates(const std::string& name) {
        // The values are copied in list order, so a snapshot taken earlier can be compared with
        // the state after a call.
        std::vector<std::tuple<int, int, bool, bool>> all;
        for (auto& c : rules(name).weaponBoxes)
            all.emplace_back(c->currentPoseId, c->currentWeaponId, c->isBoxDestroyed, c->isPickedUp);
        return all;
    }
};

TEST_F(HungerGamesFixture, AMapWithFewerPlacesGetsOneCrateAtEachPlaceAlikeEverywhere) {
    auto mine = crates("ann");
    ASSERT_EQ(mine.size(), 6u);
    // The setting itself is lowered from 10 to the number of places.
    EXPECT_EQ(rules("ann").maxBoxesToSpawn, 6);
    std::set<int> places;
    for (auto& [place, weapon, opened, taken] : mine) {
        places.insert(place);
        EXPECT_TRUE(weapon == 1 || weapon == 2);
        EXPECT_FALSE(opened || taken);
    }
    // The set drops repeats, so six entries from six crates mean that no place was drawn twice.
    EXPECT_EQ(places.size(), 6u);
    // Order counts in this comparison too, since a crate is named by its index in the list: the
    // same index must mean the same crate on both clients.
    EXPECT_EQ(crates("bob"), mine);
    // Crate i stands at its place.
    auto* map = MapSettings::instance(*players.at("bob").world);
    for (size_t i = 0; i < 6; ++i) {
        Vec3 at = rules("bob").weaponBoxes[i]->object().transform().position();
        // The place id comes from Ann's list and the crate from Bob's world, so this also ties the
        // two clients together.
        Vec3 point =
            map->weaponBoxSpawnPoints[static_cast<size_t>(std::get<0>(mine[i]))]->transform().position();
        EXPECT_LT(glm::length(at - point), 1e-4f);
    }
}

TEST_F(HungerGamesFixture, TwoReachingForOneCrateAtOnceGiveItsWeaponToOneOfThem) {
    auto carries = [&](const std::string& name, int weapon) {
        auto* p = players.at(name).menu()->Player->get<PlayerNetworkController>();
        const auto& carried = p->weapons().playerWeapons;
        return static_cast<int>(std::count(carried.begin(), carried.end(), weapon));
    };
    int weapon = rules("ann").weaponBoxes[0]->currentWeaponId;
    // Counted over both players, because either may win and one may already carry this weapon.
    int before = carries("ann", weapon) + carries("bob", weapon);
    for (const char* name : {"ann", "bob"}) {
        rules(name).weaponToPickUp = rules(name).weaponBoxes[0];
        // Both ask before play runs again, so neither has yet seen the other's pick-up.
        rules(name).PickUpSpawnedWeapon();
    }
    play(1);
    // A sum of before + 2 would mean that both got the weapon, and an unchanged sum that neither
    // did.
    EXPECT_EQ(carries("ann", weapon) + carries("bob", weapon), before + 1);
    EXPECT_TRUE(rules("ann").weaponBoxes[0]->isPickedUp);
    EXPECT_TRUE(rules("bob").weaponBoxes[0]->isPickedUp);
}

TEST_F(HungerGamesFixture, CallsNamingNoCrateNoPlaceNoWeaponOrUnevenListsChangeNothing) {
    HungerGamesRules& r = rules("bob");
    auto before = crates("bob");
    // 2 to the power 30 still fits an int but lies far past the end of every list here.
    constexpr int kHuge = 1 << 30;
    r.NetSpawnBoxes({0, 1}, {1});         // one weapon short
    r.NetSpawnBoxes({0, kHuge}, {1, 1});  // a place the map has not
    r.NetSpawnBoxes({0, 1}, {1, kHuge});  // a weapon no one has
    r.NetSpawnBoxes({0, 0}, {1, 2});      // one place twice
    // The lists are of equal length and the weapon exists, so only the negative place is wrong.
    r.NetSpawnBoxes({-1}, {1});
    r.NetDestroyBox(kHuge);
    r.NetDestroyBox(-1);
    r.NetPickUpSpawnedWeapon(kHuge, room::PlayerRef{1});
    r.NetAskPickUpSpawnedWeapon(kHuge, CallInfo{1, 0});
    r.NetChangeWeapon(kHuge, 1, 3);
    r.NetChangeWeapon(0, kHuge, 3);
    r.NetChangeWeapon(0, 1, -5);
    r.NetSuncSpawnedBoxes({0, 1}, {1, 2}, {}, {}, {-1, -1});  // not for a client that has its crates
    EXPECT_EQ(crates("bob"), before);

    // A newcomer's sync is checked the same way.
    r.weaponBoxes.clear();
    // With his list emptied, Bob counts as a client without crates, so the refusal must now come
    // from the uneven lists.
    r.NetSuncSpawnedBoxes({0, 1}, {1}, {}, {}, {-1, -1});
    r.NetSuncSpawnedBoxes({0, kHuge}, {1, 2}, {}, {}, {-1, -1});
    EXPECT_TRUE(r.weaponBoxes.empty());
    // The third and fourth lists hold crate indexes, not places: crates 0 and 1 are opened and
    // crate 1 is also taken. That gives {3, 2, true, false} and {4, 1, true, true}, and the last
    // list gives crate 1 its ammo of 5.
    r.NetSuncSpawnedBoxes({3, 4}, {2, 1}, {0, 1}, {1}, {-1, 5});
    auto synced = crates("bob");
    EXPECT_EQ(synced,
              (std::vector<std::tuple<int, int, bool, bool>>{{3, 2, true, false}, {4, 1, true, true}}));
    EXPECT_EQ(r.weaponBoxes[1]->currentAmmoCount, 5);
}

}  // namespace
}  // namespace hb::test
