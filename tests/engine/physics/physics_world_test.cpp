/*
 * Tests the physics world on a virtual clock: rigid bodies, ray and sphere queries, collider
 * upkeep, contact callbacks and component registration. Each test gets its own world from the
 * fixture, places boxes and balls, then either advances time with steps, 0.02 s each, or queries
 * the world directly. Callbacks are observed through ContactLog, which turns them into text lines
 * that can be compared in order. Expected distances follow from box centres and half sizes, so
 * moving or resizing a box means recalculating the numbers below it.
 */
#include <cmath>

#include "engine/core/random.h"
#include "engine/scene/registry.h"
#include "physics_fixture.h"

namespace hb::test {

// Kept in a source file because the header that declares ContactLog is included by both physics
// test files.
HB_DEFINE_COMPONENT(ContactLog, "ContactLog") {}

namespace {

TEST_F(PhysicsFixture, BodyFallsAndRestsOnABoxAndIsDrawnInterpolated) {
    floor();
    Object& b = ball("Ball", {0, 5, 0});
    auto& log = b.add<ContactLog>();
    // 150 steps are 3 s, enough for the 4.5 m fall and for the ball to come to rest with its
    // centre one radius, 0.5, above the floor.
    steps(150);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(b.get<Rigidbody>()->velocity()), 0.05f);
    EXPECT_TRUE(b.transform().interpolate);
    // Lying on the floor for the remaining steps must not report further hits.
    EXPECT_EQ(log.count("hit:Floor"), 1);
    ASSERT_FALSE(log.lastCollision.contacts.empty());
    EXPECT_GT(log.lastCollision.contacts[0].normal.y, 0.9f);       // from the floor towards the ball
    EXPECT_NEAR(log.lastCollision.contacts[0].point.y, 0, 0.15f);  // it lands fast, a little deep
}

TEST_F(PhysicsFixture, BodySettingsGravityKinematicConstraintsAndForces) {
    Object& floating = ball("Floating", {0, 5, 0});
    floating.get<Rigidbody>()->useGravity = false;
    Object& pushed = ball("Pushed", {10, 5, 0});
    pushed.get<Rigidbody>()->useGravity = false;
    pushed.get<Rigidbody>()->constraints = kFreezePositionY;
    // With gravity off, x gains 2 m/s and reaches 10 + 2 = 12 after one second. The 3 m/s on y
    // must be cancelled by the frozen axis, or the ball would climb to about 8.
    pushed.get<Rigidbody>()->addForce({2, 3, 0}, ForceMode::VelocityChange);
    Object& held = ball("Held", {20, 5, 0});
    // Gravity stays enabled on this one, so holding its height shows that a kinematic body ignores
    // it.
    held.get<Rigidbody>()->isKinematic = true;
    steps(50);  // one second
    EXPECT_NEAR(floating.transform().position().y, 5, 1e-3f);
    EXPECT_NEAR(pushed.transform().position().x, 12, 0.05f);
    EXPECT_NEAR(pushed.transform().position().y, 5, 1e-3f);
    EXPECT_NEAR(held.transform().position().y, 5, 1e-6f);

    // A teleport by code moves the body; a kinematic body follows its transform.
    floating.transform().setPosition({0, 20, 0});
    held.transform().setPosition({20, 8, 0});
    steps(1);
    EXPECT_NEAR(floating.transform().position().y, 20, 1e-3f);
    // The ray finds the top of the ball at 8 + 0.5 = 8.5, so the collider has moved along with the
    // transform and not just the object.
    ASSERT_TRUE(physics.raycast({20, 20, 0}, -kUp, 30));
    EXPECT_NEAR(physics.raycast({20, 20, 0}, -kUp, 30)->point.y, 8.5f, 1e-3f);
}

TEST_F(PhysicsFixture, ExplosionPushesAwayAndFadesWithDistance) {
    Object& near = ball("Near", {2, 0, 0});
    Object& far = ball("Far", {4, 0, 0});
    Object& outside = ball("Outside", {-6, 0, 0});
    for (Object* o : {&near, &far, &outside}) {
        o->get<Rigidbody>()->useGravity = false;
        // The fade uses the distance to the ball's centre: 2 m gives 6 and 4 m gives 10 x (1 -
        // 4/5) = 2. The third ball, 6 m away, is beyond the radius of 5 and gets nothing.
        // Velocities are read below without a step, so the impulse must act at once.
        o->get<Rigidbody>()->addExplosionForce(10, Vec3(0), 5, 0, ForceMode::Impulse);
    }
    Vec3 vn = near.get<Rigidbody>()->velocity(), vf = far.get<Rigidbody>()->velocity();
    EXPECT_NEAR(vn.x, 6, 1e-3f);  // 10 x (1 - 2/5) on a 1 kg body
    EXPECT_NEAR(vf.x, 2, 1e-3f);
    EXPECT_EQ(outside.get<Rigidbody>()->velocity(), Vec3(0));
}

TEST_F(PhysicsFixture, RaycastMasksLayersTriggersAndStartingInside) {
    Object& wall = box("Wall", {0, 0, 10}, {4, 4, 1});
    Object& own = box("Own", {0, 0, 5}, {4, 4, 1});
    own.setLayer(kIgnoreRaycastLayer);
    Object& volume = box("Volume", {0, 0, 3}, {4, 4, 1});
    volume.get<BoxCollider>()->isTrigger = true;
    wall.setLayer(8);

    // Along this ray the near faces are at 2.5 for the volume, 4.5 for the box on the ignored
    // layer and 9.5 for the wall.
    auto hit = physics.raycast({0, 0, 0}, kForward, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &volume);  // triggers are met by default
    hit = physics.raycast({0, 0, 0}, kForward, 100, kDefaultRaycastLayers, QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &wall);  // the ignore-raycast layer is skipped
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-4f);
    EXPECT_EQ(hit->collider, wall.get<BoxCollider>());

    EXPECT_FALSE(physics.raycast({0, 0, 0}, kForward, 9, layerBit(8)));  // too short
    // Nothing is left to hit: the wall's layer is masked out, the volume is ignored as a trigger
    // and the default mask leaves out the third box.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, kForward, 100, kDefaultRaycastLayers & ~layerBit(8),
                                 QueryTriggers::Ignore));
    // Naming the layer in the mask makes it hittable again, so it is skipped only through the
    // default mask.
    EXPECT_EQ(physics.raycast({0, 0, 0}, kForward, 100, layerBit(kIgnoreRaycastLayer))->object, &own);

    // Results are expected nearest first, not in creation order, which was wall, own, volume.
    auto all = physics.raycastAll({0, 0, 0}, kForward, 100, kAllLayers);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].object, &volume);
    EXPECT_EQ(all[1].object, &own);
    EXPECT_EQ(all[2].object, &wall);

    // A ray that starts inside a volume does not meet it.
    hit = physics.raycast({0, 0, 10}, kForward, 100, kAllLayers);
    EXPECT_FALSE(hit) << hit->object->name();
    // This segment starts beyond the wall and crosses it from behind; the next one ends at z = 2,
    // short of the first face at 2.5.
    EXPECT_TRUE(physics.linecast({0, 0, 12}, {0, 0, 8}, kAllLayers));
    EXPECT_FALSE(physics.linecast({0, 0, 0}, {0, 0, 2}, kAllLayers));
}

TEST_F(PhysicsFixture, ShortRaysOnALargeBoxAllHit) {
    box("Ground", {0, -0.5f, 0}, {2000, 1, 2000});
    // The fixed seed repeats the same rays on every run.
    Random random(3);
    int misses = 0;
    for (int i = 0; i < 500; ++i) {
        Vec3 origin(random.range(-900.0f, 900.0f), random.range(0.05f, 2.0f), random.range(-900.0f, 900.0f));
        // With y at -1 and the sideways parts within 1, the unit direction drops at least
        // 1/sqrt(3) = 0.577 per metre. From the greatest height of 2 m the ground is then at most
        // 3.5 m away, so every 5 m ray has to hit.
        Vec3 dir = glm::normalize(Vec3(random.range(-1.0f, 1.0f), -1, random.range(-1.0f, 1.0f)));
        auto hit = physics.raycast(origin, dir, 5);
        // A hit at the wrong height counts as a miss too, since the ground's top is at y = 0.
        if (!hit || std::abs(hit->point.y) > 1e-3f) ++misses;
    }
    EXPECT_EQ(misses, 0);
}

TEST_F(PhysicsFixture, SphereCastAndOverlapSphere) {
    floor();
    Object& crate = box("Crate", {3, 0.5f, 0}, {1, 1, 1});
    Object& zone = box("Zone", {-3, 0.5f, 0}, {1, 1, 1});
    zone.get<BoxCollider>()->isTrigger = true;

    auto hit = physics.sphereCast({0, 0.5f, 0}, 0.25f, kRight, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &crate);
    // The distance is what the sphere's centre travels: the crate's face at 2.5 less the 0.25
    // radius. The hit point lies on the face itself.
    EXPECT_NEAR(hit->distance, 2.25f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-3f);
    EXPECT_FALSE(physics.sphereCast({0, 0.5f, 0}, 0.25f, kRight, 2));
    // Down from just above the floor: the ground probe of a character.
    hit = physics.sphereCast({0, 0.3f, 0}, 0.25f, -kUp, 0.1f);
    ASSERT_TRUE(hit);
    // The sphere's bottom starts at 0.3 - 0.25 = 0.05 above the floor.
    EXPECT_NEAR(hit->distance, 0.05f, 1e-3f);

    auto inside = physics.overlapSphere({2, 0.5f, 0}, 1.2f);
    EXPECT_EQ(inside.size(), 2u);  // the crate and the floor
    // The centre is raised to 1.5 so that the sphere's lowest point, 0.3, clears the floor and
    // only the zone is in reach.
    inside = physics.overlapSphere({-2, 1.5f, 0}, 1.2f, kAllLayers, QueryTriggers::Collide);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(&inside[0]->object(), &zone);
    EXPECT_TRUE(physics.overlapSphere({-2, 1.5f, 0}, 1.2f, kAllLayers, QueryTriggers::Ignore).empty());
    EXPECT_FALSE(physics.checkSphere({0, 5, 0}, 1));
}

TEST_F(PhysicsFixture, CollidersFollowTheirObjectScaleIncludedAndLeaveWhenDisabled) {
    Object& pillar = box("Pillar", {0, 0, 5}, {1, 1, 1});
    // The scale stretches the box to 4 m along z, so its near face moves from 4.5 to 3.
    pillar.transform().setLocalScale({1, 1, 4});
    auto hit = physics.raycast({0, 0, 0}, kForward, 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3, 1e-3f);

    pillar.transform().setPosition({0, 0, 10});
    // Brings the new position into the queries without running a step; the near face is then at 10
    // - 2 = 8.
    physics.syncTransforms();
    EXPECT_NEAR(physics.raycast({0, 0, 0}, kForward, 20)->distance, 8, 1e-3f);
    Bounds b = pillar.get<Collider>()->bounds();
    EXPECT_NEAR(b.min.z, 8, 1e-3f);
    EXPECT_NEAR(b.max.z, 12, 1e-3f);

    // No step or sync stands between these switches and the rays after them, so enabling and
    // activating must take effect immediately.
    pillar.get<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, kForward, 20));
    pillar.get<BoxCollider>()->setEnabled(true);
    EXPECT_TRUE(physics.raycast({0, 0, 0}, kForward, 20));
    pillar.setActive(false);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, kForward, 20));
    pillar.setActive(true);
    world.destroy(pillar);
    // Gives the destroyed object a frame to leave the world before the query.
    steps(1);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, kForward, 20));
}

TEST_F(PhysicsFixture, MeshColliderFromTriangles) {
    Object& ramp = world.createObject("Ramp");
    // The first two triangles form a 10 m square. The third uses index 99 with only four vertices,
    // so bad indices must not spoil the valid triangles.
    ramp.add<MeshCollider>().setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                     {0, 2, 1, 0, 3, 2, 0, 1, 99});
    ramp.transform().setPosition({0, 1, 0});
    auto hit = physics.raycast({1, 5, 1}, -kUp, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1, 1e-4f);
    // The absolute value accepts either facing, so the check does not depend on the winding order.
    EXPECT_NEAR(std::abs(hit->normal.y), 1, 1e-4f);
}

TEST_F(PhysicsFixture, TriggerEnterAndExitFireOnceEach) {
    Object& zone = box("Zone", {0, 1, 5}, {2, 2, 2});
    zone.get<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.add<ContactLog>();
    floor();
    CharacterController& cc = character({0, 0, 0});
    auto& playerLog = cc.object().add<ContactLog>();
    // One small move per step lets the physics see the character at each position; a single 10 m
    // move could pass the zone between two steps.
    for (int i = 0; i < 100; ++i) {
        cc.move({0, -0.01f, 0.1f});  // walks through the volume from z = 0 to z = 10
        steps(1);
    }
    EXPECT_EQ(zoneLog.lines, (std::vector<std::string>{"enter:Player", "exit:Player"}));
    EXPECT_EQ(playerLog.lines, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));

    // Disabling a volume while inside it ends the contact for the other side.
    cc.transform().setPosition({0, 1.01f, 5});
    steps(1);
    zone.get<BoxCollider>()->setEnabled(false);
    // The exit is expected from the step after disabling. Counts include the earlier walk, hence 2
    // of each.
    steps(1);
    EXPECT_EQ(playerLog.count("enter:Zone"), 2);
    EXPECT_EQ(playerLog.count("exit:Zone"), 2);
}

TEST_F(PhysicsFixture, ComponentTypesAreRegisteredForDataFiles) {
    // Starts as a local registry, so the types found below come from the registration call alone.
    ComponentRegistry registry;
    registerPhysicsComponents(registry);
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "Rigidbody",
                             "CharacterController"}) {
        const TypeInfo* type = registry.find(name);
        ASSERT_TRUE(type) << name;
        EXPECT_TRUE(type->create());
    }
    EXPECT_TRUE(registry.find("BoxCollider")->findField("isTrigger"));
    EXPECT_TRUE(registry.find("CharacterController")->findField("slopeLimit"));
}

}  // namespace
}  // namespace hb::test
