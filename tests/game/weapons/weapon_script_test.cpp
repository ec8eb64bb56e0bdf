// A first-person weapon held in a real client on real physics: its fire rate, rounds, reloads,
// inspect, hits on hit boxes and holes in walls.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/client.h"
#include "engine/device/clipboard.h"
#include "engine/device/display.h"
#include "engine/input/input_controls.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/boot/game.h"
#include "game/test_client.h"
#include "game/weapons/hit_box.h"
#include "game/weapons/weapon_animation.h"
#include "game/weapons/weapon_hooks.h"
#include "game/weapons/weapon_script.h"

namespace hb::test {
namespace {

// The player who holds the weapon: what it was told.
class Holder final : public Component, public WeaponOwner {
    HB_COMPONENT(Holder)
  public:
    bool shooting = false, reloading = false;
    // Counts calls to PlayShotSound, which the tests read as the number of shots fired. A test
    // with more than one burst compares against an earlier count or sets it back to zero.
    int shots = 0;
    void OnShoot() override { shooting = true; }
    void OffShoot() override { shooting = false; }
    void OnReload() override { reloading = true; }
    void OffReload() override { reloading = false; }
    void PlayShotSound() override { ++shots; }
};
HB_DEFINE_COMPONENT(Holder, "Holder") {}

// Another player, hurt through its hit boxes.
class Target final : public Component, public HitTarget {
    HB_COMPONENT(Target)
  public:
    // Gets one entry per TotalDamage call, so a shotgun blast whose eight pellets all land leaves
    // eight pairs.
    std::vector<std::pair<int, std::string>> hits;
    void TotalDamage(int damage, const std::string& weapon) override { hits.emplace_back(damage, weapon); }
};
HB_DEFINE_COMPONENT(Target, "Target") {}

// Keeps the last state the weapon asked the screen to show and counts the holes. The weapon's aim
// comes from aimCamera(), so turning `camera` points the gun; it is null until SetUp creates one.
struct Display final : WeaponDisplay {
    Object* camera = nullptr;
    bool weaponUi = false, zoom = false, reloadPicture = false;
    int holes = 0;
    void ActivateWeaponUI(bool active) override { weaponUi = active; }
    void ActiveZoom(bool active) override { zoom = active; }
    void UpdateReloadSprite(bool reload) override { reloadPicture = reload; }
    void CreateNewProjectile(Vec3, Quat) override { ++holes; }
    Object* aimCamera() const override { return camera; }
};

// Member order matters: the client's initializer uses the clock, and the world and controls are
// taken from the client. The display is declared after the client and so is destroyed before it,
// which is why TearDown takes it out of the world first.
struct WeaponFixture : ::testing::Test {
    static constexpr double kFrame = 1.0 / 60;
    VirtualClock clock;
    std::unique_ptr<Client> client = [this] {
        ClientOptions o = testClientOptions();
        o.seed = 5;
        o.desktop = false;
        return makeTestClient(o, clock);
    }();
    World& world = client->world();
    // Reuses the input service if the client already made one and adds it otherwise, so that the
    // controls forced by a test are the ones in the world's services.
    hb::InputControls& controls = [this]() -> hb::InputControls& {
        auto* k = world.services().find<hb::InputControls>();
        return k ? *k : world.services().emplace<hb::InputControls>();
    }();
    Display display;
    Object* player = nullptr;
    Holder* holder = nullptr;
    Target* target = nullptr;

    void SetUp() override {
        WeaponDisplay::install(world, &display);
        player = &world.createObject("Player");
        holder = &player->add<Holder>();
        display.camera = &world.createObject("Camera", player);
        // Another player 10 m ahead (a head box), and a wall behind it to the side.
        Object& other = world.createObject("Other");
        target = &other.add<Target>();
        Object& head = world.createObject("Head", &other);
        head.transform().setPosition({0, 0, 10});
        head.add<BoxCollider>().size = {1, 1, 1};
        // A hit on this box is worth 1.5 times the weapon's damage: the usual 20 becomes 30,
        // reported as "Gun + head".
        head.add<HitBox>().Setup(1.5f, *target, "head");
        Object& wall = world.createObject("Wall");
        wall.transform().setPosition({0, 0, 30});
        wall.add<BoxCollider>().size = {40, 40, 1};
        run(0.1);
    }
    void TearDown() override { WeaponDisplay::install(world, nullptr); }

    // Builds the weapon on an inactive object, so `tune` has set everything before activation
    // wakes the script, and then runs one frame. Weapons made earlier stay active and hear the
    // same controls, so a test that needs one gun at a time must put the old one away or destroy
    // it.
    WeaponScript& weapon(GunType type, const std::function<void(WeaponScript&)>& tune = {}) {
        Object& o = world.createObject("Weapon", player);
        o.setActive(false);
        auto& w = o.add<WeaponScript>();
        w.gunType = type;
        w.weaponName = "Gun";
        w.damage = 20;
        if (tune) tune(w);
        o.setActive(true);
        run(kFrame);
        return w;
    }
    void run(double seconds) {
        // The tolerance absorbs rounding: six additions of 1/60 can land just under 0.1, and
        // run(0.1) would then take a seventh frame.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) client->frame(kFrame);
    }
    // Presses the control for the given time, then runs one frame with it released so the next
    // hold is a new press. A hold of kFrame therefore takes two frames, the first of them pressed.
    void hold(std::string_view control, double seconds) {
        controls.force(control, true);
        run(seconds);
        controls.force(control, false);
        run(kFrame);
    }
    void aimAt(Vec3 point) {
        Vec3 dir = glm::normalize(point - display.camera->transform().position());
        // quatLookAt turns -Z towards the target, while this camera looks along +Z, so a half turn
        // about the up axis is added. The point must differ from the camera's position, or there
        // is no direction to normalize.
        display.camera->transform().setRotation(glm::quatLookAt(dir, kUp) *
                                                glm::angleAxis(glm::pi<float>(), kUp));
    }
};

TEST_F(WeaponFixture, AGunFiresAtItsRateAndNeverMoreThanItsMagazine) {
    auto& gun = weapon(GunType::MACHINE_GUN, [](WeaponScript& w) {
        w.machineGun.fireRate = 0.1f;
        w.machineGun.bulletsPerClip = 30;
        w.machineGun.clips = 0;
    });
    hold(controls::kFire, 1.0);
    // The first shot at once, then one every 0.1 s.
    EXPECT_NEAR(holder->shots, 10, 1);
    EXPECT_EQ(gun.GetBulletsCount(), 30 - holder->shots);

    // A long pause does not make up the missed shots.
    run(3);
    int before = holder->shots;
    // Thirty shots would have come due during the pause and about twenty rounds are left, so a gun
    // that saved them up would fire far more than two here.
    hold(controls::kFire, kFrame);
    EXPECT_LE(holder->shots - before, 2);

    // Faster than a frame: several shots a frame, but not past an empty magazine.
    auto& fast = weapon(GunType::MACHINE_GUN, [](WeaponScript& w) {
        // About 16 shots come due in a 1/60 s frame at this rate, more than the 12 rounds loaded,
        // so the magazine has to stop the burst within a frame.
        w.machineGun.fireRate = 0.001f;
        w.machineGun.bulletsPerClip = 12;
        w.machineGun.clips = 0;
    });
    // Both guns answer to the same fire control and report to the same holder, so the first must
    // be off before the count restarts.
    gun.object().setActive(false);
    holder->shots = 0;
    hold(controls::kFire, 0.5);
    EXPECT_EQ(holder->shots, 12);
    EXPECT_EQ(fast.GetBulletsCount(), 0);
    EXPECT_FALSE(display.reloadPicture);  // nothing to reload with: the control inspects
}

TEST_F(WeaponFixture, ReloadsMoveRoundsFromTheReserveAndStartOneSecondAfterTheLastShot) {
    struct Case {
        int left, reserve, afterLeft, afterReserve;
    };
    // A reload moves the smaller of the free space and the reserve. With 10 of 30 loaded, 20 are
    // missing: a reserve of 15 gives 25 and 0, a reserve of 100 gives 30 and 80. An empty magazine
    // with 5 in reserve ends at 5 and 0.
    for (Case c : {Case{10, 15, 25, 0}, Case{10, 100, 30, 80}, Case{0, 5, 5, 0}}) {
        auto& gun = weapon(GunType::MACHINE_GUN, [&](WeaponScript& w) {
            w.machineGun.bulletsPerClip = 30;
            w.machineGun.clips = c.reserve;
            w.machineGun.reloadTime = 1;
        });
        gun.machineGun.bulletsLeft = c.left;
        if (c.left == 0) {
            // Starts with one round instead of none, because the automatic reload is timed from
            // the shot that empties the magazine. The checks fall roughly 0.9 s and 1.1 s after
            // that shot, on either side of the one second.
            gun.machineGun.bulletsLeft = 1;
            hold(controls::kFire, kFrame);  // the last round
            run(0.9);
            EXPECT_FALSE(gun.isReload);
            run(0.2);
            EXPECT_TRUE(gun.isReload);  // by itself, a second after the shot
        } else {
            hold(controls::kReload, kFrame);
            EXPECT_TRUE(holder->reloading);
        }
        run(1.2);
        EXPECT_EQ(gun.machineGun.bulletsLeft, c.afterLeft);
        EXPECT_EQ(gun.machineGun.clips, c.afterReserve);
        EXPECT_FALSE(gun.isReload);
        EXPECT_FALSE(holder->reloading);
        gun.object().destroy();
        run(kFrame);
    }
}

TEST_F(WeaponFixture, HitsWeighTheBodyPartAndWallsGetHoles) {
    auto& gun = weapon(GunType::MACHINE_GUN, [](WeaponScript& w) { w.machineGun.fireRate = 10; });
    aimAt({0, 0, 10});
    hold(controls::kFire, kFrame);
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_EQ(target->hits[0], std::make_pair(30, std::string("Gun + head")));
    EXPECT_EQ(display.holes, 0);
    aimAt({8, 0, 30});
    // At a fire rate of 10 s the second shot would still be held off after this half second, so
    // the timers are wound back by hand.
    gun.nextFireTime = 0;
    gun.lastShot = -10;
    run(0.5);
    hold(controls::kFire, kFrame);
    EXPECT_EQ(display.holes, 1);

    // A knife reaches 1.5 m and leaves no hole.
    gun.object().setActive(false);
    // The camera still points at the wall, about 30 m away, so a knife with a longer reach would
    // add a second hole.
    weapon(GunType::KNIFE);
    hold(controls::kFire, 0.1);
    EXPECT_EQ(display.holes, 1);
    EXPECT_EQ(target->hits.size(), 1u);
}

TEST_F(WeaponFixture, AShotgunCastsEveryPelletForOneShellAndAShotEndsItsReloadCleanly) {
    auto& shotgun = weapon(GunType::SHOTGUN, [](WeaponScript& w) {
        w.shotGun.fractions = 8;
        // The spread is kept tiny so that all eight pellets land in the one metre box at 10 m; a
        // wider cone would make the hit count depend on chance.
        w.shotGun.errorAngle = 0.001f;
        w.shotGun.bulletsPerClip = 6;
        w.shotGun.clips = 2;
        w.shotGun.subReloadTime = 0.2f;
        w.shotGun.oneBulletReloadTime = 0.3f;
        w.zoomType = ZoomType::Calimator;
    });
    shotgun.object().add<WeaponAnimation>();  // a shotgun reloads shell by shell only with its clips
    // The script already woke inside weapon(), before the animation component existed, so it is
    // woken again to find it.
    shotgun.awake();
    aimAt({0, 0, 10});
    hold(controls::kFire, kFrame);
    EXPECT_EQ(target->hits.size(), 8u);
    EXPECT_EQ(shotgun.shotGun.bulletsLeft, 5);

    // Three shells missing, two in reserve: a reload loads both, one at a time.
    shotgun.shotGun.bulletsLeft = 3;
    run(1.0);
    hold(controls::kReload, kFrame);
    EXPECT_TRUE(shotgun.isReload);
    // The lead-in takes 0.2 s and each shell 0.3 s, so the first is in at 0.5 s and the second at
    // 0.8 s. This stops between the two.
    run(0.2 + 0.35);
    EXPECT_EQ(shotgun.shotGun.bulletsLeft, 4);  // the first shell is in
    shotgun.nextFireTime = 0;
    hold(controls::kFire, kFrame);  // the shot keeps it and ends the reload
    EXPECT_FALSE(shotgun.isReload);
    EXPECT_FALSE(holder->reloading);
    EXPECT_TRUE(display.zoom);
    // Three shells plus the one loaded make four, and the shot spends one. The reserve drops from
    // 2 to 1 because the second shell was not taken.
    EXPECT_EQ(shotgun.shotGun.bulletsLeft, 3);
    EXPECT_EQ(shotgun.shotGun.clips, 1);
}

TEST_F(WeaponFixture, PuttingAwayMidReloadLeavesAGunThatFires) {
    auto& gun = weapon(GunType::MACHINE_GUN, [](WeaponScript& w) {
        w.machineGun.bulletsPerClip = 30;
        w.machineGun.clips = 60;
        w.machineGun.reloadTime = 2;
    });
    gun.machineGun.bulletsLeft = 10;
    hold(controls::kReload, kFrame);
    ASSERT_TRUE(gun.isReload);
    gun.object().setActive(false);  // put away without being deselected
    // No frame runs in between, so deactivation itself has to tell the holder that the reload is
    // over.
    EXPECT_FALSE(holder->reloading);
    run(0.2);
    gun.object().setActive(true);
    gun.selectWeapon();
    int before = holder->shots;
    // Less than the 2 s reload time has passed since the reload began, so the gun has to fire from
    // the ten rounds it had, not from a reload that finished meanwhile.
    hold(controls::kFire, 0.2);
    EXPECT_GT(holder->shots, before);
}

TEST_F(WeaponFixture, CountsGivenBeforeTheFirstDrawStandAndTheReloadControlInspectsWhenFull) {
    Object& o = world.createObject("Given", player);
    o.setActive(false);
    auto& gun = o.add<WeaponScript>();
    gun.machineGun.bulletsPerClip = 30;
    gun.machineGun.clips = 90;
    // Set while the object has yet to be active; the first activation must keep the 7 and not fill
    // the magazine to 30.
    gun.SetBulletsCount(7);
    o.setActive(true);
    run(kFrame);
    EXPECT_EQ(gun.GetBulletsCount(), 7);
    EXPECT_EQ(gun.machineGun.clips, 90);
    EXPECT_TRUE(display.reloadPicture);

    // Fills the magazine at once, without the timed reload, so the reload control has nothing to
    // load and starts the inspect instead.
    gun.ReloadBullets();
    EXPECT_FALSE(display.reloadPicture);
    hold(controls::kReload, kFrame);
    EXPECT_TRUE(gun.isViewing);
    EXPECT_FALSE(gun.isReload);
    hold(controls::kFire, kFrame);  // firing cuts the inspect short
    EXPECT_FALSE(gun.isViewing);
}

}  // namespace
}  // namespace hb::test
