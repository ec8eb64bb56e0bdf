// State of one build from data: which object is being filled in, and the references that are
// resolved once every object of the build exists.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/data.h"

namespace hb {

class Object;
class World;

class LoadContext {
  public:
    LoadContext(World& world, Object* root) : world_(world), root_(root) {}
    World& world() const { return world_; }
    Object* current() const { return current_; }
    void setCurrent(Object* o) { current_ = o; }
    Object* root() const { return root_; }
    void setRoot(Object* root) { root_ = root; }

    // "@path" names an object: "@self" the current object, "@./a/b" below it, "@root" and "@root/a" the
    // root of the template instance or object list being built, "@a/b" below that root or else anywhere
    // in the world; a component reference may end in ":Type" to pick that component of the object
    // ("@self:InputManager"). `resolve` runs once all
    // objects exist; a path that names nothing fails with the data's file and line.
    void reference(const Data& data, std::function<void(Object&)> resolve);
    void resolveAll();

  private:
    struct Pending {
        Data data;
        Object* from;
        Object* root;
        std::function<void(Object&)> resolve;
    };
    World& world_;
    Object* root_;
    Object* current_ = nullptr;
    std::vector<Pending> pending_;
};

}  // namespace hb
