// The guns that players of the detective modes (murder, traitor hunt) drop where they fall, for others
// to pick up. Each mode keeps its list; an entry's index is its object's name and the id its calls use.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/handle.h"

namespace hb {

class Object;
class World;

// A room never has more guns lying about than this; more drops at once are not real ones.
inline constexpr size_t kMaxDroppedGuns = 32;

// Puts a gun at the place: a hidden one of the list again, or a new one of the template; thrown with
// `impulse` when it has a body. Null when the list is full or the template makes nothing.
Object* dropGun(World& world, std::vector<Handle<Object>>& guns, const std::string& templateName,
                Vec3 position, Quat rotation, Vec3 impulse);
// Hides the gun of that id; an id outside the list does nothing.
void hideDroppedGun(std::vector<Handle<Object>>& guns, int id);
void hideDroppedGuns(std::vector<Handle<Object>>& guns);

}  // namespace hb
