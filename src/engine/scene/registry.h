// The component types that data files may name, per world.
#pragma once

#include <map>
#include <string>

#include "engine/scene/type_info.h"

namespace hb {

class ComponentRegistry {
  public:
    template <class T>
    void add() {
        add(T::staticType());
    }
    void add(const TypeInfo& type) { types_[type.name()] = &type; }
    const TypeInfo* find(std::string_view name) const {
        auto it = types_.find(std::string(name));
        return it == types_.end() ? nullptr : it->second;
    }

  private:
    std::map<std::string, const TypeInfo*> types_;
};

}  // namespace hb
