// Scene elements that come and go often in a match (feed lines, chat lines, damage numbers, bullet
// holes, board rows): a hidden element is shown again before a new one is made from the template, so
// a busy match builds each element only once. An element is in the pool exactly when it is hidden.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/handle.h"

namespace hb {

class Component;
class Object;

class ElementPool {
  public:
    std::vector<Handle<Object>> shown;   // oldest first
    std::vector<Handle<Object>> pooled;  // reused oldest-returned first

    // Shows the first pooled element, or makes one from `templateName` under `parent`; null when the
    // template is missing.
    Object* take(Component& owner, const std::string& templateName, Object* parent, Vec3 position = Vec3(0),
                 Quat rotation = Quat(1, 0, 0, 0));
    // Hides a shown element and puts it at the end of the pool.
    void giveBack(Object& element);
    // Every element made so far.
    size_t made() const { return shown.size() + pooled.size(); }
};

}  // namespace hb
