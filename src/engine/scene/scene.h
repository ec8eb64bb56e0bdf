// A loaded scene: the objects it owns, by name, tag and index.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/object.h"

namespace hb {

class Scene {
  public:
    Scene(World& world, std::string name, int index) : world_(world), name_(std::move(name)), index_(index) {}
    ~Scene();
    Scene(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int index() const { return index_; }
    World& world() const { return world_; }

    Object& create(std::string name, Object* parent = nullptr);
    std::vector<Object*> roots() const;
    // Every live object in creation order.
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

    Object* find(std::string_view nameOrPath) const;

  private:
    friend class World;
    friend class Object;
    World& world_;
    std::string name_;
    int index_;
    std::vector<std::unique_ptr<Object>> objects_;
    void take(std::unique_ptr<Object> o) { objects_.push_back(std::move(o)); }
    std::unique_ptr<Object> release(Object& o);
};

}  // namespace hb
