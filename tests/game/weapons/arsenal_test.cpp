// The game's weapons as the match's player carries them: every entry of its weapon list is whole
// (script, clips, sounds, flashes, counters, the model in the hands), and every weapon, built from
// the real data, fires in a real client and hurts another player through a hit box.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/animation/animation_library.h"
#include "engine/animation/clip_player.h"
#include "engine/app/client.h"
#include "engine/audio/clip_library.h"
#include "engine/device/clipboard.h"
#include "engine/device/display.h"
#include "engine/input/input_controls.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_library.h"
#include "engine/scene/world.h"
#include "game/boot/game.h"
#include "game/foundation/save_manager.h"
#include "game/match/player/player_network_controller.h"
#include "game/test_client.h"
#include "game/weapons/aim_display.h"
#include "game/weapons/hit_box.h"
#include "game/weapons/weapon_animation.h"
#include "game/weapons/weapon_hooks.h"
#include "game/weapons/weapon_script.h"

namespace hb::test {
namespace {

// Weapons authored in the game data are tested here as data, as things that shoot, and as parts of
// a remote player's copy. The fixture builds one NetPlayer inactive in a headless client. The
// first test reads its weapon list, the second moves each weapon's script out from under that
// player to a test shooter and fires it, and the third wakes the player itself. A shot is aimed by
// the AimDisplay's camera and comes back through two recorders: Holder, the weapon's owner, counts
// shot sounds, and Victim, behind a hit box, collects damage. Game time passes only through run(),
// so a change needs frames before it can be checked.
class Holder final : public Component, public WeaponOwner {
    HB_COMPONENT(Holder)
  public:
    // Counts trigger pulls, not rays: a shotgun blast adds one here however many pellets it sends.
    int shots = 0;
    void OnShoot() override {}
    void OffShoot() override {}
    void OnReload() override {}
    void OffReload() override {}
    void PlayShotSound() override { ++shots; }
};
HB_DEFINE_COMPONENT(Holder, "ArsenalHolder") {}

class Victim final : public Component, public HitTarget {
    HB_COMPONENT(Victim)
  public:
    // One entry per call in order of arrival, so the size tells how many rays landed and each
    // entry can be checked for damage and weapon name.
    std::vector<std::pair<int, std::string>> hits;
    void TotalDamage(int damage, const std::string& weapon) override { hits.emplace_back(damage, weapon); }
};
HB_DEFINE_COMPONENT(Victim, "ArsenalVictim") {}

struct ArsenalFixture : ::testing::Test {
    static constexpr double kFrame = 1.0 / 60;
    std::string data = std::string(HB_SOURCE_DIR) + "/data";
    VirtualClock clock;
    // Members initialise in declaration order: data and clock must stay above the client, which
    // uses them, and world and controls below it. Destruction runs the other way, so the client
    // goes before the clock it was given.
    std::unique_ptr<Client> client = [this] {
        ClientOptions o = testClientOptions();
        o.dataRoot = data;
        o.seed = 9;
        o.desktop = false;
        return makeTestClient(o, clock);
    }();
    World& world = client->world();
    // Uses the input service the game installed and creates one only if there is none, so a forced
    // control is set on the world's own service.
    hb::InputControls& controls = [this]() -> hb::InputControls& {
        auto* k = world.services().find<hb::InputControls>();
        return k ? *k : world.services().emplace<hb::InputControls>();
    }();
    AimDisplay display;
    Object* netPlayer = nullptr;
    PlayerNetworkController* player = nullptr;

    void SetUp() override {
        WeaponDisplay::install(world, &display);
        // Built inactive, so that nothing of it wakes: the weapons are looked at as authored.
        Data definition = Data::makeMap();
        // Spells out the scene entry {template: NetPlayer, active: false}. buildObjects takes a
        // list of such entries, hence the list of one.
        definition.set("template", Data::scalar("NetPlayer"));
        definition.set("active", Data::scalar("false"));
        Data list = Data::makeList();
        list.push(definition);
        world.sceneLibrary()->buildObjects(world, world.activeScene(), list, nullptr);
        netPlayer = world.activeScene().find("NetPlayer");
        ASSERT_NE(netPlayer, nullptr);
        player = netPlayer->get<PlayerNetworkController>();
        ASSERT_NE(player, nullptr);
    }
    // The world holds a plain pointer to display, which is declared after the client and so
    // destroyed before it. Clearing the pointer here keeps the client's shutdown from reaching a
    // dead object.
    void TearDown() override { WeaponDisplay::install(world, nullptr); }
    void run(double seconds) {
        // The small slack absorbs rounding in the summed frame times, so run(kFrame) is exactly
        // one frame and run(0.5) is thirty, without a stray extra one.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) client->frame(kFrame);
    }
};

TEST_F(ArsenalFixture, EveryWeaponIsWholeAndTheIdsHoldTheirPlaces) {
    ClipLibrary sounds;
    sounds.loadRecipes(data + "/sounds");
    auto& animations = AnimationLibrary::of(world);
    // Clips are looked up by name in the set that the weapon's own ClipPlayer refers to. The
    // weapons are inactive here, so the search is told to include inactive children. A weapon
    // without a player counts as lacking the clip.
    auto hasClip = [&](const WeaponScript& script, const std::string& clip) {
        auto* player = script.object().getInChildren<ClipPlayer>(true);
        return player && animations.get(player->clips)->clips.contains(clip);
    };

    const auto& all = player->allWeapons;
    ASSERT_GE(all.size(), 12u);
    std::set<std::string> names, shotSounds;
    std::set<WeaponClass> classes;
    int scopes = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const WeaponItem& w = all[i];
        SCOPED_TRACE(w.name);
        // An id doubles as the index into allWeapons. The knife check below relies on this when it
        // indexes the list with the id from GetKnifeId.
        EXPECT_EQ(w.id, static_cast<int>(i));
        names.insert(w.name);
        shotSounds.insert(w.shotSound);
        classes.insert(w._class);
        EXPECT_TRUE(sounds.has(w.shotSound));
        EXPECT_GT(w.shotRange, 0);
        ASSERT_TRUE(w.script);
        ASSERT_TRUE(w.thirdPersonObject);
        EXPECT_FALSE(w.thirdPersonObject->activeSelf());  // shown only while held
        EXPECT_FALSE(w.script->object().activeSelf());
        const WeaponScript& s = *w.script;
        EXPECT_EQ(s.weaponName, w.name);
        if (s.zoomType == ZoomType::Scope) ++scopes;

        auto* animation = s.object().getInChildren<WeaponAnimation>(true);
        ASSERT_NE(animation, nullptr);
        for (const std::string* clip : {&animation->Shoot, &animation->TakeIn, &animation->View})
            EXPECT_TRUE(hasClip(s, *clip)) << *clip;

        bool knife = w.type == WeaponType::Knife || w.type == WeaponType::Melee;
        bool shotgun = w.type == WeaponType::Shotgun;
        // The gun type decides which settings block matters, shotGun or machineGun. Pistols and
        // revolvers count as MACHINE_GUN and so must fill in the machineGun block, while Knife and
        // Melee both become KNIFE.
        EXPECT_EQ(s.gunType, knife ? GunType::KNIFE : shotgun ? GunType::SHOTGUN : GunType::MACHINE_GUN);
        EXPECT_EQ(w._class, knife ? WeaponClass::Melee
                            : w.type == WeaponType::Pistol || w.type == WeaponType::Revolver
                                ? WeaponClass::Secondary
                                : WeaponClass::Primary);
        // Blades have no ammunition counters, muzzle flash or reload to check; everything below
        // applies to guns.
        if (knife) continue;
        EXPECT_TRUE(s.uiBullets && s.uiTotalBullets);
        ASSERT_TRUE(w.thirdPersonWeapon);
        EXPECT_TRUE(w.thirdPersonWeapon->muzzleFlash);
        if (shotgun) {
            EXPECT_TRUE(s.shotGun.muzzleFlash);
            EXPECT_GT(s.shotGun.fractions, 1);
            for (const std::string* clip :
                 {&animation->beforeReload, &animation->inReload, &animation->afterReload})
                EXPECT_TRUE(hasClip(s, *clip)) << *clip;
            EXPECT_TRUE(sounds.has(animation->inReloadSound) && sounds.has(animation->afterReloadSound));
        } else {
            EXPECT_TRUE(s.machineGun.muzzleFlash);
            EXPECT_TRUE(hasClip(s, animation->Reload)) << animation->Reload;
            for (const std::string* clip :
                 {&s.machineGun.startReloadSound, &s.machineGun.endReloadSound, &s.machineGun.plugSound})
                EXPECT_TRUE(sounds.has(*clip)) << *clip;
            // The reload's sounds all fall within the reload.
            EXPECT_LT(s.machineGun.removeTime + s.machineGun.insertTime + s.machineGun.plugTime,
                      s.machineGun.reloadTime);
        }
    }
    // Sets drop duplicates, so equal sizes prove uniqueness: two of twelve weapons sharing a sound
    // would leave eleven entries. The class check above allows three values, so a size of three
    // means each class occurs at least once.
    EXPECT_EQ(names.size(), all.size());
    EXPECT_EQ(shotSounds.size(), all.size()) << "each weapon sounds different";
    EXPECT_EQ(classes.size(), 3u);
    EXPECT_GE(scopes, 1);
    // These two places are fixed: 1 is the knife that GetKnifeId falls back on, and 10 is the
    // weapon put into the remote copy's hands in the last test.
    EXPECT_EQ(all[1].type, WeaponType::Knife);
    EXPECT_EQ(all[10].type, WeaponType::Revolver);

    // The chosen knife is found by its place in the menu's list; an unknown choice is the standard knife.
    auto& save = world.service<SaveManager>();
    EXPECT_EQ(player->weapons().GetKnifeId(), 1);
    for (int choice : {1, 2, 7}) {
        save.SaveInt("selectedKnife", choice, true);
        int id = player->weapons().GetKnifeId();
        EXPECT_EQ(all[static_cast<size_t>(id)].type, WeaponType::Knife);
        // Both sides must agree. Choices 1 and 2 have to give knives other than id 1, while 7,
        // which matches no knife, has to give id 1.
        EXPECT_EQ(id == 1, choice == 7) << choice;
    }
}

TEST_F(ArsenalFixture, EveryWeaponFiresAndHurtsThroughAHitBox) {
    Object& shooter = world.createObject("Shooter");
    auto& holder = shooter.add<Holder>();
    display.camera = &world.createObject("Eye", &shooter);
    // Another player's head a step ahead: within a knife's reach, and every pellet meets it.
    Object& other = world.createObject("Other");
    auto& victim = other.add<Victim>();
    Object& head = world.createObject("Head", &other);
    head.transform().setPosition({0, 0, 1.2f});
    // The box is 0.4 deep around z = 1.2, so its near face is 1.0 from the eye at the origin.
    // Being 1.2 wide and high, it still catches a pellet that strays up to 0.6 to any side at that
    // face.
    head.add<BoxCollider>().size = {1.2f, 1.2f, 0.4f};
    // A multiplier of 1 leaves the damage unscaled, so each hit can be compared directly with the
    // weapon's own damage value.
    head.add<HitBox>().Setup(1, victim, "");
    run(0.1);

    for (const WeaponItem& w : player->allWeapons) {
        SCOPED_TRACE(w.name);
        WeaponScript& s = *w.script;
        Object& weapon = s.object();
        // The weapon must leave the NetPlayer first: under an inactive ancestor, setActive(true)
        // would not make it active in the hierarchy. The frame that follows lets the woken script
        // run before it is selected.
        weapon.setParent(display.camera, false);
        weapon.setActive(true);
        run(kFrame);
        s.selectWeapon();
        run(0.5);  // drawn
        // The records are cleared and the rounds read only after the draw, so the checks below
        // measure this one shot.
        victim.hits.clear();
        holder.shots = 0;
        int rounds = s.GetBulletsCount();
        // A knife has no flash; the null pointer skips both flash checks for it.
        Object* flash = s.gunType == GunType::SHOTGUN       ? s.shotGun.muzzleFlash.get()
                        : s.gunType == GunType::MACHINE_GUN ? s.machineGun.muzzleFlash.get()
                                                            : nullptr;

        // Fire is held for a single frame so that an automatic weapon also lets off just one shot.
        // The flash is checked before the release because it is short-lived.
        controls.force(controls::kFire, true);
        run(kFrame);
        if (flash) {
            EXPECT_TRUE(flash->activeInHierarchy());
        }
        controls.force(controls::kFire, false);
        run(kFrame);

        EXPECT_EQ(holder.shots, 1);
        // Each pellet is a ray of its own that carries the full damage. A shotgun with 8 fractions
        // must therefore leave 8 entries, each equal to s.damage, and any other weapon one.
        size_t rays = s.gunType == GunType::SHOTGUN ? static_cast<size_t>(s.shotGun.fractions) : 1;
        ASSERT_EQ(victim.hits.size(), rays);
        for (auto& hit : victim.hits) EXPECT_EQ(hit, std::make_pair(s.damage, w.name));
        // A knife's count stays at 1 after a strike, while a gun loses one round per shot, even a
        // shotgun. From 30 rounds the count becomes 29, and the counter on the weapon must read
        // "29".
        EXPECT_EQ(s.GetBulletsCount(), s.gunType == GunType::KNIFE ? 1 : rounds - 1);
        if (s.uiBullets) {
            EXPECT_EQ(s.uiBullets->text, std::to_string(rounds - 1));
        }
        run(0.2);
        if (flash) {
            EXPECT_FALSE(flash->activeSelf());
        }
        // All the weapons listen to the same fire control, so this one is switched off before the
        // next is drawn; otherwise both would shoot.
        weapon.setActive(false);
    }
}

// Without a room this copy is another player's: it keeps the body, the hands' weapons and the hit
// boxes, and loses the camera, the first-person weapons and everything that reads this client's input.
TEST_F(ArsenalFixture, AnotherPlayersCopyKeepsTheBodyAndItsHitBoxes) {
    // Waking the player is what makes it sort out whose copy it is, so the frames after this must
    // pass before anything is checked.
    netPlayer->setActive(true);
    run(0.2);
    EXPECT_TRUE(world.errors().empty());
    EXPECT_EQ(netPlayer->tag(), "Remote");
    EXPECT_EQ(netPlayer->find("Camera"), nullptr);
    // A destroyed component may still be in the list, so only a live one of the named type counts
    // as a failure.
    for (const char* type : {"InputManager", "PlayerController", "PlayerAnimation", "MovementAudioManager"})
        for (auto& c : netPlayer->components()) EXPECT_FALSE(c->alive() && c->type().name() == type) << type;
    struct Part {
        const char* path;
        float multiplier;
        const char* text;
    };
    // A sample of the seven hit boxes counted below: one for each of the three damage multipliers
    // expected here.
    for (Part part : {Part{"Model/Hips/Torso/Head", 2, "head"}, Part{"Model/Hips/Torso", 1, ""},
                      Part{"Model/Hips/LegLeft", 0.75f, ""}}) {
        SCOPED_TRACE(part.path);
        Object* bone = netPlayer->find(part.path);
        ASSERT_NE(bone, nullptr);
        auto* box = bone->get<HitBox>();
        ASSERT_NE(box, nullptr);
        EXPECT_FLOAT_EQ(box->maxDamage, part.multiplier);
        EXPECT_EQ(box->subString, part.text);
        EXPECT_TRUE(bone->get<BoxCollider>()->isTrigger);
        EXPECT_EQ(bone->tag(), "Blood");  // what the firing aid looks for
    }
    EXPECT_EQ(player->hitBoxes.size(), 7u);
    // The weapon in the hands shows on this copy as it is told.
    player->weapons().SetThirdPersonWeapon(10);
    EXPECT_TRUE(player->allWeapons[10].thirdPersonObject->activeInHierarchy());
    // Besides the sound, this call must light the third-person muzzle flash, which shows after one
    // frame and has gone out by itself 0.1 seconds later.
    player->weapons().NetPlayShotSound();
    run(kFrame);
    EXPECT_TRUE(player->allWeapons[10].thirdPersonWeapon->muzzleFlash->activeSelf());
    run(0.1);
    EXPECT_FALSE(player->allWeapons[10].thirdPersonWeapon->muzzleFlash->activeSelf());
    EXPECT_TRUE(world.errors().empty());
}

}  // namespace
}  // namespace hb::test
