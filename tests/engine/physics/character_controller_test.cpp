/*
 * Drives a capsule character through small scenes and checks its final position, collision flags
 * and grounded state. The world is not stepped here: all motion comes from direct move calls,
 * often repeated through walk, and each flag or grounded check describes the latest move. The
 * ledge and slope tests build a fresh world for each case so that no geometry carries over. The
 * capsule is 2 m tall with its object at the middle, so checks subtract 1 from y to get the feet.
 */
#include "physics_fixture.h"

namespace hb::test {
namespace {

using CharacterTest = PhysicsFixture;

// Walks with a little gravity each step, as the motor does.
void walk(CharacterController& cc, Vec3 perStep, int count) {
    // The 0.04 m drop goes into every call, so the character keeps meeting the ground while it
    // walks sideways.
    for (int i = 0; i < count; ++i) cc.move(perStep + Vec3(0, -0.04f, 0));
}

TEST_F(CharacterTest, StandsOnFlatGroundAndFalls) {
    floor();
    CharacterController& cc = character({0, 0, 0});
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_TRUE(cc.collisionFlags() & kCollidedBelow);
    float feet = cc.transform().position().y - 1;
    EXPECT_NEAR(feet, 0, 0.01f);
    EXPECT_GT(feet, 0);  // a small gap stays under the capsule
    // The feet are now 4 m up, so the 0.1 m drop meets nothing: y becomes 5 - 0.1 = 4.9 and the
    // earlier grounded state must clear.
    cc.transform().setPosition({0, 5, 0});
    cc.move({0, -0.1f, 0});
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().y, 4.9f, 1e-4f);
}

TEST_F(CharacterTest, SlidesAlongAWallItWalksInto) {
    floor();
    box("Wall", {0, 1.5f, 3}, {20, 3, 1});  // its face at z = 2.5
    CharacterController& cc = character({0, 0, 0});
    // Normalizing makes each call 0.1 m long, about 0.071 on x and on z. Unhindered, 60 calls
    // would cover 4.2 m on both axes; z stops at 2.5 - 0.5 = 2.0 while x carries on.
    walk(cc, glm::normalize(Vec3(1, 0, 1)) * 0.1f, 60);
    Vec3 p = cc.transform().position();
    EXPECT_NEAR(p.z, 2.0f, 0.02f);  // stopped at the wall by its radius
    EXPECT_GT(p.x, 3.5f);           // and slid along it
    EXPECT_TRUE(cc.collisionFlags() & kCollidedSides);
    EXPECT_TRUE(cc.isGrounded());
}

TEST_F(CharacterTest, StepsOntoALowLedgeButNotAWall) {
    struct Case {
        float ledge;
        bool climbs;
    };
    for (Case c : {Case{0.3f, true}, Case{0.2f, true}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.ledge);
        VirtualClock clock;
        World w{"steps", clock, 1};
        auto& physics = PhysicsWorld::install(w);
        Object& ground = w.createObject("Floor");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.add<BoxCollider>().size = {100, 1, 100};
        Object& ledge = w.createObject("Ledge");
        // Centring the box at half its height puts its bottom on the floor and its top at the
        // ledge height. Its near face is at z = 5 - 3 = 2.
        ledge.transform().setPosition({0, c.ledge / 2, 5});
        ledge.add<BoxCollider>().size = {10, c.ledge, 6};
        Object& player = w.createObject("Player");
        player.transform().setPosition({0, 1.01f, 0});
        auto& cc = player.add<CharacterController>();
        cc.move({0, -0.05f, 0});
        walk(cc, {0, 0, 0.1f}, 50);
        Vec3 p = player.transform().position();
        if (c.climbs) {
            EXPECT_GT(p.z, 4.5f);
            EXPECT_NEAR(p.y - 1, c.ledge, 0.02f);
        } else {
            // Blocked by the face at z = 2, less the 0.5 radius.
            EXPECT_NEAR(p.z, 1.5f, 0.02f);
            EXPECT_NEAR(p.y - 1, 0, 0.02f);
        }
        EXPECT_TRUE(cc.isGrounded());
        (void)physics;
    }
}

// A beam with less room under it than the step height above the head still lets the body walk under:
// the step lift must not push the capsule's top into the beam's face.
TEST_F(CharacterTest, WalksUnderABeamLowerThanItsStepLift) {
    floor();
    box("Beam", {0, 2.6f, 5}, {10, 1, 1});  // underside at 2.1, 0.1 above the capsule
    CharacterController& cc = character({0, 0, 0});
    // 80 calls of 0.1 m cover 8 m. The beam spans z = 4.5 to 5.5, so passing 7.5 means the body
    // came out on the far side.
    walk(cc, {0, 0, 0.1f}, 80);
    Vec3 p = cc.transform().position();
    EXPECT_GT(p.z, 7.5f);
    EXPECT_NEAR(p.y - 1, 0, 0.02f);
    EXPECT_TRUE(cc.isGrounded());
}

TEST_F(CharacterTest, StandsOnAGentleSlopeAndSlidesOffASteepOne) {
    struct Case {
        float degrees;
        bool stays;
    };
    for (Case c : {Case{20, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        VirtualClock clock;
        World w{"slope", clock, 1};
        PhysicsWorld::install(w);
        Object& slope = w.createObject("Slope");
        slope.transform().setEuler({c.degrees, 0, 0});  // rises towards -z
        slope.add<BoxCollider>().size = {40, 1, 40};
        Object& player = w.createObject("Player");
        player.transform().setPosition({0, 3, 0});
        auto& cc = player.add<CharacterController>();
        // These moves land the capsule first, so the comparison below measures only drift on the
        // slope and not the fall.
        for (int i = 0; i < 100; ++i) cc.move({0, -0.05f, 0});
        Vec3 settled = player.transform().position();
        for (int i = 0; i < 20; ++i) cc.move({0, -0.05f, 0});
        Vec3 later = player.transform().position();
        // Holds for both angles: a slope too steep to stand on still counts as contact below.
        EXPECT_TRUE(cc.collisionFlags() & kCollidedBelow);
        if (c.stays)
            EXPECT_LT(glm::length(later - settled), 1e-3f);
        else
            EXPECT_GT(later.z - settled.z, 0.1f);  // slides downhill
    }
}

TEST_F(CharacterTest, HitsTheCeilingAndIgnoresTriggers) {
    floor();
    box("Ceiling", {0, 3, 0}, {10, 1, 10});  // underside at 2.5
    Object& zone = box("Zone", {3, 1, 0}, {1, 2, 1});
    zone.get<BoxCollider>()->isTrigger = true;
    CharacterController& cc = character({0, 0, 0});
    int flags = cc.move({0, 1, 0});
    EXPECT_TRUE(flags & kCollidedAbove);
    EXPECT_NEAR(cc.transform().position().y + 1, 2.5f, 0.02f);
    // Returns to the floor before walking, since the upward move left the head at the ceiling.
    cc.move({0, -2, 0});
    walk(cc, {0.1f, 0, 0}, 40);
    EXPECT_NEAR(cc.transform().position().x, 4, 1e-3f);  // walked through the volume
}

TEST_F(CharacterTest, PushedOutOfAnOverlapBeforeMoving) {
    floor();
    Object& player = world.createObject("Player");
    // Built by hand because the fixture's character helper starts the feet above the ground.
    player.transform().setPosition({0, 0.8f, 0});  // 0.2 into the floor
    auto& cc = player.add<CharacterController>();
    // Although the move points down, the centre must rise from 0.8 to about 1, which shows the
    // overlap is resolved.
    cc.move({0, -0.05f, 0});
    EXPECT_NEAR(player.transform().position().y, 1, 0.02f);
    EXPECT_TRUE(cc.isGrounded());
}

}  // namespace
}  // namespace hb::test
