/*
 * Moves handles of scene elements between the shown and the hidden list, so that an element given
 * back is the next candidate to be taken.
 */
#include "game/match/display/element_pool.h"

#include <algorithm>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb {

Object* ElementPool::take(Component& owner, const std::string& templateName, Object* parent, Vec3 position,
                          Quat rotation) {
    while (!pooled.empty()) {
        Handle<Object> element = pooled.front();
        pooled.erase(pooled.begin());
        // With a dead handle, A and B in the pool, the dead one is dropped, A is returned and B
        // stays.
        if (!element) continue;  // gone with its parent
        // A reused element keeps its old parent and contents; `parent` matters only for a new one.
        element->transform().setPosition(position);
        element->transform().setRotation(rotation);
        element->setActive(true);
        shown.push_back(element);
        return element.get();
    }
    if (templateName.empty()) return nullptr;  // a scene without this element
    Object* made = owner.world().instantiate(templateName, position, rotation, parent);
    if (made) shown.emplace_back(made);
    return made;
}

void ElementPool::giveBack(Object& element) {
    Handle<Object> h = &element;
    auto it = std::find(shown.begin(), shown.end(), h);
    // An element given back twice is ignored the second time, so it cannot enter the pool twice.
    if (it == shown.end()) return;
    shown.erase(it);
    element.setActive(false);
    pooled.push_back(h);
}

}  // namespace hb
