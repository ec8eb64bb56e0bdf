// A world with physics on a virtual clock, and helpers that build test geometry in code.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb::test {

// Writes every trigger and collision callback of its object as a line: "enter:Other".
class ContactLog : public Component {
    HB_COMPONENT(ContactLog)
    std::vector<std::string> lines;
    Collision lastCollision;
    void onTriggerEnter(Collider& c) override { lines.push_back("enter:" + c.object().name()); }
    void onTriggerExit(Collider& c) override { lines.push_back("exit:" + c.object().name()); }
    void onCollisionEnter(const Collision& c) override {
        lines.push_back("hit:" + c.object->name());
        lastCollision = c;
    }
    void onCollisionExit(const Collision& c) override { lines.push_back("left:" + c.object->name()); }
    int count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

struct PhysicsFixture : ::testing::Test {
    VirtualClock clock;
    World world{"physics", clock, 7};
    PhysicsWorld& physics = PhysicsWorld::install(world);
    static constexpr float kStep = 0.02f;

    void steps(int n) {
        for (int i = 0; i < n; ++i) world.frame(kStep);
    }
    Object& box(const std::string& name, Vec3 position, Vec3 size, Vec3 euler = Vec3(0)) {
        Object& o = world.createObject(name);
        o.transform().setPosition(position);
        o.transform().setEuler(euler);
        o.add<BoxCollider>().size = size;
        return o;
    }
    // A flat floor whose top is at y = 0.
    Object& floor(float half = 50) { return box("Floor", {0, -0.5f, 0}, {2 * half, 1, 2 * half}); }
    Object& ball(const std::string& name, Vec3 position, float radius = 0.5f) {
        Object& o = world.createObject(name);
        o.transform().setPosition(position);
        o.add<SphereCollider>().radius = radius;
        o.add<Rigidbody>();
        return o;
    }
    // A standing character: a 2 m capsule whose object sits at its middle.
    CharacterController& character(Vec3 feet) {
        Object& o = world.createObject("Player");
        o.transform().setPosition(feet + Vec3(0, 1.01f, 0));
        auto& cc = o.add<CharacterController>();
        cc.move(Vec3(0, -0.05f, 0));  // settle onto the ground
        return cc;
    }
};

}  // namespace hb::test
