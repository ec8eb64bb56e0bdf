/*
 * Maintains the scene tree and wakes, enables, disables and ends components as it changes.
 * setActive and setParent note whether the object was active, make their change and leave
 * propagateActive to compare and run the callbacks; attach wakes a component that joins an active
 * object. Flags on each component keep onEnable and onDisable paired across these paths.
 * Destruction only marks objects and ends their tokens here, without freeing them.
 */
#include "engine/scene/object.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace hb {

Object::Object(World& world, Scene& scene, std::string name)
    : world_(world), scene_(&scene), name_(std::move(name)) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    // Only this object's own mark is tested, because markDestroyed passes the mark down to the
    // children.
    return !destroying_;
}

void Object::setActive(bool active) {
    if (active_ == active) return;
    // Must be read before the flag changes. Below an inactive parent the answer is false both
    // times, and no callback runs.
    bool was = activeInHierarchy();
    active_ = active;
    propagateActive(was);
}

// Calls onEnable/onDisable on this subtree's components after an activity change; `wasActive` is
// whether this object was active in the hierarchy before.
void Object::propagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    // Collect first: callbacks may change the hierarchy.
    std::vector<Object*> subtree;
    std::vector<Object*> stack{this};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (o != this && !o->active_) continue;  // its state does not change
        subtree.push_back(o);
        // Pushed in reverse so that the first child is popped first: callbacks reach parents
        // before children, and siblings in list order.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    for (Object* o : subtree) {
        // The size is read again on each pass because a callback may add components.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.alive()) continue;
            if (now) {
                // A component attached without waking, or to an inactive object, gets its awake
                // here, the first time the object is active.
                if (!c.awoken_) {
                    c.awoken_ = true;
                    world_.runGuarded("awake", c, [&] { c.awake(); });
                }
                if (c.enabled_ && !c.enabledCalled_) {
                    c.enabledCalled_ = true;
                    world_.runGuarded("onEnable", c, [&] { c.onEnable(); });
                    if (!c.started_) world_.pendingStart_.emplace_back(&c);
                }
            } else {
                if (c.enabledCalled_) {
                    c.enabledCalled_ = false;
                    world_.runGuarded("onDisable", c, [&] { c.onDisable(); });
                }
                c.stopAllRoutines();  // routines end when their object goes inactive
            }
        }
    }
}

void Object::setParent(Object* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    bool was = activeInHierarchy();
    // The world pose depends on the parent chain, so it is read before the object is relinked.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    Vec3 scale = transform_.lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (parent && parent->scene_ != scene_) {
        // Ownership follows the hierarchy: move this subtree to the parent's scene.
        std::vector<Object*> stack{this};
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            parent->scene_->take(o->scene_->release(*o));
            o->scene_ = parent->scene_;
            for (auto* c : o->children_) stack.push_back(c);
        }
    }
    if (keepWorldPose) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        Vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vec3(1);
        // A world scale of 6 under a parent scaled by 2 becomes a local scale of 3. The lower
        // bound avoids dividing by a parent scale of zero.
        transform_.setLocalScale(scale / glm::max(parentScale, Vec3(1e-6f)));
    }
    propagateActive(was);
}

void Object::setSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    // The index counts the siblings without this object, which has just been taken out. With three
    // others, an index of 99 is cut to 3, the end of the list.
    list.insert(list.begin() + static_cast<long>(std::min(index, list.size())), this);
}

// Walks one path segment at a time. Empty segments and "." are skipped, so "a//b" equals "a/b" and
// an empty path gives this object. Climbing above the topmost object gives null. Among children of
// the same name the first one not being destroyed is taken, and the walk never goes back to try
// another.
Object* Object::find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            at = at->parent_;
            if (!at) return nullptr;
            continue;
        }
        const Object* next = nullptr;
        for (auto* c : at->children_)
            if (c->name_ == part && !c->destroying_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Object*>(at);
}

Object& Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

bool Object::isChildOf(const Object& other) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

Component& Object::add(const TypeInfo& type) {
    return addConfigured(type.create(), true);
}

Component& Object::addConfigured(std::unique_ptr<Component> component, bool wake) {
    Component& ref = *component;
    attach(std::move(component), wake);
    return ref;
}

void Object::attach(std::unique_ptr<Component> c, bool wake) {
    c->object_ = this;
    Component& ref = *c;
    const TypeInfo& type = ref.type();
    // The type's callback bits hold only for the exact class they were worked out for. A class
    // derived from it may override more, so any mismatch counts as using all callbacks.
    ref.frameCallbacks_ =
        type.frameClass() && typeid(ref) == *type.frameClass() ? type.frameCallbacks() : callbacks::kAll;
    frameCallbacks_ |= ref.frameCallbacks_;
    components_.push_back(std::move(c));
    if (!wake || !activeInHierarchy()) return;
    ref.awoken_ = true;
    world_.runGuarded("awake", ref, [&] { ref.awake(); });
    // awake may have destroyed or disabled the component, so both are checked again before
    // onEnable.
    if (ref.alive() && ref.enabled_) {
        ref.enabledCalled_ = true;
        world_.runGuarded("onEnable", ref, [&] { ref.onEnable(); });
        world_.pendingStart_.emplace_back(&ref);
    }
}

// Counts the live components that have the operation and accept the argument. The object's own
// activity is not checked here, unlike in broadcastMessage.
int Object::sendMessage(std::string_view op, const Value& arg) {
    int received = 0;
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.alive() || !c.type().findOp(op)) continue;
        bool fitted = false;
        world_.runGuarded("message", c, [&] { fitted = c.call(op, arg); });
        if (fitted) ++received;
    }
    return received;
}

int Object::sendMessageUpwards(std::string_view op, const Value& arg) {
    int received = 0;
    for (Object* o = this; o; o = o->parent_) received += o->sendMessage(op, arg);
    return received;
}

int Object::broadcastMessage(std::string_view op, const Value& arg) {
    if (!activeInHierarchy()) return 0;
    int received = sendMessage(op, arg);
    // A copy, since receivers may change the list of children during the loop.
    auto kids = children_;
    for (auto* c : kids) received += c->broadcastMessage(op, arg);
    return received;
}

void Object::destroy(float delay) {
    world_.destroy(*this, delay);
}

void Object::markDestroyed() {
    if (destroying_) return;
    bool was = activeInHierarchy();
    if (was) {
        // Disable first so listeners unsubscribe, as on deactivation.
        active_ = false;
        // This disables the whole active subtree. The children repeat the step when they are
        // marked below, but their enabledCalled flags are already clear, so onDisable does not run
        // twice.
        propagateActive(true);
        active_ = true;
    }
    destroying_ = true;
    // Children finish their onDestroy before this object's components get theirs.
    for (auto* c : children_) c->markDestroyed();
    for (auto& c : components_) {
        if (!c->alive()) continue;
        // A component that never had its awake gets no onDestroy.
        if (c->awoken_) world_.runGuarded("onDestroy", *c, [&] { c->onDestroy(); });
        c->destroyNow();
    }
    // Comes last, so handles to this object still work inside the onDestroy callbacks above.
    endLife();
}

}  // namespace hb
