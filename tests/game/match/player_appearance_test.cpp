// The networked player as the others see it, in a shipped arena with the real player template: its
// pose, its team's clothes, its own choice of clothes, hat and weapon skins, and its steps.
#include "engine/animation/animator.h"
#include "engine/input/input_controls.h"
#include "engine/render/mesh_renderer.h"
#include "game/foundation/save_manager.h"
#include "game/match/player/player_steps.h"
#include "game/player/player_controller.h"
#include "match_screens.h"

namespace hb::test {
namespace {

constexpr int kRiflePose = 2, kPistolPose = 3, kRun = 7, kCrouch = 4;
constexpr int kPistol = 2;  // the Popper

Color colourOf(PlayerNetworkController& p, const char* path) {
    Object* o = p.object().find(path);
    EXPECT_TRUE(o) << path;
    return o ? o->get<MeshRenderer>()->material.color : Color();
}

Animator& animatorOf(PlayerNetworkController& p) {
    return *p.object().find("Model")->get<Animator>();
}

struct Appearance : ArenaFixture {
    InputControls& controls(const std::string& name) {
        return clients.at(name)->world().service<InputControls>();
    }
    SaveManager& save(const std::string& name) { return clients.at(name)->world().service<SaveManager>(); }
    // Puts `name`'s own player at a place, facing along the yaw (degrees), without its spawn bubble.
    void place(const std::string& name, Vec3 at, float yaw) {
        PlayerNetworkController* own = copy(name, name);
        ASSERT_TRUE(own);
        Object& spot = clients.at(name)->world().createObject("Spot");
        spot.transform().setPosition(at);
        spot.transform().setRotation(quatFromEuler({0, yaw, 0}));
        own->SetSpawnPosition(spot);
        own->SetUnkillable(false);
    }
    bool playUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += RoomRig::kStepSeconds) {
            if (done()) return true;
            play(RoomRig::kStepSeconds);
        }
        return done();
    }
};

TEST_F(Appearance, OthersSeeTheOwnersPoseAndHearItsSteps) {
    join("anna", "TDM", "Yard");
    join("boris", "TDM", "Yard");
    play(12);
    PlayerNetworkController* anna = copy("boris", "anna");
    PlayerNetworkController* annaOwn = copy("anna", "anna");
    PlayerNetworkController* boris = copy("anna", "boris");
    ASSERT_TRUE(anna && annaOwn && boris && copy("boris", "boris"));
    ASSERT_NE(anna->currentRole.teamId, boris->currentRole.teamId);

    // Anna runs with her rifle down a clear lane of the yard: Boris's copy of her runs and holds a rifle.
    bool north = annaOwn->transform().position().z > 0;
    Object& lane = clients.at("anna")->world().createObject("Lane");
    lane.transform().setPosition({-13, 1, north ? 27 : -27});
    lane.transform().setRotation(quatFromEuler({0, north ? 180.0f : 0.0f, 0}));
    annaOwn->SetSpawnPosition(lane);
    play(0.2);
    InputControls& c = controls("anna");
    c.canRun = true;
    c.forceAxis(controls::kJoystick, {0, 1});
    c.force(controls::kRun, true);
    Animator& seen = animatorOf(*anna);
    EXPECT_TRUE(playUntil([&] { return seen.getInteger("BaseAnimation") == kRun; }, 2));
    EXPECT_EQ(seen.getInteger("WeaponType"), kRiflePose);
    int heard = anna->steps().stepsHeard();
    play(1.5);
    EXPECT_GE(anna->steps().stepsHeard() - heard, 3) << "running steps, about three a second";
    EXPECT_NE(std::find(anna->walkSounds.begin(), anna->walkSounds.end(), anna->steps().lastPlayed()),
              anna->walkSounds.end());
    EXPECT_EQ(annaOwn->steps().stepsHeard(), 0) << "the owner hears its own movement sounds instead";

    // A pistol, crouched and walking: the pose follows, and a crouched walk makes no sound for the others.
    c.force(controls::kRun, false);
    annaOwn->weapons().AddWeapon(kPistol, -1, -1);
    play(0.6);  // a crouch from a run would be a slide
    c.force(controls::kCrouch, true);
    EXPECT_TRUE(playUntil([&] { return seen.getInteger("BaseAnimation") == kCrouch; }, 2));
    EXPECT_TRUE(playUntil([&] { return seen.getInteger("WeaponType") == kPistolPose; }, 2));
    EXPECT_EQ(seen.getInteger("SubAnimation"), 1);
    play(0.3);
    heard = anna->steps().stepsHeard();
    play(1.5);
    EXPECT_EQ(anna->steps().stepsHeard(), heard);
    c.force(controls::kCrouch, false);

    // The shot and reload flags travel too, and standing still is seen as it is.
    c.forceAxis(controls::kJoystick, {0, 0});
    c.force(controls::kFire, true);
    EXPECT_TRUE(playUntil([&] { return seen.getBool("Shoot"); }, 2));
    c.force(controls::kFire, false);
    annaOwn->OnReload();
    EXPECT_TRUE(playUntil([&] { return seen.getBool("Reload"); }, 1));
    annaOwn->OffReload();
    Animator& own = animatorOf(*annaOwn);
    for (const char* p : {"BaseAnimation", "SubAnimation", "WeaponType"})
        EXPECT_TRUE(playUntil([&] { return seen.getInteger(p) == own.getInteger(p); }, 2)) << p;
    EXPECT_TRUE(playUntil([&] { return !seen.getBool("Reload"); }, 1));
}

TEST_F(Appearance, BothSidesWearTheirColoursOnEveryClient) {
    const std::vector<std::string> names{"anna", "boris", "carl", "dana"};
    for (const std::string& n : names) {
        join(n, "TDM", "Yard");
        save(n).SaveInt("2item", 1, true);  // a shirt of their own, which the team's shirt covers
    }
    play(12);
    std::map<int, int> perSide;
    for (const std::string& viewer : names)
        for (const std::string& owner : names) {
            PlayerNetworkController* p = copy(viewer, owner);
            ASSERT_TRUE(p) << viewer << " sees " << owner;
            int team = p->currentRole.teamId;
            ASSERT_TRUE(team == 1 || team == 2);
            if (viewer == owner) ++perSide[team];
            EXPECT_EQ(colourOf(*p, "Model/Hips/Torso/Shirt"),
                      (team == 2 ? p->seakersMaterial : p->hidersMaterial).color)
                << viewer << " sees " << owner;
        }
    EXPECT_EQ(perSide[1], 2);
    EXPECT_EQ(perSide[2], 2);
    // The others stand before Anna; then one of them runs across with a rifle.
    place("anna", {0, 1, -27}, 0);
    float x = -2;
    for (const char* n : {"boris", "carl", "dana"}) {
        place(n, {x, 1, -21}, 180);
        x += 2;
    }
    play(1);
    shot("anna", "tdm-sides");
    place("carl", {-7, 1, -22}, 90);
    play(0.2);
    InputControls& c = controls("carl");
    c.canRun = true;
    c.forceAxis(controls::kJoystick, {0, 1});
    c.force(controls::kRun, true);
    play(0.8);
    EXPECT_EQ(animatorOf(*copy("anna", "carl")).getInteger("BaseAnimation"), kRun);
    shot("anna", "running-across");
    c.forceAxis(controls::kJoystick, {0, 0});
}

TEST_F(Appearance, EveryCopyAndANewcomerDressTheOwnerAsItChose) {
    join("anna", "DeathMatch", "Village");
    for (auto [key, value] : {std::pair{"0item", 2},
                              {"0skin", 1},
                              {"1skin", 3},
                              {"2item", 1},
                              {"2skin", 1},
                              {"3item", 1},
                              {"4item", 1},
                              {"4skin", 1},
                              {"Striker", 1}})
        save("anna").SaveInt(key, value, true);
    join("boris", "DeathMatch", "Village");
    play(8);
    PlayerNetworkController* own = copy("anna", "anna");
    ASSERT_TRUE(own);
    auto look = [&](int type, int item, int skin) {
        return own->appearance().GetItemTexture(PlayerAppearance::kCharacterClass, type, item, skin)->color;
    };
    // A newcomer gets the choices from the owner again.
    join("carl", "DeathMatch", "Village");
    play(6);
    for (const char* viewer : {"anna", "boris", "carl"}) {
        PlayerNetworkController* p = copy(viewer, "anna");
        ASSERT_TRUE(p) << viewer;
        SCOPED_TRACE(viewer);
        EXPECT_TRUE(p->object().find("Model/Hips/Torso/Head/Beanie")->activeSelf());
        EXPECT_FALSE(p->object().find("Model/Hips/Torso/Head/Cap")->activeSelf());
        EXPECT_EQ(colourOf(*p, "Model/Hips/Torso/Head/Beanie"), look(0, 2, 1));
        EXPECT_EQ(colourOf(*p, "Model/Hips/Torso/Head/Face"), look(1, 0, 3));
        EXPECT_EQ(colourOf(*p, "Model/Hips/Torso/ArmRight/Hand"), look(1, 0, 3));
        EXPECT_EQ(colourOf(*p, "Model/Hips/Torso/Shirt"), look(2, 1, 1));
        EXPECT_EQ(colourOf(*p, "Model/Hips/LegLeft/Thigh"), look(3, 1, 0));
        EXPECT_EQ(colourOf(*p, "Model/Hips/LegRight/Shoe"), look(4, 1, 1));
        EXPECT_EQ(p->appearance().weaponSkins().at(0), 1);
        EXPECT_EQ(p->appearance().weaponSkins().at(2), 0) << "no stored skin: as modelled";
    }
    // Her own first-person hands take her skin tone.
    EXPECT_EQ(colourOf(*own, "Camera/Weapons/Buzzer/Model/HandLeft/Hand"), look(1, 0, 3));
    // Boris chose nothing: no hat, the plain clothes.
    PlayerNetworkController* boris = copy("carl", "boris");
    ASSERT_TRUE(boris);
    for (const char* hat : {"Cap", "Beanie", "TopHat"})
        EXPECT_FALSE(boris->object().find(std::string("Model/Hips/Torso/Head/") + hat)->activeSelf());
    EXPECT_EQ(colourOf(*boris, "Model/Hips/Torso/Shirt"), look(2, 0, 0));
    // The skin tints the rifle in the others' hands; the owner's own first-person rifle too.
    Color modelled = colourOf(*boris, "Model/Hips/Torso/ArmRight/Striker/Body/Receiver");
    EXPECT_NE(colourOf(*copy("boris", "anna"), "Model/Hips/Torso/ArmRight/Striker/Body/Receiver"), modelled);
    EXPECT_NE(colourOf(*own, "Camera/Weapons/Striker/Model/Body/Receiver"),
              colourOf(*copy("boris", "boris"), "Camera/Weapons/Striker/Model/Body/Receiver"));
    // Back to the modelled look with skin 0; an unknown skin changes nothing.
    own->appearance().SetupWeaponSkin(0, 0);
    play(1);
    EXPECT_EQ(colourOf(*copy("boris", "anna"), "Model/Hips/Torso/ArmRight/Striker/Body/Receiver"), modelled);
    own->appearance().SetupWeaponSkin(0, 99);
    play(1);
    EXPECT_EQ(copy("boris", "anna")->appearance().weaponSkins().at(0), 0);
    // A weapon given with a skin shows it at once.
    own->weapons().AddWeapon(kPistol, 1, -1);
    play(1);
    EXPECT_EQ(copy("carl", "anna")->appearance().weaponSkins().at(kPistol), 1);
    Vec3 at = own->transform().position();
    place("anna", at, 0);
    place("boris", at + Vec3(0.6f, 0, 2.6f), 190);
    play(0.5);
    shot("boris", "dressed");
}

TEST_F(Appearance, TheOwnerSetsItsSkinToneAndHidesItsBodyForTheOthers) {
    join("anna", "DeathMatch", "Village");
    join("boris", "DeathMatch", "Village");
    play(8);
    PlayerNetworkController* own = copy("anna", "anna");
    ASSERT_TRUE(own && copy("boris", "anna"));
    auto tone = [&](int skin) {
        return own->appearance().GetItemTexture(PlayerAppearance::kCharacterClass, 1, 0, skin)->color;
    };
    own->appearance().SetPlayerSkin(2);
    play(1);
    for (const char* viewer : {"anna", "boris"}) {
        SCOPED_TRACE(viewer);
        PlayerNetworkController* p = copy(viewer, "anna");
        EXPECT_EQ(p->appearance().currentSkin(), 2);
        EXPECT_EQ(colourOf(*p, "Model/Hips/Torso/Head/Face"), tone(2));
    }
    EXPECT_EQ(colourOf(*own, "Camera/Weapons/Striker/Model/HandRight/Hand"), tone(2));
    // A tone that the catalogue lacks leaves the skin as it was.
    own->appearance().SetPlayerSkin(99);
    play(1);
    EXPECT_EQ(colourOf(*copy("boris", "anna"), "Model/Hips/Torso/Head/Face"), tone(2));
    // The body goes from the others' view only, and comes back.
    own->appearance().ActivePlayerModel(false);
    play(1);
    EXPECT_FALSE(copy("boris", "anna")->thirdPersonModels->activeSelf());
    own->appearance().ActivePlayerModel(true);
    play(1);
    EXPECT_TRUE(copy("boris", "anna")->thirdPersonModels->activeSelf());
}

}  // namespace
}  // namespace hb::test
