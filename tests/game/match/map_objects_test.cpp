// The map's networked objects and the explosions: what an event changes and for how long, what a
// hit does to a damageable object, and how an explosion's damage falls off.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/clock.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/match/map/net_event_system.h"
#include "game/match/map/projectiles.h"

namespace hb::test {
namespace {

struct MapObjectsTest : ::testing::Test {
    VirtualClock clock;
    World world{"map", clock, 3};
    NetEventSystem* events = nullptr;

    void SetUp() override { events = &world.createObject("Events").add<NetEventSystem>(); }
    void play(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            clock.advance(0.05);
            world.frame(0.05);
        }
    }
    // A wall that an event hides: its renderer and collider, with a return delay.
    NetEventObject& wall(const char* name, float returnDelay) {
        Object& o = world.createObject(name);
        auto& renderer = o.add<MeshRenderer>();
        auto& collider = o.add<BoxCollider>();
        auto& e = o.add<NetEventObject>();
        e.objectType = NetEventObject::ObjectType::SetActive;
        e.activationRenderer = &renderer;
        e.activationCollider = &collider;
        e.returnDelay = returnDelay;
        events->events.push_back({NetEventSystem::NetEventType::SetActive, &o});
        return e;
    }
    static bool shown(NetEventObject& e) { return e.activationRenderer->enabled(); }
};

TEST_F(MapObjectsTest, AnEventHidesItsObjectUntilTheReturnAndAReplayReturnsOnTime) {
    NetEventObject& door = wall("Door", 5);
    NetEventObject& late = wall("Late", 5);
    world.frame(0);
    events->EventProcessing(0);
    EXPECT_FALSE(shown(door));
    EXPECT_FALSE(door.activationCollider->enabled());
    EXPECT_TRUE(shown(late));  // only the event's own target changes
    // A later player replays an event started 3 s before: it comes back with the others.
    events->EventProcessing(1, 3);
    play(2.2);
    EXPECT_TRUE(shown(late));
    EXPECT_FALSE(shown(door));
    play(3);
    EXPECT_TRUE(shown(door));
    EXPECT_TRUE(door.activationCollider->enabled());
}

TEST_F(MapObjectsTest, AnIndexOutsideTheTableChangesNothing) {
    NetEventObject& door = wall("Door", 0);
    world.frame(0);
    for (int index : {-1, 1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
        events->EventProcessing(index);
    EXPECT_TRUE(shown(door));
    events->EventProcessing(0);
    play(10);
    EXPECT_FALSE(shown(door));  // no return delay: it stays hidden
}

TEST_F(MapObjectsTest, OnlyTheDamageableKindsTakeHitsAndStartTheirEventWhenDestroyed) {
    NetEventObject& target = wall("Target", 0);
    Object& barrel = world.createObject("Barrel");
    auto& hit = barrel.add<NetEventObject>();
    hit.objectType = NetEventObject::ObjectType::DamageAnimate;
    hit.objectHeals = 50;
    hit.eventIndex = 0;
    Object& statue = world.createObject("Statue");
    auto& animate = statue.add<NetEventObject>();
    animate.objectType = NetEventObject::ObjectType::Animate;
    animate.objectHeals = 10;
    animate.eventIndex = 0;
    world.frame(0);

    animate.ApplyDamage(24);
    EXPECT_FLOAT_EQ(animate.currentHeals, 10);
    barrel.sendMessage("ApplyDamage", Bullet::kEventObjectDamage);
    hit.ApplyDamage(24);
    EXPECT_TRUE(hit.canDamage);
    EXPECT_TRUE(shown(target));
    hit.ApplyDamage(24);  // the third hit destroys it
    EXPECT_FALSE(hit.canDamage);
    EXPECT_FLOAT_EQ(hit.objectHeals, 0);
    EXPECT_FALSE(shown(target));
}

TEST(ExplosionTest, DamageFallsFromTheCentreToNoneAtTheRadiusInWholePoints) {
    ExplosionDamage blast;  // the defaults: radius 5, damage 100
    struct Case {
        float distance;
        int damage;
    };
    for (Case c : {Case{0, 100}, Case{2.5f, 50}, Case{4.99f, 0}, Case{5, 0}, Case{9, 0}, Case{1.3f, 74},
                   Case{-1, 100}, Case{std::nanf(""), 0}, Case{std::numeric_limits<float>::infinity(), 0}})
        EXPECT_EQ(blast.damageAt(c.distance), c.damage) << c.distance;
    blast.explosionRadius = 0;
    EXPECT_EQ(blast.damageAt(0), 0);
}

}  // namespace
}  // namespace hb::test
