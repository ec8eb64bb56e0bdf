// A scene object: a name, a tag, a layer, an active flag, a place in the hierarchy and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/handle.h"
#include "engine/scene/transform.h"

namespace hb {

class Scene;
class World;

class Object : public Lifetime {
  public:
    Object(World& world, Scene& scene, std::string name);
    ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    // Layer index 0..31; masks are bit sets of layers.
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer & 31; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    Object* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    // Keeps the world pose unless told otherwise.
    void setParent(Object* parent, bool keepWorldPose = true);
    // Moves this object among its siblings; an index past the end makes it the last.
    void setSiblingIndex(size_t index);
    // A descendant by a path of names separated by '/'.
    Object* find(std::string_view path) const;
    Object& root();
    bool isChildOf(const Object& other) const;

    World& world() const { return world_; }
    Scene& scene() const { return *scene_; }

    template <class T, class... A>
    T& add(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& add(const TypeInfo& type);
    // Adds a component whose fields are set before it wakes.
    Component& addConfigured(std::unique_ptr<Component> component, bool wake);

    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get()); t && c->alive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get()); t && c->alive()) out.push_back(t);
        return out;
    }
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = get<T>()) return t;
        for (auto* c : children_)
            if (auto* t = c->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the operation of that name on every component of this object that has one; no receiver is no
    // error. Returns how many components received it.
    int sendMessage(std::string_view op, const Value& arg = {});
    // The same on this object and then each of its ancestors.
    int sendMessageUpwards(std::string_view op, const Value& arg = {});
    // The same on this object and all its active descendants.
    int broadcastMessage(std::string_view op, const Value& arg = {});

    void destroy(float delay = 0);
    bool destroying() const { return destroying_; }

    // The data this object was built from, when it came from a data file; World::instantiate copies
    // an object by building that data again.
    const std::shared_ptr<const Data>& definition() const { return definition_; }
    void setDefinition(std::shared_ptr<const Data> definition) { definition_ = std::move(definition); }

  private:
    friend class World;
    friend class Scene;
    friend class Component;
    friend class SceneLibrary;
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !active_) return;
        for (auto* t : getAll<T>()) out.push_back(t);
        for (auto* c : children_) c->collect<T>(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> c, bool wake = true);
    void propagateActive(bool wasActive);
    void markDestroyed();

    World& world_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool destroying_ = false;
    Transform transform_{*this};
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    unsigned frameCallbacks_ = 0;  // those of its components' types together
    std::shared_ptr<const Data> definition_;
};

}  // namespace hb
