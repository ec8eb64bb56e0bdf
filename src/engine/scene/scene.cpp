/*
 * Keeps a scene's objects in one flat, owning list; the hierarchy lives in their parent links, so
 * root listing and name lookup scan for live objects without a parent.
 */
#include "engine/scene/scene.h"

#include <algorithm>

namespace hb {

Scene::~Scene() = default;

Object& Scene::create(std::string name, Object* parent) {
    auto o = std::make_unique<Object>(world_, *this, std::move(name));
    Object& ref = *o;
    objects_.push_back(std::move(o));
    if (parent) ref.setParent(parent, false);
    return ref;
}

std::vector<Object*> Scene::roots() const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (!o->parent() && o->alive()) out.push_back(o.get());
    return out;
}

Object* Scene::find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (auto& o : objects_) {
        if (o->parent() || !o->alive() || o->name() != first) continue;
        if (slash == std::string_view::npos) return o.get();
        // A miss under this root goes on to the next one, since several roots may share a name.
        if (Object* found = o->find(nameOrPath.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Ownership passes to the caller, so dropping the result destroys the object; null means this
// scene did not own it.
std::unique_ptr<Object> Scene::release(Object& o) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == &o; });
    if (it == objects_.end()) return nullptr;
    auto owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

}  // namespace hb
