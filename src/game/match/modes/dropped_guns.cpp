/*
 * Keeps a list of dropped guns that grows only when no hidden one can be used again. Entries are
 * never removed, so an index stays valid as the gun's id.
 */
#include "game/match/modes/dropped_guns.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb {

Object* dropGun(World& world, std::vector<Handle<Object>>& guns, const std::string& templateName,
                Vec3 position, Quat rotation, Vec3 impulse) {
    Object* gun = nullptr;
    for (auto& d : guns)
        if (d && !d->activeSelf()) {
            gun = d.get();
            break;
        }
    if (gun) {
        gun->setActive(true);
        gun->transform().setPosition(position);
        gun->transform().setRotation(rotation);
    } else {
        if (guns.size() >= kMaxDroppedGuns) return nullptr;
        gun = world.instantiate(templateName, position, rotation);
        if (!gun) return nullptr;
        // Named before it is appended: with three entries the new gun is "3" and lands at index 3.
        gun->setName(std::to_string(guns.size()));
        guns.emplace_back(gun);
    }
    if (auto* body = gun->get<Rigidbody>()) {
        // A gun used again may still carry speed from its last throw, which would add to the
        // impulse.
        body->setVelocity(Vec3(0));
        body->addForce(impulse, ForceMode::Impulse);
    }
    return gun;
}

void hideDroppedGun(std::vector<Handle<Object>>& guns, int id) {
    if (id < 0 || static_cast<size_t>(id) >= guns.size()) return;
    if (Object* gun = guns[static_cast<size_t>(id)].get()) gun->setActive(false);
}

void hideDroppedGuns(std::vector<Handle<Object>>& guns) {
    for (auto& g : guns)
        if (g) g->setActive(false);
}

}  // namespace hb
