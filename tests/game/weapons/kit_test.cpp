// The weapon kit as the game's data builds it: a player with three weapons from the equipment, the
// switch with its pause, weapons and ammunition picked up by walking into world weapons and the key,
// the message list and the ammunition box.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/client.h"
#include "engine/device/clipboard.h"
#include "engine/device/display.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_library.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/boot/game.h"
#include "game/test_client.h"
#include "game/weapons/kit/ammo_display.h"
#include "game/weapons/kit/weapon_manager.h"
#include "game/weapons/kit/weapon_pick_up.h"
#include "game/weapons/weapon_script.h"

namespace hb::test {
namespace {

// A player armed with the kit stands on a patch of ground, and the tests act on it with direct
// calls, key events and world weapons dropped at its feet. The manager holds the carried weapons
// and the selected index, and the pick-up component changes that list and writes messages about
// it. Effects arrive over frames, so nearly every action is followed by run() or press() before
// its result is read. Weapons are looked up by their path under the camera, which also reaches
// ones that are put away or not carried.
struct KitFixture : ::testing::Test {
    static constexpr double kFrame = 1.0 / 60;
    VirtualClock clock;
    std::unique_ptr<Client> client = [this] {
        ClientOptions o = testClientOptions();
        o.seed = 3;
        return makeTestClient(o, clock);
    }();
    World& world = client->world();
    Object* player = nullptr;
    kit::WeaponManager* manager = nullptr;
    kit::WeaponPickUp* pickUp = nullptr;

    void SetUp() override {
        // The equipment must be in place before the player is built, since the kit is armed from
        // it. The order of the ids becomes the order of allWeapons: Striker at 0, Popper at 1,
        // Knife at 2.
        world.services().emplace<KitEquipment>().equipmentId = {0, 1, 2};  // Striker, Popper, Knife
        // The ground box is 1 high and centred at -0.5, so its top lies at y = 0, below the
        // player's starting point.
        build(R"(
- {name: Ground, position: [0, -0.5, 0], scale: [40, 1, 40], components: [{BoxCollider: {}}]}
- {template: KitPlayer, name: Player, position: [0, 1, 0]}
)");
        player = world.activeScene().find("Player");
        ASSERT_TRUE(player);
        manager = player->find("Camera/Weapons")->get<kit::WeaponManager>();
        pickUp = player->get<kit::WeaponPickUp>();
        ASSERT_TRUE(manager && pickUp);
        run(0.5);
    }
    void build(const std::string& yaml) {
        world.sceneLibrary()->buildObjects(world, world.activeScene(), Data::parse(yaml, "kit"), nullptr);
    }
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) client->frame(kFrame);
    }
    WeaponScript& weapon(const char* name) {
        return *player->find(std::string("Camera/Weapons/") + name)->get<WeaponScript>();
    }
    bool drawn(const char* name) { return player->find(std::string("Camera/Weapons/") + name)->activeSelf(); }
    // A world weapon at the player's feet: the next physics steps see the player inside its trigger.
    Handle<Object> drop(const std::string& tpl, Vec3 at) {
        // The handle turns false once the object is destroyed, which is how the tests tell a
        // weapon that was taken from one still lying there. The rotation, written w first, is
        // none.
        Handle<Object> o = world.instantiate(tpl, at, Quat{1, 0, 0, 0});
        run(0.2);
        return o;
    }
    // Press and release each get a frame of their own, so the game sees the key go down once and a
    // later call counts as a new press.
    void press(Key key) {
        client->handle(KeyEvent{key, true});
        client->frame(kFrame);
        client->handle(KeyEvent{key, false});
        client->frame(kFrame);
    }
};

TEST_F(KitFixture, TheEquipmentArmsTheKitAndTheSwitchWaitsItsPause) {
    ASSERT_EQ(manager->allWeapons.size(), 3u);
    EXPECT_EQ(manager->allWeapons[1]->weaponName, "Popper");
    EXPECT_EQ(manager->SelectedWeapon->weaponName, "Striker");
    EXPECT_TRUE(drawn("Striker"));
    EXPECT_FALSE(drawn("Popper"));
    EXPECT_FALSE(drawn("Pump"));

    manager->PlusWeapon();
    manager->PlusWeapon();  // during the switch: only the selection follows, no second switch
    // Had the second call counted, the index would be 2 and the Knife selected.
    EXPECT_EQ(manager->index, 1);
    EXPECT_EQ(manager->SelectedWeapon->weaponName, "Popper");
    // Checks at 0.2 and then 0.5 seconds bracket the pause: the old weapon must still be out at
    // the first and gone by the second.
    run(0.2);
    EXPECT_TRUE(drawn("Striker")) << "put away only after the pause";
    run(0.3);
    EXPECT_FALSE(drawn("Striker"));
    EXPECT_TRUE(drawn("Popper"));
    // Each step back is given 0.6 seconds, because a call during a switch is ignored. The index
    // goes from 1 to 0 and then wraps round to 2, the last of three.
    manager->MinusWeapon();
    run(0.6);
    manager->MinusWeapon();
    run(0.6);
    EXPECT_EQ(manager->index, 2) << "back past the first to the last";
    EXPECT_TRUE(drawn("Knife"));
    EXPECT_FALSE(drawn("Striker"));
    // A paused game cycles nothing.
    world.setTimeScale(0);
    manager->PlusWeapon();
    EXPECT_EQ(manager->index, 2);
    world.setTimeScale(1);
}

TEST_F(KitFixture, WalkingOverACarriedWeaponTakesAmmunitionOnlyWhileTheReserveIsShort) {
    Vec3 feet = player->transform().position();
    // clips() counts reserve rounds, not magazines. The limit is three magazines of 30, or 90: at
    // 80 the first drop is taken and gives 110, and at 110 the second is left lying.
    EXPECT_EQ(weapon("Striker").clips(), 80);
    Handle<Object> first = drop("KitDropStriker", feet);
    EXPECT_EQ(weapon("Striker").clips(), 110) << "a magazine of 30 added below three magazines";
    EXPECT_FALSE(first) << "the world weapon is taken";
    ASSERT_FALSE(pickUp->actionsList.empty());
    EXPECT_EQ(pickUp->actionsList.back(), "Picked ammo for | Striker");
    Handle<Object> second = drop("KitDropStriker", feet + Vec3(0, 0, 0.1f));
    EXPECT_EQ(weapon("Striker").clips(), 110) << "90 or more in reserve: nothing changes";
    EXPECT_TRUE(second);
    auto* box = player->find("Camera/Weapons")->get<kit::AmmoDisplay>();
    run(0.1);
    // The first number is the rounds in the gun, the second the reserve; picking up ammunition
    // changed only the reserve.
    EXPECT_EQ(box->shownText(), "30 | 110");
}

TEST_F(KitFixture, TheKeyReplacesTheHeldWeaponAndThrowsItDown) {
    Handle<Object> pump = drop("KitDropPump", player->transform().position());
    EXPECT_TRUE(pump) << "not carried: waits for the key";
    EXPECT_EQ(pickUp->weapName, "Pump");
    press(Key::F);
    EXPECT_FALSE(pump);
    // The new weapon takes over the held one's slot, index 0 here, so the list keeps its length of
    // three.
    EXPECT_EQ(manager->allWeapons[0]->weaponName, "Pump");
    EXPECT_EQ(pickUp->actionsList.back(), "Picked | Pump");
    int thrown = 0;
    for (Object* o : world.activeScene().roots())
        if (o->name() == "Striker" && o->get<kit::WeaponItem>()) ++thrown;
    EXPECT_EQ(thrown, 1) << "the held rifle lies in the world again";
    run(0.6);
    EXPECT_TRUE(drawn("Pump"));
    EXPECT_FALSE(drawn("Striker"));
    // Without a weapon in reach the key does nothing.
    press(Key::F);
    EXPECT_EQ(manager->allWeapons.size(), 3u);
}

TEST_F(KitFixture, MessagesKeepToFiveAndLeaveAfterTheirTime) {
    for (int i = 0; i < 7; ++i) pickUp->AddMessage("m" + std::to_string(i));
    run(0.1);
    // Of the seven messages m0 to m6 the two oldest are dropped to keep five, which leaves m2 at
    // the front.
    ASSERT_EQ(pickUp->actionsList.size(), 5u);
    EXPECT_EQ(pickUp->actionsList.front(), "m2");
    // This brings the messages' age to 5.1 seconds, past the time they are shown, while at 0.1
    // seconds they were all still there.
    run(5.0);
    EXPECT_TRUE(pickUp->actionsList.empty());
}

}  // namespace
}  // namespace hb::test
