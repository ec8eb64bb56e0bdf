/*
 * Checks the player's look control, the choice and playback of movement animations, and a
 * spectator camera, by stepping a simulated world and reading the resulting angles, animator
 * states and positions. Scene tests lay a floor, set the pad or animator parameters, and call
 * run() so the components can react before anything is read. The animation table test needs no
 * world, because it calls a static function directly. The spectator test runs as one sequence, in
 * which each stage starts from the target and camera position left by the stage before.
 */
#include "engine/render/camera.h"
#include "engine/animation/animator.h"
#include "game/player/bone_rotator.h"
#include "game/player/camera_look.h"
#include "game/player/orbit_camera.h"
#include "game/player/player_animation.h"
#include "game/player/player_fixture.h"

namespace hb::test {
namespace {

// Moves a negative angle up by one full turn, so -90 becomes 270 while 0 and above stay as they
// are. This keeps a turn past 180 measurable by plain subtraction.
float unwrap(float degrees) {
    return degrees < 0 ? degrees + 360 : degrees;
}

TEST_F(PlayerFixture, LookTurnsAtOneRateWhateverTheFrameRate) {
    floor();
    // A fresh player per rate keeps one pass from affecting the next. The simulated second takes
    // 30, 60 or 300 frames, so a turn applied per frame instead of per unit of time would differ
    // tenfold.
    for (double fps : {30.0, 60.0, 300.0}) {
        SCOPED_TRACE(fps);
        spawn({0, 0, 0});
        float before = unwrap(yaw());
        look({1, 0});  // full pad deflection at the default sensitivity 0.8: 88 degrees a second
        run(1, 1 / fps);
        look({0, 0});
        run(0.1, 1 / fps);
        EXPECT_NEAR(unwrap(yaw()) - before, 88, 0.6);
        player->destroy();
        run(0.1);
    }
}

TEST_F(PlayerFixture, PitchStopsAtStraightUpAndDown) {
    floor();
    spawn();
    // The local name hides the fixture's look(), which is why the pad is set through this-> below.
    auto& look = *player->child(0)->get<CameraLook>();
    this->look({0, 1});
    run(3);
    EXPECT_FLOAT_EQ(look.rotX, -90);
    this->look({0, -1});
    // Going from one limit to the other is 180 degrees, so three seconds are enough for any rate
    // above 60 degrees a second. The limit, not the time, then decides the value.
    run(3);
    EXPECT_FLOAT_EQ(look.rotX, 90);
    this->look({0, 0});
    EXPECT_EQ(BoneRotator::BendFor(90), 90);
    EXPECT_EQ(BoneRotator::BendFor(70), 50);
    EXPECT_EQ(BoneRotator::BendFor(200), 320);
    EXPECT_EQ(BoneRotator::BendFor(10), 10);
}

TEST(PlayerAnimationTable, MovementChoosesBaseAndDirection) {
    struct Case {
        bool crouch, grounded, running;
        float x, y;
        int base, sub;
    };
    // Rows give crouch, grounded, running, stick x and y, then the expected pair. Crouching and
    // running have their own bases, 4 and 7, and running ignores the sideways push. A sideways
    // push of 0.31 already makes walking back diagonal, and straight back is -1.
    for (Case c : {Case{true, true, false, 0, 0.5f, 4, 1}, Case{true, true, false, 0.5f, 0, 4, 3},
                   Case{false, false, false, 0, 1, 3, 9}, Case{false, true, true, 0.5f, 1, 7, 0},
                   Case{false, true, false, 0.5f, 1, 1, 4}, Case{false, true, false, -0.5f, 1, 1, 5},
                   Case{false, true, false, 0.31f, -1, 1, 6}, Case{false, true, false, 0, -1, 1, -1},
                   Case{false, true, false, -1, 0, 1, 2}, Case{false, true, false, 0, 0, 0, 0}}) {
        // The final 9 is a marker: it comes back as sub only in the airborne row, which shows that
        // the argument is passed through there.
        auto p = PlayerAnimation::Choose(c.crouch, c.grounded, c.running, c.x, c.y, 9);
        EXPECT_EQ(p.base, c.base) << c.x << "," << c.y;
        EXPECT_EQ(p.sub, c.sub) << c.x << "," << c.y;
    }
}

// The blocky character on the player template has a pose for every movement the table above can
// choose and a holding pose for every weapon type, and each pose moves its limbs.
TEST_F(PlayerFixture, CharacterHasAPoseForEveryMovementAndEveryWeapon) {
    floor();
    spawn();
    auto* animator = player->getInChildren<Animator>(true);
    ASSERT_NE(animator, nullptr);
    player->get<PlayerAnimation>()->setEnabled(false);  // the parameters are set by hand here
    Object* arm = player->find("Model/Hips/Torso/ArmRight");
    ASSERT_NE(arm, nullptr);
    struct Movement {
        int base, sub;
        const char* state;
    };
    // The parameters are not reset between rows, so each state must also be reachable straight
    // from the one before it.
    for (Movement m : {Movement{0, 0, "Idle"},
                       {1, 1, "WalkForward"},
                       {1, -1, "WalkBack"},
                       {1, 2, "WalkLeft"},
                       {1, 3, "WalkRight"},
                       {1, 4, "WalkForwardRight"},
                       {1, 5, "WalkForwardLeft"},
                       {1, 6, "WalkBackRight"},
                       {1, 7, "WalkBackLeft"},
                       {7, 0, "Run"},
                       {3, 1, "Air"},
                       {4, 0, "Crouch"},
                       {4, 1, "CrouchWalk"},
                       {5, 0, "Dead"},
                       {6, 0, "Laugh"}}) {
        animator->setInteger("BaseAnimation", m.base);
        animator->setInteger("SubAnimation", m.sub);
        // Half a second leaves time for the transition to finish before the state is read.
        run(0.5);
        EXPECT_EQ(animator->currentState(0), m.state) << m.base << "/" << m.sub;
    }
    // Back to the idle base, so that differences between the arm poses below come from the weapon
    // type alone.
    animator->setInteger("BaseAnimation", 0);
    const char* holds[] = {"Empty", "Knife", "Rifle", "Pistol", "Shotgun", "Melee", "Revolver"};
    std::vector<Quat> armPoses;
    for (int type = 0; type <= 6; ++type) {
        animator->setInteger("WeaponType", type);
        run(0.5);
        EXPECT_EQ(animator->currentState(1), holds[type]) << type;
        Quat pose = arm->transform().localRotation();
        // A quaternion and its negative are the same rotation, hence the absolute value. A dot
        // product of 0.9999 is a difference of about 1.6 degrees, so two poses closer than that
        // count as repeated.
        for (const Quat& other : armPoses)
            EXPECT_LT(std::abs(glm::dot(pose, other)), 0.9999f) << holds[type] << " repeats another pose";
        armPoses.push_back(pose);
    }
}

// Adds a spectator with its own camera to the player fixture. The base is built first, so world is
// ready for these initializers, and cameraObject must stay declared before spectator, which is
// added to it.
struct SpectatorFixture : PlayerFixture {
    Object& cameraObject = world.createObject("SpectatorCamera");
    Spectator& spectator = [this]() -> Spectator& {
        auto& s = cameraObject.add<Spectator>();
        s.camera = &cameraObject.add<Camera>();
        s.DistanceAway = 4;
        s.DistanceUp = 1;
        s.offset = Vec3(0, 1, 0);
        return s;
    }();
    // A name, a tag and a position are all that the spectator needs here to follow an object; no
    // player components are added.
    Object& remote(const std::string& name, Vec3 at) {
        Object& o = world.createObject(name);
        o.setTag("Remote");
        o.transform().setPosition(at);
        return o;
    }
};

TEST_F(SpectatorFixture, FollowsOrbitsAndKeepsOutOfWalls) {
    floor();
    run(0.2);
    EXPECT_EQ(spectator.target.get(), nullptr) << "nobody to follow: stays and looks again";
    EXPECT_EQ(cameraObject.transform().position(), Vec3(0));

    Object& other = remote("Bob", {0, 0, 0});
    std::string reported;
    // The callback writes to reported by reference, so reported is declared first and outlives the
    // subscription.
    auto subscription = spectator.OnSpectatePlayer.subscribe([&](const std::string& n) { reported = n; });
    run(0.1);
    EXPECT_EQ(spectator.target.get(), &other);
    EXPECT_EQ(reported, "Bob");
    run(3);
    Vec3 point = other.transform().position() + spectator.offset;
    EXPECT_NEAR(glm::length(cameraObject.transform().position() - spectator.camPosition), 0, 0.05f);
    // The bound is kept below the configured distance of 4, since only a clear separation from the
    // target matters here. The dot product of 0.99 below allows the view to be about 8 degrees
    // off.
    EXPECT_GT(glm::length(cameraObject.transform().position() - point), 3.f);
    EXPECT_GT(glm::dot(cameraObject.transform().forward(),
                       glm::normalize(point - cameraObject.transform().position())),
              0.99f)
        << "looks at the target";

    // The pad orbits; past 360 the angle starts again from 0.
    spectator.rotateAround = 359;
    look({1, 0});
    run(0.1);
    look({0, 0});
    run(1.0 / 60);
    // Starting at 359, a small turn passes 360. Without the wrap the value would be above 359, so
    // anything below 30 proves that it started again.
    EXPECT_LT(spectator.rotateAround, 30);

    // A wall between target and camera: the camera comes to half a metre in front of it, height kept.
    Vec3 wanted = spectator.camMask;
    Vec3 mid = (point + wanted) * 0.5f;
    // The height is dropped, so distances along this direction are purely horizontal.
    Vec3 across = glm::normalize(Vec3(wanted.x - point.x, 0, wanted.z - point.z));
    Object& wall = box("Wall", mid, {6, 8, 0.3f});
    // Turns the wall about the vertical until its thin side faces along the line from target to
    // camera, so the thickness of 0.3 is what the camera meets.
    wall.transform().setRotation(glm::angleAxis(std::atan2(across.x, across.z), kUp));
    run(3);
    float along = glm::dot(Vec3(cameraObject.transform().position() - point), across);
    float wallAt = glm::dot(Vec3(mid - point), across);
    // Half the wall's thickness, 0.15, lies between its centre and its near face, and the camera
    // stops 0.5 before that face. A wall centred 2 along the line would put the camera at 1.35.
    EXPECT_NEAR(along, wallAt - 0.15f - 0.5f, 0.1f);
    EXPECT_NEAR(cameraObject.transform().position().y, spectator.camMask.y, 0.05f);

    // A name nobody has keeps the target; a destroyed target gives way to another player.
    Object& other2 = remote("Ann", {5, 0, 5});
    spectator.FindTarget("Nobody");
    EXPECT_EQ(spectator.target.get(), &other);
    spectator.FindTarget("Ann");
    EXPECT_EQ(spectator.target.get(), &other2);
    EXPECT_EQ(reported, "Ann") << "the killer followed after a death is named too";
    other2.destroy();
    run(0.1);
    // No FindTarget call is made here: the spectator picks the remaining remote by itself.
    EXPECT_EQ(spectator.target.get(), &other);
}

}  // namespace
}  // namespace hb::test
